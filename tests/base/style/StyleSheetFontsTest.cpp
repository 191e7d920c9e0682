/*
 * Checks which typeface a style sheet picks for a font, how style sheets share the holder of those
 * faces, and two sizes used for controls. The sharing test counts references, so it needs a
 * process in which no other StyleSheet is alive.
 */
#include "base/style/StyleSheet.h"

#include <gtest/gtest.h>

TEST (StyleSheetFonts, EveryFontMapsToOneOfTheTwoEmbeddedFaces)
{
    StyleSheet sheet;
    const auto& fonts = sheet.getFonts();

    // Stops the test here, since two missing faces would make the comparisons below meaningless.
    ASSERT_NE (fonts.regular, nullptr);
    ASSERT_NE (fonts.italic, nullptr);
    EXPECT_NE (fonts.regular, fonts.italic);

    struct FontCase { const char* name; juce::Font font; bool italic; };

    // Only the slant decides: typeface name and weight are ignored, so "Bold Italic" gives the
    // italic face and plain bold the regular one.
    const FontCase cases[] =
    {
        { "default",        juce::Font (12.0f), false },
        { "bold",           juce::Font (30.0f, juce::Font::bold), false },
        { "named",          juce::Font ("Courier New", 9.0f, juce::Font::plain), false },
        { "style Bold",     juce::Font ("Arial", "Bold", 14.0f), false },
        { "italic flag",    juce::Font (14.0f, juce::Font::italic), true },
        { "style Italic",   juce::Font ("Times", "Bold Italic", 20.0f), true },
        { "style Oblique",  juce::Font ("Arial", "Oblique", 11.0f), true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (sheet.getTypefaceForFont (c.font), c.italic ? fonts.italic : fonts.regular) << c.name;

    // The framework's own lookup of the default sans-serif face gives the regular face too.
    EXPECT_EQ (sheet.LookAndFeel::getTypefaceForFont (juce::Font (12.0f)), fonts.regular);
}

TEST (StyleSheetFonts, HolderIsSharedAndDeletedWithTheLastStyleSheet)
{
    {
        auto first = std::make_unique<StyleSheet>();
        auto second = std::make_unique<StyleSheet>();

        EXPECT_EQ (&first->getFonts(), &second->getFonts());

        const juce::SharedResourcePointer<StyleSheetFonts> probe;
        // One reference for each of the two style sheets and one for the probe itself.
        EXPECT_EQ (probe.getReferenceCount(), 3);
        EXPECT_EQ (&probe.get(), &first->getFonts());

        first.reset();
        EXPECT_EQ (probe.getReferenceCount(), 2);
    }

    // The count fell to zero above; a new reference starts a new holder.
    const juce::SharedResourcePointer<StyleSheetFonts> probe;
    EXPECT_EQ (probe.getReferenceCount(), 1);
}

TEST (StyleSheetFonts, ButtonFontAndScrollbarWidth)
{
    StyleSheet sheet;
    juce::TextButton button;

    // The text does not grow in step with the button: 20 gives 14, and the same ratio would give
    // 21 for 30, but 16 is expected.
    EXPECT_FLOAT_EQ (sheet.getTextButtonFont (button, 30).getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (sheet.getTextButtonFont (button, 20).getHeight(), 14.0f);
    EXPECT_EQ (sheet.getDefaultScrollbarWidth(), 10);
}
