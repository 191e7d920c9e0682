/*
 * Checks how a style sheet turns a seed colour, a saturation and a contrast into its scheme
 * colours and the framework's own colour ids. Each test calls setSeedColour and reads the results
 * back with findColour, often working out the expected colour from other scheme colours just read.
 * Since every call recomputes the palette, one sheet can serve many rows in turn. Comparisons
 * allow small differences where 8-bit channels round hue, saturation or brightness.
 */
#include "StyleTestHelpers.h"

namespace
{
    const juce::Colour gold { 0xffffd700 };

    juce::Colour scheme (const StyleSheet& sheet, int id)
    {
        return sheet.findColour (id);
    }

    struct PaletteCase
    {
        const char* name;
        juce::Colour seed;
        float saturation, contrast;
        float panelBrightness;  // negative: not checked
        float textBrightness;   // negative: only "dark text" checked (at most 0.5)
        bool light;
        float seedTintSaturation;  // negative: not checked
    };

    // A seed of brightness 0.5 already counts as light. In these rows the seed tint has a
    // saturation of 0.25 for settings of 1 and 0.5 but 0.05 for 0, so it neither follows the
    // setting in proportion nor turns fully grey.
    const PaletteCase paletteCases[] =
    {
        { "black seed",           juce::Colour (0xff000000), 1.0f, 0.0f, 0.2f, 0.76f, false, -1.0f },
        { "white seed",           juce::Colour (0xffffffff), 1.0f, 0.0f, 0.8f, 0.04f, true,  -1.0f },
        { "half brightness seed", juce::Colour (0.6f, 0.5f, 0.5f, 1.0f), 1.0f, 0.0f, -1.0f, -1.0f, true, 0.25f },
        { "saturation 1",         juce::Colours::skyblue, 1.0f, 0.0f, -1.0f, -1.0f, true, 0.25f },
        { "saturation 0",         juce::Colours::skyblue, 0.0f, 0.0f, -1.0f, -1.0f, true, 0.05f },
        { "dark seed, contrast 1", StyleSheet::getDefaultSeed(), 1.0f, 1.0f, 0.2f, 0.76f, false, -1.0f },
        { "light seed, contrast 3", juce::Colour (0xffd0e0c0), 0.5f, 3.0f, -1.0f, -1.0f, true, 0.25f },
    };
}

TEST (StyleSheetPalette, FollowsTheSeedSaturationAndContrast)
{
    StyleSheet sheet;

    for (const auto& c : paletteCases)
    {
        SCOPED_TRACE (c.name);
        sheet.setSeedColour (c.seed, c.saturation, c.contrast);

        const auto panel = scheme (sheet, StyleSheet::schemePanelId);
        const auto raised = scheme (sheet, StyleSheet::schemeRaisedId);
        const auto text = scheme (sheet, StyleSheet::schemeTextId);
        const auto background = scheme (sheet, StyleSheet::schemeBackgroundId);
        const auto deepBackground = scheme (sheet, StyleSheet::schemeDeepBackgroundId);

        if (c.panelBrightness >= 0.0f)
            EXPECT_NEAR (panel.getBrightness(), c.panelBrightness, hsbTolerance);

        if (c.textBrightness >= 0.0f)
            EXPECT_NEAR (text.getBrightness(), c.textBrightness, hsbTolerance);
        else
            EXPECT_LE (text.getBrightness(), 0.5f);

        // Light schemes sink their lists into a brighter ground, dark ones into a darker one.
        const auto b = background.getBrightness();
        // A light ground of 0.5 gives 0.55, and a dark one of 0.2 gives 0.05. The cap matters for
        // light grounds above about 0.91.
        EXPECT_NEAR (deepBackground.getBrightness(), c.light ? juce::jmin (1.0f, b * 1.1f) : b * 0.25f, hsbTolerance);

        // At brightness 0 both colours are black, and at 1 the cap makes them equal, so the
        // direction is tested only between the ends.
        if (b > 0.0f && b < 0.9f)
            EXPECT_EQ (deepBackground.getBrightness() > b, c.light);

        if (c.seedTintSaturation >= 0.0f)
            EXPECT_NEAR (scheme (sheet, StyleSheet::schemeSeedTintId).getSaturation(), c.seedTintSaturation, hsbTolerance);

        // The accent: the complement of raised, at the accent saturation and brightness 0.5,
        // half-way to gold. Its saturation is the panels' for contrast 0 and full from contrast 1.
        const auto accentSaturation = c.contrast >= 1.0f ? 1.0f : raised.getSaturation();
        // The hue may pass 1 here; JUCE uses only its fractional part, so 0.8 + 0.5 stands for
        // 0.3.
        const auto expectedAccent = juce::Colour (raised.getHue() + 0.5f, accentSaturation, 0.5f, (juce::uint8) 255)
                                        .interpolatedWith (gold, 0.5f);
        // The expected colour starts from raised after its channels were rounded to 8 bits, so its
        // hue and saturation are slightly off, which the allowance of 2 absorbs.
        expectSameArgb (scheme (sheet, StyleSheet::schemeAccentId), expectedAccent, 2);

        // 204 of 255 is an opacity of 0.8. The cast is needed because withAlpha also takes a float
        // from 0 to 1, and a plain int would fit both overloads equally well.
        EXPECT_EQ (scheme (sheet, StyleSheet::schemeDimTextId), text.withAlpha ((juce::uint8) 204));
        // The seed itself is kept as given, untouched by saturation and contrast.
        EXPECT_EQ (scheme (sheet, StyleSheet::schemeSeedId), c.seed);
    }
}

TEST (StyleSheetPalette, FixedAndUnlistedIds)
{
    StyleSheet sheet;

    const std::pair<int, juce::uint32> fixed[] =
    {
        { StyleSheet::schemeRedId, 0xffff0000 },    { StyleSheet::schemeGreenId, 0xff008000 },
        { StyleSheet::schemeBlueId, 0xff0000ff },   { StyleSheet::schemeGreyId, 0xff808080 },
        { StyleSheet::schemeYellowId, 0xffffff00 }, { StyleSheet::schemeLightBlueId, 0xffadd8e6 },
        { StyleSheet::schemeOrangeRedId, 0xffff4500 }, { StyleSheet::schemeWhiteId, 0xffffffff },
    };

    for (const auto& [id, argb] : fixed)
        EXPECT_EQ (scheme (sheet, id).getARGB(), argb) << id;

    // A component asking for an id the style sheet holds no value for gets opaque black.
    juce::Component component;
    component.setLookAndFeel (&sheet);

    for (int id : { 10003, 10004, 10011, 10012, 10013, 10014, 10015, 10016, 10018, 10019 })
    {
        // Tells a missing id from one that was set to black, which the colour alone cannot do.
        EXPECT_FALSE (sheet.isColourSpecified (id)) << id;
        EXPECT_EQ (component.findColour (id), juce::Colour (0xff000000)) << id;
    }

    // JUCE asks that no component still uses a look-and-feel when that is destroyed. Detaching
    // here keeps to this whatever the order of the two locals.
    component.setLookAndFeel (nullptr);
}

TEST (StyleSheetPalette, DerivedIds)
{
    StyleSheet sheet;

    // One light and one dark seed, because the accent shade and the accent contrast follow
    // different rules on each side.
    for (auto seed : { juce::Colour (0xffe0e8f0), StyleSheet::getDefaultSeed() })
    {
        sheet.setSeedColour (seed, 0.2f, 0.3f);
        const auto light = seed.getBrightness() >= 0.5f;
        SCOPED_TRACE (light ? "light seed" : "dark seed");

        const auto text = scheme (sheet, StyleSheet::schemeTextId);
        const auto panel = scheme (sheet, StyleSheet::schemePanelId);
        const auto accent = scheme (sheet, StyleSheet::schemeAccentId);

        EXPECT_NEAR (scheme (sheet, StyleSheet::schemeSoftTextId).getBrightness(), 0.75f, hsbTolerance);
        EXPECT_NEAR (scheme (sheet, StyleSheet::schemeSoftTextId).getHue(), text.getHue(), 0.02f);

        // Darker by 0.4: every channel divided by 1.4 and truncated.
        const auto shadow = scheme (sheet, StyleSheet::schemePanelShadowId);
        EXPECT_EQ (shadow.getRed(), (int) (panel.getRed() / 1.4f));
        EXPECT_EQ (shadow.getGreen(), (int) (panel.getGreen() / 1.4f));
        EXPECT_EQ (shadow.getBlue(), (int) (panel.getBlue() / 1.4f));

        // Three tenths of the way from the fixed blue to the text colour: a channel of 170 against
        // a text channel of 20 gives 125.
        expectSameArgb (scheme (sheet, StyleSheet::schemeLinkId), juce::Colour (0xffaaaaee).interpolatedWith (text, 0.3f));

        const auto shade = scheme (sheet, StyleSheet::schemeAccentShadeId);
        const auto contrastColour = scheme (sheet, StyleSheet::schemeAccentContrastId);

        if (light)
        {
            // An accent of brightness 0.8 would give 1.2 and is held at 1.
            EXPECT_NEAR (shade.getBrightness(), juce::jmin (1.0f, accent.getBrightness() * 1.5f), hsbTolerance);
            EXPECT_NEAR (shade.getSaturation(), 0.2f, 2 * hsbTolerance);
            expectSameArgb (contrastColour, accent.interpolatedWith (juce::Colours::black, 0.55f));
        }
        else
        {
            EXPECT_NEAR (shade.getBrightness(), accent.getBrightness() * 0.33f, hsbTolerance);
            // Dark colours need a wider tolerance: at brightness 0.2 the largest channel is 51, so
            // a single step in another channel moves the saturation by about 0.02.
            EXPECT_NEAR (shade.getSaturation(), 0.6f, 0.02f);
            expectSameArgb (contrastColour, accent.interpolatedWith (juce::Colours::white, 0.55f));
        }
    }
}

TEST (StyleSheetPalette, FrameworkColoursFollowThePalette)
{
    StyleSheet sheet;
    sheet.setSeedColour (juce::Colour (0xff305070), 0.2f, 0.4f);

    const auto panel = scheme (sheet, StyleSheet::schemePanelId);
    const auto raised = scheme (sheet, StyleSheet::schemeRaisedId);

    EXPECT_EQ (sheet.findColour (juce::ListBox::backgroundColourId), scheme (sheet, StyleSheet::schemeDeepBackgroundId));
    // An alpha of 84 is about a third, so the button lets what lies behind it show through.
    EXPECT_EQ (sheet.findColour (juce::TextButton::buttonColourId), raised.withAlpha ((juce::uint8) 84));
    EXPECT_EQ (sheet.findColour (juce::ScrollBar::thumbColourId), raised);
    EXPECT_EQ (sheet.findColour (juce::HyperlinkButton::textColourId), scheme (sheet, StyleSheet::schemeLinkId));

    // The tolerance is half the shift, so a row colour left at the panel's hue fails. The sums
    // work only while the hue stays clear of 0 and 1; with a seed near red they could wrap and
    // fail.
    EXPECT_NEAR (sheet.findColour (juce::TreeView::oddItemsColourId).getHue(), panel.getHue() + 0.02f, 0.01f);
    EXPECT_NEAR (sheet.findColour (juce::TreeView::evenItemsColourId).getHue(), panel.getHue() - 0.02f, 0.01f);
    EXPECT_NEAR (sheet.findColour (juce::TreeView::oddItemsColourId).getBrightness(), panel.getBrightness(), hsbTolerance);
}

TEST (StyleSheetPalette, StartsFromSkyBlueAndIsDeterministic)
{
    StyleSheet sheet;

    EXPECT_EQ (sheet.saturation, 1.0f);
    EXPECT_EQ (sheet.contrast, 0.0f);
    const auto skyBlue = juce::Colours::skyblue;
    // The starting seed keeps sky blue's hue and saturation but has a brightness of only 0.1, so a
    // new style sheet starts with a dark scheme.
    EXPECT_EQ (scheme (sheet, StyleSheet::schemeSeedId),
               juce::Colour (skyBlue.getHue(), skyBlue.getSaturation(), 0.1f, (juce::uint8) 255));

    auto ids = allSchemeIds();
    for (auto id : sampleFrameworkIds())
        ids.push_back (id);

    const auto fresh = coloursOf (sheet, ids);

    // Every change recomputes everything, so earlier calls leave no trace.
    sheet.setSeedColour (StyleSheet::getGoldSeed(), 1.0f, 0.0f);
    const auto gold = coloursOf (sheet, ids);
    // Proves that the two seeds give different colours; otherwise the equalities below would hold
    // even if setSeedColour did nothing.
    EXPECT_NE (gold, fresh);

    // A light, nearly grey scheme comes in between, as far from gold as possible, so that any
    // colour left over from it would show in the next comparison.
    sheet.setSeedColour (juce::Colour (0xffe0e0e0), 0.1f, 0.7f);
    sheet.setSeedColour (StyleSheet::getGoldSeed(), 1.0f, 0.0f);
    EXPECT_EQ (coloursOf (sheet, ids), gold);

    // Passing the starting values explicitly must give the same colours as construction did.
    sheet.setSeedColour (StyleSheet::getDefaultSeed(), 1.0f, 0.0f);
    EXPECT_EQ (coloursOf (sheet, ids), fresh);
}

TEST (StyleSheetPalette, BadSettingsNeverReachThePalette)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // Pairs a bad setting with the valid one that must give the same colours, so no colour has to
    // be written out.
    struct BadCase
    {
        const char* name;
        juce::Colour seed;
        float saturation, contrast;
        juce::Colour sameAsSeed;
        float sameAsSaturation, sameAsContrast;
    };

    // Values that are not finite go back to the defaults, 1 for saturation and 0 for contrast, and
    // not to the nearest limit: minus infinity gives a saturation of 1, whereas -5 gives 0. Finite
    // values are limited instead, so a contrast of 1e30 acts as 1 and one of -7 as -1. A
    // transparent seed counts as the opaque colour with the same channels.
    const BadCase cases[] =
    {
        { "transparent black",   juce::Colour (0x00000000), 1.0f, 0.0f, juce::Colour (0xff000000), 1.0f, 0.0f },
        { "transparent white",   juce::Colour (0x00ffffff), 1.0f, 0.0f, juce::Colour (0xffffffff), 1.0f, 0.0f },
        { "NaN saturation",      juce::Colour (0xff406080), nan, 0.5f, juce::Colour (0xff406080), 1.0f, 0.5f },
        { "NaN contrast",        juce::Colour (0xff406080), 0.1f, nan, juce::Colour (0xff406080), 0.1f, 0.0f },
        { "infinite saturation", juce::Colour (0xff406080), inf, 0.0f, juce::Colour (0xff406080), 1.0f, 0.0f },
        { "-inf saturation",     juce::Colour (0xff406080), -inf, 0.0f, juce::Colour (0xff406080), 1.0f, 0.0f },
        { "-inf contrast",       juce::Colour (0xff406080), 0.2f, -inf, juce::Colour (0xff406080), 0.2f, 0.0f },
        { "huge contrast",       juce::Colour (0xff406080), 0.2f, 1.0e30f, juce::Colour (0xff406080), 0.2f, 1.0f },
        { "negative values",     juce::Colour (0xff406080), -5.0f, -7.0f, juce::Colour (0xff406080), 0.0f, -1.0f },
    };

    // Both sheets live through all rows, so a NaN that lingered in one after its row would also
    // spoil the rows that follow.
    StyleSheet bad, good;
    const auto ids = allSchemeIds();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bad.setSeedColour (c.seed, c.saturation, c.contrast);
        good.setSeedColour (c.sameAsSeed, c.sameAsSaturation, c.sameAsContrast);

        // The stored settings are checked as well as the colours, since they can be read directly
        // from the sheet.
        EXPECT_TRUE (std::isfinite (bad.saturation));
        EXPECT_TRUE (std::isfinite (bad.contrast));
        EXPECT_EQ (coloursOf (bad, ids), coloursOf (good, ids));
        EXPECT_EQ (bad.findColour (StyleSheet::schemeBackgroundId).getAlpha(), 255);
    }
}
