#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Orders value trees by one property for `juce::ValueTree::sort`, in natural order (digit runs
    by value), or by their type names when no property is set. Equal items keep no particular
    order.
*/
class TreePropertySorter
{
public:
    /** An empty name sorts by type name; `forwards` false reverses the order. */
    void setSortProperty (const juce::String& newPropertyName, bool sortForwards);

    /** Negative, zero or positive; 0 when either tree is invalid or the first one has no
        properties at all (while sorting by a property).
    */
    int compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const;

    juce::String propertyName;
    bool forwards = true;
};
