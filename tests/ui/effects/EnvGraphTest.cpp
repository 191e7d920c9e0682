/*
 * Checks how the level graph of the envelope follower scales, draws and takes mouse input, then
 * how the follower's editor holds it. Each test queues values into the follower's histories or
 * moves a threshold parameter, and renders the graph. Painting is what moves queued values into
 * the graph's own ring, so checks on the ring come after a render. Scale checks need no render,
 * because the floor is read from the threshold at the time of the call. The last test feeds real
 * audio through the follower instead of queuing values by hand.
 */
#include "effects/envelopes/EnvFollowerProcessor.h"
#include "params/model/ParameterTestSupport.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/EnvFollowerUI.h"
#include "ui/effects/graphs/EnvGraph.h"

#include <limits>
#include <vector>

namespace
{
    using P = EnvFollowerProcessor::ParameterIndex;

    constexpr int graphWidth = 400, graphHeight = 300;

    // Graphs built in the tests keep using the follower and the threshold passed to them. They are
    // locals of the test body, so they are gone before these members are destroyed.
    class EnvGraphTest  : public InstalledStyleSheet
    {
    protected:
        MidiParam& threshold()     { return follower.getEffectParameter (P::thresholdIndex); }

        // The follower's own threshold stops at -6 dB; this one reaches past +15 dB.
        std::unique_ptr<MidiParam> wideThreshold = makeParameter ("Threshold", -100.0f, 40.0f);

        // Writes count equal values in a single call. They wait in the fifo until a graph paints.
        void queue (SampleFifo& history, int count, float value)
        {
            const std::vector<float> values ((size_t) count, value);
            history.write (values.data(), count);
        }

        EnvFollowerProcessor follower;
    };
}

TEST_F (EnvGraphTest, ThresholdSetsTheFloorOfTheLevelScale)
{
    // The graph is bound to the wide parameter because two of the cases, 15 and 40 dB, lie beyond
    // the follower's own range.
    EnvGraph graph (follower, wideThreshold.get());
    graph.setSize (graphWidth, graphHeight);

    // The floor lies 15 dB below the threshold, held between -100 and 0 dB. So -20 gives -35, -90
    // would give -105 and stops at -100, and 40 would give 25 and stops at 0.
    const struct { float threshold, floor; } cases[] = {
        { -20.0f, -35.0f }, { 0.0f, -15.0f }, { -90.0f, -100.0f }, { 15.0f, 0.0f }, { 40.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        wideThreshold->setUnitValue (c.threshold);
        EXPECT_FLOAT_EQ (graph.floorDecibels(), c.floor) << c.threshold;
    }

    // The lower band runs from H/3 (0 dB) to 2H/3 + H/3 - 8 (the floor).
    wideThreshold->setUnitValue (-20.0f);
    // With a height of 300 the band runs from y = 100 to y = 292. At a floor of -35 dB, a level of
    // -10 dB lies at 100 + 192 * 10 / 35, about 154.9.
    const auto top = (float) (graphHeight / 3), bottom = (float) (graphHeight - 8);
    EXPECT_NEAR (graph.levelY (-10.0f), top + (bottom - top) * 10.0f / 35.0f, 0.01f);
    // A level below the floor is held at the bottom of the band instead of running out of the
    // graph.
    EXPECT_NEAR (graph.levelY (-50.0f), bottom, 0.01f);
    EXPECT_NEAR (graph.levelY (0.0f), top, 0.01f);

    // Without a threshold parameter the scale takes its full depth of 100 dB.
    EnvGraph unbound (follower, nullptr);
    EXPECT_FLOAT_EQ (unbound.floorDecibels(), -100.0f);
}

TEST_F (EnvGraphTest, AThresholdAt15DbOrAboveLeavesOnlyTheBackground)
{
    EnvGraph graph (follower, wideThreshold.get());
    graph.setSize (graphWidth, graphHeight);
    // Both histories get values, so an empty picture can only come from the threshold and not from
    // a lack of data.
    queue (follower.levelHistory, 100, -6.0f);
    queue (follower.envelopeHistory, 100, 0.5f);

    // At 15 dB the floor reaches 0 dB, the same as the top of the band, so the level scale has no
    // height left.
    wideThreshold->setUnitValue (15.0f);
    const auto image = renderOf (graph);
    const auto background = image.getPixelAt (graphWidth / 2, graphHeight / 2);

    // A step of 7 pixels keeps the check quick and still samples the whole area. ASSERT stops at
    // the first mismatch instead of reporting thousands.
    for (int y = 0; y < graphHeight; y += 7)
        for (int x = 0; x < graphWidth; x += 7)
            ASSERT_EQ (image.getPixelAt (x, y), background) << x << ", " << y;

    // The same graph must draw again once the threshold drops, so the empty state is not kept.
    wideThreshold->setUnitValue (-20.0f);
    const auto drawn = renderOf (graph);
    EXPECT_NE (drawn.getPixelAt (0, 0), background);
}

TEST_F (EnvGraphTest, PressesSetTheThresholdOnlyWhenTheGraphHasOne)
{
    EnvGraph graph (follower, &threshold());
    graph.setSize (graphWidth, graphHeight);

    // The press maps height to proportion as 1 - y / height, so the top row gives 1.
    graph.mouseDown (mouseEventOn (graph, { 10.0f, 0.0f }, { 10.0f, 0.0f }));
    EXPECT_NEAR (threshold().getProportion(), 1.0f, 1.0e-4f);

    // The last row is y = 299, which gives 1 - 299 / 300 = 1 / 300. The bottom row therefore stops
    // just short of the minimum.
    graph.mouseDrag (mouseEventOn (graph, { 10.0f, graphHeight - 1.0f }, { 10.0f, 0.0f }));
    EXPECT_NEAR (threshold().getProportion(), 1.0f / graphHeight, 1.0e-4f);

    EnvGraph unbound (follower, nullptr);
    unbound.setSize (graphWidth, graphHeight);
    // A press at the top would set 1 if it reached the parameter. The value left by the drag shows
    // that it did not.
    unbound.mouseDown (mouseEventOn (unbound, { 10.0f, 0.0f }, { 10.0f, 0.0f }));
    EXPECT_NEAR (threshold().getProportion(), 1.0f / graphHeight, 1.0e-4f);
}

TEST_F (EnvGraphTest, ManyReadyValuesDropTheOldestAndWildOnesDrawAsZero)
{
    EnvGraph graph (follower, &threshold());
    graph.setSize (graphWidth, graphHeight);
    threshold().setUnitValue (-20.0f);

    // 500 values: the 200 oldest (-80) go, the 300 newest (-3) fill the ring.
    queue (follower.levelHistory, 200, -80.0f);
    // Order matters here: the second write holds the newer values, the ones that must survive.
    queue (follower.levelHistory, 300, -3.0f);
    renderOf (graph);

    EXPECT_EQ (follower.levelHistory.getNumReady(), 0);
    // 300 values written into a ring of 300 bring the position back to 0. Had all 500 passed
    // through the ring, it would stand at 200.
    EXPECT_EQ (graph.getLevelWritePos(), 0);

    for (const auto value : graph.getLevelHistory())
        ASSERT_EQ (value, -3.0f);

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    for (const auto wild : { nan, inf, -inf, 1.0e30f })
    {
        // 300 values replace the whole ring, so no ordinary value from the earlier round is left
        // in it.
        queue (follower.levelHistory, 300, wild);
        queue (follower.envelopeHistory, 300, wild);
        renderOf (graph);

        // A value of 0 lies at the top of each band, so both bands keep their scales.
        EXPECT_NEAR (graph.levelY (-10.0f), 100.0f + 192.0f * 10.0f / 35.0f, 0.01f) << wild;
    }
}

TEST_F (EnvGraphTest, EverySizePaintsAndTheThresholdLineSitsOnTheScale)
{
    EnvGraph graph (follower, &threshold());
    threshold().setUnitValue (-20.0f);
    queue (follower.levelHistory, 300, -60.0f);
    queue (follower.envelopeHistory, 300, 0.0f);

    // These sizes leave bands of no or negative height. The paint only has to finish, so nothing
    // is checked in the loop.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 3), juce::Point<int> (400, 2), juce::Point<int> (2, 400) })
    {
        graph.setSize (size.x, size.y);
        renderOf (graph);
    }

    // The grey line marks -20 dB, 15 dB above the floor: 20/35 of the way down the lower band.
    graph.setSize (graphWidth, graphHeight);
    const auto image = renderOf (graph);
    // levelY gives about 209.7 here, so the line is looked for in row 209. The queued -60 dB lies
    // under the floor of -35 dB and is drawn at the bottom, away from this row.
    const auto row = (int) std::floor (graph.levelY (-20.0f));
    EXPECT_NEAR (row, 100 + 192 * 20 / 35, 1);
    EXPECT_GT (image.getPixelAt (200, row).getBrightness(), 0.5f);
    // Three rows higher must be dark, which shows a thin line and not a filled area.
    EXPECT_LT (image.getPixelAt (200, row - 3).getBrightness(), 0.3f);
}

TEST_F (EnvGraphTest, FollowerEditorPlacesItsGraphOverEightKnobs)
{
    EnvFollowerUI editor (follower);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (400, 200));
    EXPECT_EQ (editor.getGraph().getBounds(), juce::Rectangle<int> (0, 0, 400, 100));
    ASSERT_EQ (editor.getNumSliders(), 8);

    for (int i = 0; i < 8; ++i)
    {
        // Eight knobs of 50 pixels fill the width of 400 exactly, in the lower half of the panel.
        EXPECT_EQ (editor.getSlider (i)->getBounds(), juce::Rectangle<int> (i * 50, 100, 50, 100)) << i;
        // The qualified name picks getParameter from ObjectWithParamArray, whatever else the
        // processor declares or inherits under that name.
        EXPECT_EQ (editor.getSlider (i)->getMidiParam(), follower.ObjectWithParamArray::getParameter (i));
    }

    // Its graph has no threshold to drag.
    EXPECT_FLOAT_EQ (editor.getGraph().floorDecibels(), -100.0f);

    std::unique_ptr<juce::Component> panel (follower.createPanel());
    EXPECT_NE (dynamic_cast<EnvFollowerUI*> (panel.get()), nullptr);
}

TEST_F (EnvGraphTest, ScreenshotOfAFollowedSignal)
{
    EnvFollowerUI editor (follower);
    follower.getEffectParameter (P::thresholdIndex).setUnitValue (-30.0f);
    follower.setPlayHead (&follower.shared->playHead);
    follower.prepareToPlay (48000.0, 512);
    follower.enabledParam.setUnitValue (1.0f);
    follower.getEffectParameter (P::attackIndex).setUnitValue (30.0f);
    follower.getEffectParameter (P::releaseIndex).setUnitValue (150.0f);

    // Bursts of noise a third of the time, growing louder.
    juce::Random random (7);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;

    for (int b = 0; b < 300; ++b)
    {
        // Blocks 0 to 29 are loud, 30 to 89 nearly silent, 90 to 119 loud again, and so on. The
        // gain of a burst grows with b: 0.05 at block 0, 0.32 at block 90 and about 0.95 at block
        // 299.
        const auto gain = (b / 30) % 3 == 0 ? 0.05f + 0.9f * (float) b / 300.0f : 0.001f;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                block.setSample (ch, i, gain * (random.nextFloat() * 2.0f - 1.0f));

        follower.processBlock (block, midi);
    }

    // This has to come before the snapshot, since painting empties the histories.
    EXPECT_GT (follower.levelHistory.getNumReady() + follower.envelopeHistory.getNumReady(), 0);

    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
    saveArtifact (shot, "EnvFollowerUI");
    EXPECT_FALSE (isBlank (shot));
    follower.releaseResources();
}
