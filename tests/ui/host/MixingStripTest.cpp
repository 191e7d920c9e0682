/*
 * Checks the mixing strip of an audio node: which parameter each control is bound to, how the
 * strip arranges itself at two widths, and what remains when the node offers no solo or is
 * missing. The strip is built directly on a node, without a chain or plug-in, and the fixture
 * supplies the style sheet and snapshots.
 */
#include "RackFixture.h"

#include "ui/host/AudioNodeUI.h"

using MixingStrip = RackFixture;

TEST_F (MixingStrip, LaysOutItsMeterKnobAndButtonsAndComesBackToItsWidth)
{
    AudioNode node;
    node.soloEnabled = true;
    // Declared before the strip, as the node is, so that the strip is destroyed first and leaves
    // its parent while that still exists.
    juce::Component parent;
    AudioNodeUI strip (&node, "Turntable 1");
    parent.addAndMakeVisible (strip);

    EXPECT_EQ (strip.getName(), "Turntable 1");
    EXPECT_EQ (strip.getLabel().getText(), "Turntable 1");
    EXPECT_EQ (strip.getTooltip(), "Mixing Control\nThe typical mixing controls for an audio node, see the mixer for more");
    EXPECT_EQ (strip.getPanSlider().getMidiParam(), node.panParam.get());
    EXPECT_EQ (strip.getMuteButton().getMidiParam(), node.muteParam.get());
    EXPECT_EQ (strip.getSoloButton().getMidiParam(), node.soloParam.get());
    EXPECT_EQ (strip.getMeter().getSlider()->getMidiParam(), node.volumeParam.get());

    // The knob and buttons stack without gaps: the knob ends at 25 + 52 = 77, where mute starts,
    // and mute ends at 77 + 27 = 104, where solo starts.
    strip.setSize (100, 200);
    EXPECT_EQ (strip.getLabel().getBounds(), juce::Rectangle<int> (4, 4, 92, 17));
    EXPECT_EQ (strip.getMeter().getBounds(), juce::Rectangle<int> (5, 25, 40, 171));
    EXPECT_EQ (strip.getPanSlider().getBounds(), juce::Rectangle<int> (46, 25, 52, 52));
    EXPECT_EQ (strip.getMuteButton().getBounds(), juce::Rectangle<int> (58, 77, 27, 27));
    EXPECT_EQ (strip.getSoloButton().getBounds(), juce::Rectangle<int> (58, 104, 27, 27));
    EXPECT_TRUE (strip.getSoloButton().isVisible());
    saveArtifact (snapshotOf (strip), "mixing-strip");

    // The strip refuses the narrower width and returns to 100, yet keeps a different arrangement
    // from the one above: no label, and a meter across nearly the full width.
    strip.setSize (60, 200);
    EXPECT_EQ (strip.getWidth(), 100);
    EXPECT_EQ (strip.getMeter().getBounds(), juce::Rectangle<int> (2, 30, 96, 100));
    EXPECT_FALSE (strip.getLabel().isVisible());
}

TEST_F (MixingStrip, OffersNoSoloWhereTheNodeHasNoneAndItsFadeEnds)
{
    AudioNode node;
    AudioNodeUI strip (&node, "node");
    EXPECT_FALSE (strip.getSoloButton().isVisible());
    // The fade runs on a timer that is already going after construction and must stop by itself,
    // here within five seconds.
    EXPECT_TRUE (strip.isTimerRunning());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! strip.isTimerRunning(); }, 5000));

    // Without a node the strip still builds, with inert controls.
    AudioNodeUI empty (nullptr, "none");
    empty.setSize (100, 200);
    EXPECT_FALSE (empty.getSoloButton().isVisible());
}
