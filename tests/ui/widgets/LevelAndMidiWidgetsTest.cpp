/*
 * Renders the level meter, the MIDI activity indicator and the MIDI monitor into images and judges
 * them by probing pixels. The meters read their levels through lambdas that capture locals by
 * reference, so a test changes a variable and renders again. A render is also what moves a meter's
 * marker, which makes the number and order of renderOf calls part of the expected values. The
 * monitor tests feed a shared message log and then click or render. Each widget is also exercised
 * in a degenerate state, such as a missing source, zero size or an empty log.
 */
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/MidiLevelIndicator.h"
#include "ui/widgets/MidiMonitor.h"

#include "WidgetTestSupport.h"

namespace
{
    // Transparent and nearly black pixels both count as unlit, so an opaque dark background is not
    // mistaken for a bar.
    bool lit (juce::Colour c)   { return c.getAlpha() > 0 && c.getBrightness() > 0.05f; }

    /** The topmost row of the column x that the test holds for; -1 when none. */
    int topWhere (const juce::Image& image, int x, const std::function<bool (juce::Colour)>& test)
    {
        // Row 0 is the top of the image, so a smaller result means a taller bar.
        for (int y = 0; y < image.getHeight(); ++y)
            if (test (image.getPixelAt (x, y)))
                return y;
        return -1;
    }

    /** An internal plug-in whose MIDI output activity the test sets. */
    struct QuietPlugin  : public InternalPlugin
    {
        QuietPlugin() : InternalPlugin (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)) {}

        const juce::String getName() const override                         { return "Quiet"; }
        void prepareInternal (double, int) override                         {}
        void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        juce::Component* createPanel() override                             { return nullptr; }
    };
}

//==============================================================================
using LevelMeter = WidgetFixture;

TEST_F (LevelMeter, BarsFollowTheLevelAndMarkersFallBack)
{
    float left = 0.0f, right = 0.0f;
    AudioLevelIndicator meter ([&] { return left; }, [&] { return right; });
    meter.setBounds (0, 0, 20, 100);
    EXPECT_EQ (meter.getName(), "none");

    left = 2.0f;   // above +6 dB: the bar fills to the top
    auto image = renderOf (meter);
    EXPECT_LE (topWhere (image, 5, lit), 1);
    EXPECT_EQ (topWhere (image, 15, lit), -1) << "a silent right channel draws no bar";
    // The marker reads 1.0 although the source gives 2.0, so it stops at the top of the meter.
    EXPECT_FLOAT_EQ (meter.getMarkerLevel (0), 1.0f);

    // With the source silent, each render multiplies the marker by 0.9: 1.0, then 0.9, then 0.81.
    // An extra render here would shift every later figure.
    left = 0.0f;
    renderOf (meter);
    EXPECT_NEAR (meter.getMarkerLevel (0), 0.9f, 1.0e-6f);
    renderOf (meter);
    EXPECT_NEAR (meter.getMarkerLevel (0), 0.81f, 1.0e-6f);

    // Disabled: no bars, frozen markers; enabled again they move on.
    left = 1.0f;
    // The source is already back at 1.0, so a disabled meter that still read it would lift the
    // marker above 0.81.
    meter.setEnabled (false);
    image = renderOf (meter);
    EXPECT_NEAR (meter.getMarkerLevel (0), 0.81f, 1.0e-6f);
    // A result of -1 would fail too, so something in the column must still be lit, but below row
    // 10.
    EXPECT_GT (topWhere (image, 5, lit), 10);
    meter.setEnabled (true);
    renderOf (meter);
    EXPECT_GT (meter.getMarkerLevel (0), 0.9f);
}

TEST_F (LevelMeter, TheFaderTakesTheRangeAndHidesOnSmallMeters)
{
    float level = 0.0f;
    AudioLevelIndicator meter ([&] { return level; }, [&] { return level; });
    auto& gain = processor.add (std::make_unique<MidiParam> ("Gain", juce::NormalisableRange<float> (-100.0f, 24.0f)));

    // With false the meter keeps its own floor of -80 dB; with true it takes over the parameter's
    // range of -100 to 24.
    meter.attachSlider (&gain, false);
    EXPECT_EQ (meter.getMinDb(), -80.0f);
    meter.attachSlider (&gain, true);
    EXPECT_EQ (meter.getMinDb(), -100.0f);
    EXPECT_EQ (meter.getMaxDb(), 24.0f);
    // Attaching with true also moves the parameter's default to 0 dB, which on this linear range
    // is 100 / 124, about 0.806.
    EXPECT_FLOAT_EQ (gain.getDefaultValue(), gain.getNormalisableRange().convertTo0to1 (0.0f)) << "0 dB";
    ASSERT_NE (meter.getSlider(), nullptr);
    EXPECT_EQ (meter.getSlider()->sliderStyle, juce::Slider::LinearVertical);

    // Width, height, whether the fader is asked for, and whether it must then be visible. A width
    // of 10 or a height of 30 hides it even when asked for.
    const std::tuple<int, int, bool, bool> cases[]
    {
        { 20, 100, true, true }, { 10, 100, true, false }, { 20, 30, true, false }, { 20, 100, false, false },
    };

    for (const auto& [w, h, shown, visible] : cases)
    {
        meter.setSliderShown (shown);
        meter.setBounds (0, 0, w, h);
        EXPECT_EQ (meter.getSlider()->isVisible(), visible) << w << " x " << h;
        // The fader fills the meter even while it is hidden, so showing it again needs no new
        // layout.
        EXPECT_EQ (meter.getSlider()->getBounds(), meter.getLocalBounds());
    }

    // Neither source exists and the area is empty. There is nothing to compare: getting through
    // the render is the check.
    AudioLevelIndicator unread (nullptr, nullptr);
    unread.setBounds (0, 0, 0, 0);
    renderOf (unread);
}

// A meter made on a node shows the node's published output (or input) RMS as a reader meter at
// the same level would, and carries a fader on the node's "Volume".
TEST_F (LevelMeter, ANodeMeterShowsTheNodesPublishedLevels)
{
    AudioNode node;
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    // A constant 0.5 has an RMS of exactly 0.5, which is what the reference meter below is fed;
    // the cleared right channel gives 0.
    std::fill_n (block.getWritePointer (0), 256, 0.5f);
    node.measureOutput (block);

    float half = 0.5f, none = 0.0f;
    AudioLevelIndicator reference ([&] { return half; }, [&] { return none; });

    for (const auto showOutput : { true, false })
    {
        SCOPED_TRACE (showOutput);
        AudioLevelIndicator meter (node, "node meter", showOutput);
        EXPECT_EQ (meter.getName(), "node meter");
        ASSERT_NE (meter.getSlider(), nullptr);
        EXPECT_EQ (meter.getSlider()->getMidiParam(), node.volumeParam.get());
        EXPECT_EQ (meter.getMinDb(), -80.0f);
        EXPECT_EQ (meter.getMaxDb(), 6.0f);

        // Both meters get the same size and lose their faders, so that the bars alone decide the
        // comparison.
        for (auto* m : { &meter, &reference })
        {
            m->setSliderShown (false);
            m->setBounds (0, 0, 20, 100);
        }

        const auto image = renderOf (meter);
        const auto expected = renderOf (reference);
        // Just the output was measured, so the meter that shows the input has to stay dark.
        EXPECT_EQ (topWhere (image, 5, lit), showOutput ? topWhere (expected, 5, lit) : -1);
        // Guards the comparison above: had the reference drawn nothing, -1 would equal -1 and
        // prove nothing.
        EXPECT_GT (topWhere (expected, 5, lit), 5);
        EXPECT_EQ (topWhere (image, 15, lit), -1) << "a silent right channel draws no bar";
    }
}

//==============================================================================
class MonitorTest  : public WidgetFixture
{
protected:
    // Fixed black, white and red keep background, text and accent apart for rowIsAccented,
    // whatever the style sheet holds.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        monitor.setColour (StyleSheet::schemeDeepBackgroundId, juce::Colours::black);
        monitor.setColour (StyleSheet::schemeTextId, juce::Colours::white);
        monitor.setColour (StyleSheet::schemeAccentId, juce::Colours::red);
    }

    // Controller numbers run from 1 to count, so the number tells a message's age: the newest
    // carries count. Channels alternate, odd numbers on 2 and even ones on 1.
    void receive (int count)
    {
        for (int i = 1; i <= count; ++i)
            shared->recentMidiMessages.store (juce::MidiMessage::controllerEvent (1 + i % 2, i, 64));
    }

    /** Whether a row of the list draws in the accent colour. */
    bool rowIsAccented (const juce::Image& image, int row)
    {
        // Rows are 20 pixels high. The first two pixel rows and four columns at either side are
        // skipped, to stay clear of edges and neighbouring rows.
        for (int y = row * 20 + 2; y < row * 20 + 20; ++y)
            for (int x = 4; x < image.getWidth() - 4; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // White text fails on its high green, the black background on its low red.
                if (c.getRed() > 150 && c.getGreen() < 80)
                    return true;
            }
        return false;
    }

    // Declared before the monitor, so the shared log outlives it on destruction.
    juce::SharedResourcePointer<MySharedData> shared;
    MidiMonitor monitor;
};

TEST_F (MonitorTest, ListsTheNewestFirstAndMarksThePickedController)
{
    monitor.setBounds (0, 0, 300, 200);
    const auto before = renderOf (monitor);
    // At y = 45 the click lands in row 45 / 20 = 2, the third from the top.
    monitor.mouseDown (mouseEventOn (monitor, { 10, 45 }, { 10, 45 }));
    EXPECT_EQ (monitor.selectedMessage.getRawDataSize(), juce::MidiMessage().getRawDataSize()) << "an empty log picks nothing";

    receive (25);
    monitor.mouseDown (mouseEventOn (monitor, { 10, 45 }, { 10, 45 }));
    ASSERT_TRUE (monitor.selectedMessage.isController());
    // Row 0 holds controller 25, row 1 holds 24, row 2 holds 23.
    EXPECT_EQ (monitor.selectedMessage.getControllerNumber(), 23) << "the third newest of 25";

    const auto image = renderOf (monitor);
    EXPECT_FALSE (samePixels (image, before));
    EXPECT_TRUE (rowIsAccented (image, 2));
    EXPECT_FALSE (rowIsAccented (image, 1));
    EXPECT_FALSE (rowIsAccented (image, 3));

    // Notes match notes, on and off alike, by channel and number.
    const auto on = juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100);
    EXPECT_TRUE (MidiMonitor::matches (juce::MidiMessage::noteOff (3, 60), on));
    EXPECT_FALSE (MidiMonitor::matches (juce::MidiMessage::noteOff (4, 60), on));
    EXPECT_FALSE (MidiMonitor::matches (juce::MidiMessage::controllerEvent (3, 60, 1), on));
    // The same controller number on another channel is no match either.
    EXPECT_FALSE (MidiMonitor::matches (juce::MidiMessage::controllerEvent (1, 7, 1), juce::MidiMessage::controllerEvent (2, 7, 1)));
}

TEST_F (MonitorTest, ALowMonitorShowsOneCentredLine)
{
    // At 25 pixels high the monitor draws a single line instead of the list, and has something to
    // show even before a message arrives.
    monitor.setBounds (0, 0, 300, 25);
    const auto empty = renderOf (monitor);
    EXPECT_FALSE (isBlank (empty));

    receive (3);
    const auto oneLine = renderOf (monitor);
    EXPECT_FALSE (samePixels (empty, oneLine));

    // The text is centred: ink on both halves about the middle.
    const auto ink = [&] (int from, int to)
    {
        for (int x = from; x < to; ++x)
            for (int y = 4; y < 21; ++y)
                if (oneLine.getPixelAt (x, y).getBrightness() > 0.5f)
                    return true;
        return false;
    };
    // The middle of the 300 pixel width is 150. Ink on both sides of it, with columns 4 to 39
    // empty, rules out text aligned to the left.
    EXPECT_TRUE (ink (100, 150));
    EXPECT_TRUE (ink (150, 200));
    EXPECT_FALSE (ink (4, 40));
}

//==============================================================================
TEST_F (LevelMeter, MidiSegmentsLightFromTheBottom)
{
    QuietPlugin plugin;
    // Over ten segments 0.35 fills 3.5 of them: 0 to 2 fully, segment 3 by half, the rest not at
    // all.
    plugin.midiOutActivity = 0.35f;
    MidiLevelIndicator indicator (&plugin);
    indicator.setBounds (0, 0, 20, 200);
    EXPECT_EQ (MidiLevelIndicator::numSegments (20, 200), 10);
    // The count is not simply height over width: a ratio of 0.2 still gives 4 segments, and a zero
    // width gives 12 rather than a division by zero.
    EXPECT_EQ (MidiLevelIndicator::numSegments (100, 20), 4);
    EXPECT_EQ (MidiLevelIndicator::numSegments (0, 20), 12);

    const auto image = renderOf (indicator);

    // Segment i spans rows 200 - 20 (i + 1) .. +19; its centre shows its brightness.
    const std::pair<int, float> segments[] { { 0, 1.0f }, { 2, 1.0f }, { 3, 0.5f }, { 4, 0.0f }, { 9, 0.0f } };

    for (const auto& [i, brightness] : segments)
    {
        // For segment 3 this is row 200 - 60 - 10 = 130, the middle of rows 120 to 139.
        const auto c = image.getPixelAt (10, 200 - 20 * i - 10);
        EXPECT_NEAR (c.getBrightness(), brightness, 0.02f) << i;
        EXPECT_EQ (c.getAlpha(), 255) << i;
    }


    MidiLevelIndicator none (nullptr);
    none.setBounds (0, 0, 0, 0);
    renderOf (none);
}
