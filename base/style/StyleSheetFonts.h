#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The two typefaces every text of the program is set in, made once from the font files the
    program carries inside itself.

    Style sheets share one holder through juce::SharedResourcePointer: the first style sheet
    creates it and the last one deletes it.
*/
class StyleSheetFonts
{
public:
    StyleSheetFonts();

    /** The upright face (DejaVu Sans Bold). */
    juce::Typeface::Ptr regular;

    /** The slanted face (DejaVu Sans Bold Oblique). */
    juce::Typeface::Ptr italic;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleSheetFonts)
};
