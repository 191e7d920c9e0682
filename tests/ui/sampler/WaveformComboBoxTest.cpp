#include "dsp/oscillators/LFO_Generator.h"
#include "support/GuiTestSupport.h"
#include "ui/sampler/WaveShapeIcons.h"
#include "ui/sampler/WaveformComboBox.h"

namespace
{
    class WaveformComboBoxTest  : public InstalledStyleSheet {};

    /** The y of path p at column x, read by walking its first sub-path. */
    float yAt (const juce::Path& p, float x)
    {
        juce::Path::Iterator it (p);
        float y = 0.0f;

        while (it.next())
            if (it.elementType != juce::Path::Iterator::closePath && juce::approximatelyEqual (it.x1, x))
                return it.y1;

        return y;
    }

    /** How often the path's y changes between above and below 0 (zeros count as neither). */
    int signChanges (const juce::Path& p)
    {
        int changes = 0, lastSign = 0;

        for (juce::Path::Iterator it (p); it.next();)
        {
            const auto sign = it.y1 < 0.0f ? -1 : (it.y1 > 0.0f ? 1 : 0);

            if (sign != 0 && lastSign != 0 && sign != lastSign)
                ++changes;

            if (sign != 0)
                lastSign = sign;
        }

        return changes;
    }
}

TEST_F (WaveformComboBoxTest, IconsWaitForARealSizeAndAreDrawnAnewOnEachResize)
{
    WaveformComboBox box ("wave");
    EXPECT_EQ (box.getName(), "wave");
    EXPECT_EQ (box.getNumIcons(), 0);

    box.setSize (200, 0);
    EXPECT_EQ (box.getNumIcons(), 0);

    box.setSize (200, 150);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (200, 100));
    ASSERT_EQ (box.getNumIcons(), 6);

    // The sixth is the style sheet's noise icon.
    EXPECT_EQ (box.getIcon (5)->getPath().getBounds(), sheet.getIcon (IconSet::noise)->getPath().getBounds());

    box.setSize (40, 20);
    EXPECT_EQ (box.getNumIcons(), 6);
    EXPECT_NEAR (box.getIcon (0)->getPath().getBounds().getWidth(), 39.0f, 0.01f);
}

TEST_F (WaveformComboBoxTest, DefaultShapesShowFourWholePeriodsInShapeOrder)
{
    LFO_Generator defaults;
    constexpr int w = 80, h = 10;
    const auto shapes = WaveShapeIcons::drawShapes (defaults, w, h);

    // Screen y grows downwards: a value v is drawn at -h·v. Columns 5 and 15 are a quarter and
    // three quarters of the first period (π/2 and 3π/2); every 20 columns the period repeats.
    const struct { int shape; float atQuarter, atThreeQuarters; } cases[] = {
        { 0, -(float) h, (float) h },        // sine
        { 1, h * 0.5f, -h * 0.5f },          // falling ramp
        { 2, -h * 0.5f, h * 0.5f },          // rising ramp
        { 3, -(float) h, (float) h },        // triangle
        { 4, -(float) h, (float) h },        // square
    };

    for (const auto& c : cases)
        for (int period = 0; period < 4; ++period)
        {
            const auto& p = shapes[(size_t) c.shape];
            EXPECT_NEAR (yAt (p, (float) (5 + 20 * period)), c.atQuarter, 0.05f) << c.shape << " period " << period;
            EXPECT_NEAR (yAt (p, (float) (15 + 20 * period)), c.atThreeQuarters, 0.05f) << c.shape << " period " << period;
        }

    for (const auto& p : shapes)
        EXPECT_NEAR (p.getBounds().getWidth(), (float) (w - 1), 0.01f);

    // Four whole periods: eight half-waves of alternating sign, so seven changes of sign.
    for (size_t shape = 0; shape < shapes.size(); ++shape)
        EXPECT_EQ (signChanges (shapes[shape]), 7) << shape;
}

TEST_F (WaveformComboBoxTest, StereoAddsAnUpsideDownCopyBelowAndTinySizesDrawNothing)
{
    LFO_Generator stereo;
    stereo.stereo = true;
    const auto mono = WaveShapeIcons::drawShapes (LFO_Generator(), 40, 10);
    const auto both = WaveShapeIcons::drawShapes (stereo, 40, 10);

    for (size_t i = 0; i < both.size(); ++i)
        EXPECT_GT (both[i].getBounds().getHeight(), 1.9f * mono[i].getBounds().getHeight()) << i;

    for (const auto size : { juce::Point<int> (0, 10), juce::Point<int> (10, 0), juce::Point<int> (-3, 5) })
        for (const auto& p : WaveShapeIcons::drawShapes (stereo, size.x, size.y))
            EXPECT_TRUE (p.isEmpty());

    // One column: each shape is a lone start point.
    for (const auto& p : WaveShapeIcons::drawShapes (LFO_Generator(), 1, 10))
        EXPECT_EQ (p.getBounds().getWidth(), 0.0f);
}

TEST_F (WaveformComboBoxTest, ChoosingFromTheMenuSelectsAShape)
{
    WaveformComboBox box ("wave");
    box.setSize (40, 20);
    EXPECT_EQ (box.buildMenu().getNumItems(), 6);

    WaveformComboBox::menuCallback (4, &box);
    EXPECT_EQ (box.getSelectedIndex(), (int) LfoShape::Triangle);

    box.setSize (80, 40);
    box.setSelectedIndex ((int) LfoShape::Sine);
    const auto shot = box.createComponentSnapshot (box.getLocalBounds());
    saveArtifact (shot, "WaveformComboBox");
    EXPECT_FALSE (isBlank (shot));
}
