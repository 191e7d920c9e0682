#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The picture that follows the mouse while a store entry is dragged: the entry's "title" (its
    "name" when the title is empty) on a 200 × 20 box in the colours of the component dragged
    from.
*/
juce::Image createEntryDragImage (const juce::Component& colourSource, const juce::ValueTree& entry);
