#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Walks a view and all it shows and checks that every text a user reads there fits where it is
    drawn: slider names, the texts of combo boxes and of other labels, the texts of buttons. A
    text may take a font down to 9 px and be narrowed to the framework's smallest horizontal
    scale; one that would need more is cut to an ellipsis or squeezed into tiny lines, and is
    reported with where it stands.

    Returns how many texts were checked.
*/
int expectEveryTextFits (juce::Component& root, const juce::String& where);
