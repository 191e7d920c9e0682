/*
 * Loads the program's upright and slanted typefaces from font data built into it.
 */
#include "base/style/StyleSheetFonts.h"

#include "StyleFontData.h"

StyleSheetFonts::StyleSheetFonts()
    : regular (juce::Typeface::createSystemTypefaceFor (StyleFontData::DejaVuSansBold_ttf,
                                                        (size_t) StyleFontData::DejaVuSansBold_ttfSize)),
      italic (juce::Typeface::createSystemTypefaceFor (StyleFontData::DejaVuSansBoldOblique_ttf,
                                                       (size_t) StyleFontData::DejaVuSansBoldOblique_ttfSize))
{
    // Checked in debug builds only; a release build carries on with the pointers it got.
    jassert (regular != nullptr && italic != nullptr);
}
