/*
 * Checks the icons a style sheet hands out by position: their numbering, their shapes, which of
 * them take colours from the scheme, and that they can be drawn. Most tests walk all positions
 * through getIcon. The colour tests copy every look and path, call setSeedColour again and compare
 * the copies with the new state. The noise icon is the exception in them, because its path is
 * expected to differ after each call.
 */
#include "StyleTestHelpers.h"

#include <set>

namespace
{
    // Holds copies of the fills and the stroke width, so a snapshot keeps its values when a later
    // setSeedColour changes the icons. The path is left out, as it is compared separately.
    struct IconLook
    {
        juce::FillType stroke, fill;
        float width;

        bool operator== (const IconLook& other) const
        {
            return stroke == other.stroke && fill == other.fill && width == other.width;
        }
    };

    IconLook lookOf (const juce::DrawablePath& icon)
    {
        return { icon.getStrokeFill(), icon.getFill(), icon.getStrokeType().getStrokeThickness() };
    }

    std::vector<IconLook> looksOf (StyleSheet& sheet)
    {
        std::vector<IconLook> looks;

        // Dereferences without a check, which relies on getIcon giving an icon for every position
        // from 0 to numIcons - 1, as SlotsAndPositions tests.
        for (int i = 0; i < IconSet::numIcons; ++i)
            looks.push_back (lookOf (*sheet.getIcon (i)));

        return looks;
    }

    std::vector<juce::Path> pathsOf (StyleSheet& sheet)
    {
        std::vector<juce::Path> paths;

        for (int i = 0; i < IconSet::numIcons; ++i)
            paths.push_back (sheet.getIcon (i)->getPath());

        return paths;
    }

    // Tool icon Kn sits at position 19 + n.
    constexpr int tool (int n) { return IconSet::numTransportIcons + n; }
}

TEST (IconSet, SlotsAndPositions)
{
    StyleSheet sheet;
    auto& icons = sheet.getIcons();

    for (int i = 0; i < IconSet::numIcons; ++i)
        EXPECT_NE (sheet.getIcon (i), nullptr) << i;

    EXPECT_EQ (sheet.getIcon (-1), nullptr);
    EXPECT_EQ (sheet.getIcon (IconSet::numIcons), nullptr);

    EXPECT_EQ (IconSet::menu, 40);
    // Transport icons fill positions 0 to 18 and the tool icons follow, so 40 is 19 + 21. Position
    // 18 is the last one before the switch to the other array.
    EXPECT_EQ (sheet.getIcon (40), &icons.toolIcons[21]);
    EXPECT_EQ (sheet.getIcon (18), &icons.transportIcons[18]);
    // Ties the count to the last name: an icon added after pulse fails here until this line is
    // brought up to date.
    EXPECT_EQ (IconSet::pulse, IconSet::numIcons - 1);

    // This is position 19 + 56 = 75. The loop below wants a shape everywhere except at unusedSlot,
    // so both must mean the same position.
    EXPECT_TRUE (icons.toolIcons[56].getPath().isEmpty());

    for (int i = 0; i < IconSet::numIcons; ++i)
        if (i != IconSet::unusedSlot)
            EXPECT_FALSE (sheet.getIcon (i)->getPath().isEmpty()) << i;
}

TEST (IconSet, PathBoundsAndSharedPaths)
{
    StyleSheet sheet;

    // The noise path varies from one build to the next, but its bounds must still be 200 by 100.
    const std::pair<int, juce::Rectangle<float>> bounds[] =
    {
        { IconSet::ringDark, { 0, 0, 45, 45 } },
        { IconSet::play, { 0, 0, 35, 40 } },
        { IconSet::stop, { 0, 0, 16, 16 } },
        { IconSet::plus, { 0, 0, 20, 20 } },
        { IconSet::noise, { 0, 0, 200, 100 } },
    };

    for (const auto& [position, expected] : bounds)
    {
        const auto actual = sheet.getIcon (position)->getPath().getBounds();
        EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f) << position;
        EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f) << position;
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f) << position;
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f) << position;
    }

    // Each group lists positions that must have equal paths, whatever their colours. Numbers
    // without tool() are transport positions.
    const std::vector<std::vector<int>> groups =
    {
        { 0, 1 }, { 3, 4, 5, 6 }, { 8, 10, 11 }, { 13, 16 },
        { tool (3), tool (4), tool (5) }, { tool (6), tool (7), tool (8) }, { tool (9), tool (10) },
        { tool (11), tool (12) }, { tool (14), tool (15) }, { tool (16), tool (17) }, { tool (19), tool (20) },
        { tool (22), tool (23) }, { tool (24), tool (26) }, { tool (27), tool (28) }, { tool (29), tool (30) },
    };

    for (const auto& group : groups)
        for (auto position : group)
            EXPECT_TRUE (sheet.getIcon (position)->getPath() == sheet.getIcon (group.front())->getPath())
                << position << " and " << group.front();

    EXPECT_FALSE (sheet.getIcon (IconSet::upload)->getPath() == sheet.getIcon (IconSet::download)->getPath());
}

TEST (IconSet, OnlySchemeIconsFollowTheSeed)
{
    StyleSheet sheet;
    // The two calls differ in seed, saturation and contrast, and their seeds lie on either side of
    // the brightness of 0.5 that parts dark from light, so that scheme colours are bound to move.
    sheet.setSeedColour (juce::Colour (0xff203040), 1.0f, 0.0f);
    const auto before = looksOf (sheet);
    const auto pathsBefore = pathsOf (sheet);

    sheet.setSeedColour (juce::Colour (0xffe0c0a0), 0.1f, 0.8f);
    const auto after = looksOf (sheet);
    const auto pathsAfter = pathsOf (sheet);

    const std::set<int> schemeIcons = { IconSet::pause, IconSet::share, IconSet::close, IconSet::loop,
                                        IconSet::target, IconSet::bypass, IconSet::ramp, IconSet::forward,
                                        IconSet::back, IconSet::frame, IconSet::grid, IconSet::plus };
    // Checks the names against bare positions, so renumbering the icons cannot silently change
    // which ones are meant.
    EXPECT_EQ (schemeIcons, (std::set<int> { 9, tool (1), tool (2), tool (4), tool (7), tool (9), tool (11),
                                             tool (14), tool (16), tool (18), tool (34), tool (35) }));

    for (int i = 0; i < IconSet::numIcons; ++i)
    {
        // Works in both directions: a fixed icon that changes fails, and so does a scheme icon
        // that keeps its look.
        EXPECT_EQ (before[(size_t) i] == after[(size_t) i], schemeIcons.count (i) == 0) << i;

        if (i != IconSet::noise)
            EXPECT_TRUE (pathsBefore[(size_t) i] == pathsAfter[(size_t) i]) << i;
    }

    // One icon for each of four scheme colours, to show that the change comes from the right
    // colour and not just from any.
    EXPECT_EQ (sheet.getIcon (IconSet::pause)->getStrokeFill().colour, sheet.findColour (StyleSheet::schemeTextId));
    EXPECT_EQ (sheet.getIcon (IconSet::ramp)->getStrokeFill().colour, sheet.findColour (StyleSheet::schemeRaisedId));
    EXPECT_EQ (sheet.getIcon (IconSet::share)->getFill().colour, sheet.findColour (StyleSheet::schemeBackgroundId));
    EXPECT_EQ (sheet.getIcon (IconSet::plus)->getStrokeFill().colour, sheet.findColour (StyleSheet::schemeAccentId));
}

TEST (IconSet, SameSettingsGiveSameIconsExceptTheNoise)
{
    StyleSheet sheet;
    sheet.setSeedColour (juce::Colour (0xff405060), 0.3f, 0.2f);
    const auto looks = looksOf (sheet);
    const auto paths = pathsOf (sheet);

    sheet.setSeedColour (juce::Colour (0xff405060), 0.3f, 0.2f);
    EXPECT_TRUE (looksOf (sheet) == looks);

    const auto again = pathsOf (sheet);

    // For the noise icon the expected answer is false, so a path that repeats itself is a failure
    // too. Its colours and stroke were compared with the others above.
    for (int i = 0; i < IconSet::numIcons; ++i)
        EXPECT_EQ (again[(size_t) i] == paths[(size_t) i], i != IconSet::noise) << i;
}

TEST (IconSet, EveryIconLeavesMarksWhenDrawn)
{
    StyleSheet sheet;

    // The shapes from the unused slot on are bare paths that their callers stroke.
    for (int i = 0; i < IconSet::unusedSlot; ++i)
    {
        // Drawn inset, so that strokes along a path's bounds stay inside the image.
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            // The inner block destroys the Graphics object before the pixels are read, so that the
            // drawing is complete by then.
            juce::Graphics g (image);
            sheet.getIcon (i)->drawWithin (g, image.getBounds().toFloat().reduced (5.0f),
                                           juce::RectanglePlacement::centred, 1.0f);
        }

        // Counts pixels of more than about a quarter opacity, which leaves out faint antialiased
        // edges. At least 11 of the 1600 must be marked.
        int marked = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                marked += image.getPixelAt (x, y).getAlpha() > 64 ? 1 : 0;

        EXPECT_GT (marked, 10) << "icon " << i;
    }
}
