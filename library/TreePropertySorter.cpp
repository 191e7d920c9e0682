#include "library/TreePropertySorter.h"

void TreePropertySorter::setSortProperty (const juce::String& newPropertyName, bool sortForwards)
{
    propertyName = newPropertyName;
    forwards = sortForwards;
}

int TreePropertySorter::compareElements (const juce::ValueTree& first, const juce::ValueTree& second) const
{
    if (! first.isValid() || ! second.isValid())
        return 0;

    int order = 0;

    if (propertyName.isEmpty())
        order = first.getType().toString().compareNatural (second.getType().toString());
    else if (first.getNumProperties() > 0)
        order = first[juce::Identifier (propertyName)].toString()
                    .compareNatural (second[juce::Identifier (propertyName)].toString());

    return forwards ? order : -order;
}
