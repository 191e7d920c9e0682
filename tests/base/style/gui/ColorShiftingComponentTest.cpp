/*
 * Places a colour-shifting child at known points of the primary display and checks the hue shift
 * and the colours it then holds. The fixture installs a fresh style sheet, nests the child in a
 * plain parent, and each test sets positions and colours before calling updateShiftedColours(),
 * which reads both. The later tests call shiftColour() directly, update a component that has no
 * parent, and count the repaints that mouse events cause.
 */
#include "support/GuiTestSupport.h"

#include "base/style/ColorShiftingComponent.h"

namespace
{
    // The child belongs to the parent from SetUp() on, because an update without a parent leaves
    // the colours unset.
    class ColorShiftingTest  : public InstalledStyleSheet
    {
    protected:
        /** Puts a 100 x 60 shifting child into a plain parent so that its centre lands on the given screen point. */
        void placeChildCentredAt (juce::Point<int> screenCentre)
        {
            // The child's centre lies at (100 + 100 / 2, 50 + 60 / 2) = (150, 80) inside the
            // parent, so these offsets bring it onto screenCentre. The parent is not on the
            // desktop, so its bounds count as screen coordinates.
            parent.setBounds (screenCentre.x - 150, screenCentre.y - 80, 300, 160);
            child.setBounds (100, 50, 100, 60);
        }

        void SetUp() override
        {
            // The base class installs the sheet as the default look-and-feel, from which colours
            // the parent does not set are looked up.
            InstalledStyleSheet::SetUp();
            parent.addAndMakeVisible (child);
        }

        juce::Component parent;
        ColorShiftingComponent child;
    };
}

TEST_F (ColorShiftingTest, HueShiftGrowsWithDistanceFromTheDisplayCentre)
{
    const auto area = displayArea();
    ASSERT_GT (area.getWidth(), 0);

    placeChildCentredAt (area.getCentre());
    child.updateShiftedColours();
    EXPECT_NEAR (child.hueShift, 0.02f, 1.0e-5f);

    // Half a display width to the side adds 0.075 to the 0.02 found at the centre.
    placeChildCentredAt (area.getCentre() + juce::Point<int> (area.getWidth() / 2, 0));
    child.updateShiftedColours();
    EXPECT_NEAR (child.hueShift, 0.095f, 1.0e-4f);

    // The offset takes the place of the 0.02 and is not added to it: 0.075 - 0.1 = -0.025.
    child.hueOffset = -0.1f;
    child.updateShiftedColours();
    EXPECT_NEAR (child.hueShift, -0.025f, 1.0e-4f);
}

TEST_F (ColorShiftingTest, ShiftsTheParentsColoursOntoItself)
{
    placeChildCentredAt (displayArea().getCentre());

    const auto parentPanel = juce::Colour (0xff806040);
    // The colour must be set before the update, which stores shifted values on the child.
    parent.setColour (StyleSheet::schemePanelId, parentPanel);
    child.updateShiftedColours();

    // The parent's own value is the one shifted: hue + 0.02, brightness × 0.95.
    const auto shifted = child.findColour (StyleSheet::schemePanelId);
    EXPECT_NEAR (shifted.getHue(), parentPanel.getHue() + 0.02f, 0.005f);
    EXPECT_NEAR (shifted.getBrightness(), parentPanel.getBrightness() * 0.95f, 1.0f / 255.0f);
    // The saturation here is 0.5, so the expected value is 0.505 and the limit of 1 does not come
    // into play.
    EXPECT_NEAR (shifted.getSaturation(), juce::jmin (1.0f, parentPanel.getSaturation() * 1.01f), 0.01f);

    // Ids the parent does not set come from the style sheet, shifted the same way.
    const auto text = child.findColour (StyleSheet::schemeTextId);
    EXPECT_NEAR (text.getBrightness(), sheet.findColour (StyleSheet::schemeTextId).getBrightness() * 0.95f, 1.0f / 255.0f);

    // The casts give the list one element type, since the ids come from different enums.
    for (int id : { (int) StyleSheet::schemeAccentContrastId, (int) juce::ComboBox::outlineColourId, (int) juce::ListBox::textColourId })
        EXPECT_TRUE (child.isColourSpecified (id)) << id;
}

TEST_F (ColorShiftingTest, NestedLevelsDarkenStepByStep)
{
    placeChildCentredAt (displayArea().getCentre());
    parent.setColour (StyleSheet::schemeRaisedId, juce::Colour (0xffc0c0c0));

    // Both are destroyed before the fixture's child, the innermost first, so each leaves its
    // parent while that parent still exists.
    ColorShiftingComponent second, third;
    child.addAndMakeVisible (second);
    second.addAndMakeVisible (third);
    second.setBounds (10, 10, 80, 40);
    third.setBounds (10, 10, 60, 20);

    // The order must run from the outside in, as each level shifts the colours its parent already
    // holds.
    for (auto* level : { &child, &second, &third })
        level->updateShiftedColours();

    // 192 / 255 × 0.857 is about 0.646. Grey has no saturation, so the hue turn does not disturb
    // the result, and the tolerance allows one 8-bit rounding step per level.
    const auto expected = 0xc0 / 255.0f * 0.95f * 0.95f * 0.95f;
    EXPECT_NEAR (third.findColour (StyleSheet::schemeRaisedId).getBrightness(), expected, 3.0f / 255.0f);
}

TEST_F (ColorShiftingTest, ShiftColourCapsAndZeroAmount)
{
    child.saturationFactor = 1.4f;
    child.brightnessFactor = 1.2f;

    // This colour already has saturation and brightness 1, so factors of 1.4 and 1.2 would push
    // both past the limit.
    const auto shifted = child.shiftColour (juce::Colour (0xffff2000), 0.1f, 1.0f);
    EXPECT_FLOAT_EQ (shifted.getSaturation(), 1.0f);
    EXPECT_FLOAT_EQ (shifted.getBrightness(), 1.0f);

    // Amount 0: no hue turn, no saturation left, brightness times the factor.
    child.brightnessFactor = 0.95f;
    const auto c = juce::Colour (0xff4080c0);
    // The saturation factor is still 1.4, so it is the zero amount that removes the saturation.
    const auto zero = child.shiftColour (c, 0.3f, 0.0f);
    EXPECT_EQ (zero.getSaturation(), 0.0f);
    EXPECT_NEAR (zero.getBrightness(), c.getBrightness() * 0.95f, 1.0f / 255.0f);
    EXPECT_EQ (zero, c.withSaturation (0.0f).withMultipliedBrightness (0.95f));
}

TEST_F (ColorShiftingTest, WithoutParentNothingChanges)
{
    ColorShiftingComponent orphan;
    orphan.setBounds (0, 0, 50, 50);
    orphan.updateShiftedColours();

    // A child with a parent gets 0.02 or more from the default offset, so 0.01 shows that no shift
    // was worked out.
    EXPECT_FLOAT_EQ (orphan.hueShift, 0.01f);
    EXPECT_FALSE (orphan.isColourSpecified (StyleSheet::schemeTextId));
}

namespace
{
    /** Stands in for a component's cached image and records what the component asks to redraw. */
    struct RepaintRecorder  : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        // Returning false ends the repaint request here instead of passing it on to the parent or
        // the window.
        bool invalidateAll() override                               { ++wholeRepaints; return false; }
        bool invalidate (const juce::Rectangle<int>&) override     { ++partialRepaints; return false; }
        void releaseResources() override {}

        int wholeRepaints = 0, partialRepaints = 0;
    };
}

TEST_F (ColorShiftingTest, MouseEnterAndExitRepaintTheWholeComponent)
{
    placeChildCentredAt (displayArea().getCentre());

    // The child takes ownership, so the raw pointer is valid only until the image is replaced at
    // the end of the test.
    auto* recorder = new RepaintRecorder();
    child.setCachedComponentImage (recorder);
    // Installing the image triggers a repaint of its own, which must not be counted.
    recorder->wholeRepaints = 0;

    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &child, &child, juce::Time::getCurrentTime(),
                                  { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 0, false);

    child.mouseEnter (event);
    EXPECT_EQ (recorder->wholeRepaints, 1);

    child.mouseExit (event);
    EXPECT_EQ (recorder->wholeRepaints, 2);
    EXPECT_EQ (recorder->partialRepaints, 0);

    // This deletes the recorder, so its counters have to be read before.
    child.setCachedComponentImage (nullptr);
}
