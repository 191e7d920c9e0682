/*
 * Checks the modulation effects' panels on live processors: fixed layouts, pads that move
 * parameters, the chorus's coloured sweep bars, and the panel type each effect creates. A
 * synthetic press on a pad must change the parameter and, in the flanger, vibrato and chorus,
 * arrive at the LFO behind it; the tests read both back as proportions from 0 to 1. Processors are
 * declared before their panels, so the panels that refer to them are destroyed first. The chorus
 * bars depend on an order of calls: set the playhead, prepare, process blocks, then paint.
 */
#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "effects/chorus/ChorusProcessor.h"
#include "effects/flanger/FlangerProcessor.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "effects/tolvex/TolvexProcessor.h"
#include "effects/tremolo/TremoloProcessor.h"
#include "effects/vibrato/VibratoProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/oscillators/ModulationTestRig.h"
#include "ui/effects/editors/BitCrusherUI.h"
#include "ui/effects/editors/ChorusUI.h"
#include "ui/effects/editors/FlangerUI.h"
#include "ui/effects/editors/RingModUI.h"
#include "ui/effects/editors/TolvexUI.h"
#include "ui/effects/editors/TremoloUI.h"
#include "ui/effects/editors/VibratoUI.h"

namespace
{
    using R = juce::Rectangle<int>;

    // Adds nothing to the style sheet fixture but a name of its own, which TEST_F uses for the
    // suite.
    class ModulationPanelsTest  : public InstalledStyleSheet {};

    /** The chorus at 48 kHz, its sweep read back from what the blocks leave. */
    class ChorusMarkersTest  : public ModulationTestRig {};

    /** Presses the graph's pad at its top-left pixel and lets go. */
    void pressTopLeft (juce::Component& pad)
    {
        // The left edge is the least of x and the top the most of y, so this press sends the x
        // parameter to 0 and the y parameter to 1.
        const juce::Point<float> corner (0.0f, 0.0f);
        pad.mouseDown (mouseEventOn (pad, corner, corner));
        pad.mouseUp (mouseEventOn (pad, corner, corner));
    }

    /** Counts the gestures a parameter begins. */
    struct GestureCount  : public juce::AudioProcessorParameter::Listener
    {
        // Registers itself for its own lifetime, so the parameter must outlive it. In the test
        // below the counters are declared after the processor and therefore go first.
        explicit GestureCount (juce::AudioProcessorParameter& p) : parameter (p)   { parameter.addListener (this); }
        ~GestureCount() override                                                     { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override {}
        // The callback comes at the start and at the end of a gesture; starting is true at the
        // start, so the ends add 0.
        void parameterGestureChanged (int, bool starting) override                   { begun += starting ? 1 : 0; }

        juce::AudioProcessorParameter& parameter;
        int begun = 0;
    };

    juce::Image shotOf (juce::Component& panel, const juce::String& name)
    {
        // A snapshot paints the component directly, so the panel needs no window.
        const auto shot = panel.createComponentSnapshot (panel.getLocalBounds());
        saveArtifact (shot, name);
        return shot;
    }
}

TEST_F (ModulationPanelsTest, FlangerAndVibratoPadsSitBetweenTheirSliders)
{
    FlangerProcessor flanger;
    FlangerUI panel (flanger);

    ASSERT_EQ (panel.getNumSliders(), 6);
    EXPECT_EQ (panel.getBounds(), R (0, 0, 400, 250));
    // Across, 20 + 175, a gap of 10, then 20 + 175 make the 400 pixels. Down, 20, a gap of 5, then
    // 205 + 20 make the 250.
    EXPECT_EQ (panel.getSlider (4)->getBounds(), R (20, 0, 175, 20));
    EXPECT_EQ (panel.getSlider (0)->getBounds(), R (225, 0, 175, 20));
    EXPECT_EQ (panel.getSlider (1)->getBounds(), R (0, 25, 20, 205));
    EXPECT_EQ (panel.getWaveGraph().getBounds(), R (20, 25, 175, 205));
    EXPECT_EQ (panel.getSlider (3)->getBounds(), R (20, 230, 175, 20));
    EXPECT_EQ (panel.getSlider (5)->getBounds(), R (205, 25, 20, 205));
    EXPECT_EQ (panel.getGoniometer().getBounds(), R (225, 25, 175, 205));
    EXPECT_EQ (panel.getSlider (2)->getBounds(), R (225, 230, 175, 20));
    EXPECT_EQ (panel.getTooltip(), "Flanger\nA flanger creates a subtle audio doubling effect.  "
                                   "We use stereo spreading and feedback to heighten the effect.");

    for (int i = 0; i < 6; ++i)
        EXPECT_NE (panel.getSlider (i)->getNameLabel(), nullptr) << i;

    VibratoProcessor vibrato;
    VibratoUI small (vibrato);
    EXPECT_EQ (small.getBounds(), R (0, 0, 250, 150));
    // The same scheme as the flanger at a smaller size: 20 + 100 + 10 + 20 + 100 = 250 across and
    // 20 + 5 + 105 + 20 = 150 down.
    EXPECT_EQ (small.getWaveGraph().getBounds(), R (20, 25, 100, 105));
    EXPECT_EQ (small.getSlider (5)->getBounds(), R (130, 25, 20, 105));
    EXPECT_EQ (small.getGoniometer().getBounds(), R (150, 25, 100, 105));
    // The trail image already has the goniometer's size before any paint.
    EXPECT_EQ (small.getGoniometer().getTrailImage().getBounds(), R (0, 0, 100, 105));
    // A cross cast: it gives null unless the panel's class also derives from TooltipClient, so
    // this panel has no tooltip, while the flanger's has one.
    EXPECT_EQ (dynamic_cast<juce::TooltipClient*> (&small), nullptr);
}

TEST_F (ModulationPanelsTest, TheWavePadMovesTheRateAndAmountAndTheGoniometerFeedbackAndSpread)
{
    FlangerProcessor flanger;
    FlangerUI panel (flanger);
    auto& freq = *flanger.ObjectWithParamArray::getParameter (FlangerProcessor::freqIndex);
    auto& depth = *flanger.ObjectWithParamArray::getParameter (FlangerProcessor::depthIndex);
    // Attached after the panel is built and before the press, so the counts cover the press alone.
    GestureCount freqGestures (freq), depthGestures (depth);

    pressTopLeft (panel.getWaveGraph());
    EXPECT_FLOAT_EQ (freq.getProportion(), 0.0f);
    EXPECT_FLOAT_EQ (depth.getProportion(), 1.0f);
    // The press has to travel on from the flanger's own parameters to its LFO, where depth becomes
    // the amplitude, with the proportions unchanged.
    EXPECT_FLOAT_EQ (flanger.lfoEffect.getEffectParameter (WaveGenProcessor::freqIndex).getProportion(), 0.0f);
    EXPECT_FLOAT_EQ (flanger.lfoEffect.getEffectParameter (WaveGenProcessor::ampIndex).getProportion(), 1.0f);
    // One press opens one gesture per parameter, however many value changes it causes, so a host
    // sees a single edit.
    EXPECT_EQ (freqGestures.begun, 1);
    EXPECT_EQ (depthGestures.begun, 1);

    auto& gonio = panel.getGoniometer();
    // The top-right corner is the maximum of both axes, so feedback and spread must both reach 1.
    const juce::Point<float> topRight ((float) gonio.getWidth(), 0.0f);
    gonio.mouseDown (mouseEventOn (gonio, topRight, topRight));
    gonio.mouseUp (mouseEventOn (gonio, topRight, topRight));

    EXPECT_FLOAT_EQ (flanger.ObjectWithParamArray::getParameter (FlangerProcessor::feedbackIndex)->getProportion(), 1.0f);
    EXPECT_FLOAT_EQ (flanger.ObjectWithParamArray::getParameter (FlangerProcessor::spreadIndex)->getProportion(), 1.0f);

    VibratoProcessor vibrato;
    VibratoUI small (vibrato);
    pressTopLeft (small.getWaveGraph());
    // Here the LFO itself is read, not the vibrato's own parameters.
    EXPECT_FLOAT_EQ (vibrato.lfoEffect.getEffectParameter (WaveGenProcessor::freqIndex).getProportion(), 0.0f);
    EXPECT_FLOAT_EQ (vibrato.lfoEffect.getEffectParameter (WaveGenProcessor::ampIndex).getProportion(), 1.0f);
}

TEST_F (ModulationPanelsTest, TremoloFramesItsGraphAndItsPadMovesTheTremolosOwnFreqAndDepth)
{
    TremoloProcessor tremolo;
    TremoloUI panel (tremolo);
    using P = TremoloProcessor::ParameterIndex;

    EXPECT_EQ (panel.getBounds(), R (0, 0, 250, 150));
    EXPECT_EQ (panel.getSlider (3)->getBounds(), R (20, 0, 100, 20));
    EXPECT_EQ (panel.getSlider (0)->getBounds(), R (150, 0, 100, 20));
    EXPECT_EQ (panel.getSlider (1)->getBounds(), R (0, 25, 20, 105));
    // One wide graph with no goniometer beside it: it runs from 20 to 245, five pixels short of
    // the panel's width.
    EXPECT_EQ (panel.getWaveGraph().getBounds(), R (20, 25, 225, 105));
    EXPECT_EQ (panel.getSlider (2)->getBounds(), R (20, 130, 225, 20));
    EXPECT_TRUE (panel.getTooltip().startsWith ("Tremolo\n"));

    pressTopLeft (panel.getWaveGraph());
    // The tremolo holds frequency and depth itself, so they are read from it and not from an inner
    // LFO.
    EXPECT_FLOAT_EQ (tremolo.getEffectParameter (P::freqIndex).getProportion(), 0.0f);
    EXPECT_FLOAT_EQ (tremolo.getEffectParameter (P::depthIndex).getProportion(), 1.0f);
}

TEST_F (ModulationPanelsTest, ChorusRowOfFourUnderTheGraphAndStereoNeverPlaced)
{
    ChorusProcessor chorus;
    ChorusUI panel (chorus);

    EXPECT_EQ (panel.getWaveGraph().getBounds(), R (0, 0, 250, 75));
    ASSERT_EQ (panel.getNumSliders(), 5);

    for (int k = 0; k < 4; ++k)
    {
        // The width is 250 / 4 cut to 62, so the fourth slider starts at 186 and ends at 248. The
        // row begins at 71, four pixels above the graph's lower edge at 75.
        EXPECT_EQ (panel.getSlider (k)->getBounds(), R (62 * k, 71, 62, 71)) << k;
        EXPECT_NE (panel.getSlider (k)->getNameLabel(), nullptr);
    }

    // The fifth slider exists but gets an empty rectangle.
    EXPECT_TRUE (panel.getSlider (4)->getBounds().isEmpty());
    EXPECT_EQ (dynamic_cast<juce::TooltipClient*> (&panel), nullptr);

    pressTopLeft (panel.getWaveGraph());
    EXPECT_FLOAT_EQ (chorus.getLfo().getEffectParameter (WaveGenProcessor::freqIndex).getProportion(), 0.0f);
    EXPECT_FLOAT_EQ (chorus.getLfo().getEffectParameter (WaveGenProcessor::ampIndex).getProportion(), 1.0f);
}

TEST_F (ChorusMarkersTest, ChorusMarkersStandWhereTheSweepLeftIt)
{
    ChorusProcessor chorus;
    chorus.setPlayHead (&hostPlayHead);
    ChorusUI panel (chorus);

    const auto barsOf = [&panel]
    {
        // The image starts fully transparent and paintOverChildren is called on its own, so
        // whatever has some alpha belongs to the bars and not to the graph or sliders beneath.
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (image);
        panel.paintOverChildren (g);
        return image;
    };

    // Before any preparation there is no ring, so no bars.
    EXPECT_TRUE (isBlank (barsOf()));

    // Prepared, the sweep stands at a delay of 0: the red bar lies on the white one.
    chorus.prepareToPlay (sampleRate, blockSize);
    {
        const auto image = barsOf();
        // The centre is 250 / 2 = 125. A bar is one pixel wide and covers rows 0 to 39, so column
        // 124 and row 40 stay clear.
        EXPECT_EQ (image.getPixelAt (125, 0).getARGB(), 0xffff0000u);
        EXPECT_EQ (image.getPixelAt (125, 39).getARGB(), 0xffff0000u);
        EXPECT_EQ (image.getPixelAt (125, 40).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (124, 0).getAlpha(), 0);
    }

    // After a few blocks the bars move to 20 × W / L of the offsets.
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < 20; ++i)
    {
        // processBlock writes its output into the same buffer, so it is cleared before each pass.
        // The sweep moves on even with silent input.
        block.clear();
        chorus.processBlock (block, midi);
    }

    const auto d = chorus.getShownDelay(), m = chorus.getShownModulation();
    const auto length = chorus.getShownRingLength();
    // One second at 48 kHz. It is asserted before the length is used as a divisor below.
    ASSERT_EQ (length, 48000);
    ASSERT_GT (d, 0.0);

    const auto image = barsOf();
    // One sample of delay is 20 × 250 / 48000, about 0.104 pixels, so a delay of 480 samples puts
    // the bar at 125 + 50 = 175. Truncation goes towards the centre on both sides.
    const auto redX = 125 + (int) std::trunc (20.0 * (250.0 / length) * d);
    const auto greenX = 125 + (int) std::trunc (20.0 * (250.0 / length) * m);
    EXPECT_EQ (image.getPixelAt (redX, 20).getARGB(), 0xffff0000u);

    // Bars may share a column. Red is painted last and is therefore checked without a condition,
    // while green is checked when red doesn't cover it.
    if (greenX != redX)
        EXPECT_EQ (image.getPixelAt (greenX, 20).getARGB(), 0xff9acd32u);

    // The white centre bar lies under the other two, so it can be seen when neither stands at 125.
    if (greenX != 125 && redX != 125)
        EXPECT_EQ (image.getPixelAt (125, 20).getARGB(), 0xffffffffu);

    // Unusable offsets or rings give no bar.
    EXPECT_FALSE (ChorusUI::markerX (250, std::numeric_limits<double>::quiet_NaN(), 100));
    // An empty result means no bar. A ring of length 0 would otherwise be a division by zero, and
    // 1.0e300 gives a position that no int can hold.
    EXPECT_FALSE (ChorusUI::markerX (250, 10.0, 0));
    EXPECT_FALSE (ChorusUI::markerX (250, 1.0e300, 100));
    EXPECT_EQ (ChorusUI::markerX (250, 0.0, 100), 125);
}

TEST_F (ModulationPanelsTest, PanelsOfAFewPixelsAndScreenshotsAtTheirSizes)
{
    FlangerProcessor flanger;
    VibratoProcessor vibrato;
    TremoloProcessor tremolo;
    ChorusProcessor chorus;
    // The chorus needs a ring before it shows its bars, so it is prepared to have them in its
    // screenshot.
    chorus.prepareToPlay (48000.0, 512);

    FlangerUI flangerPanel (flanger);
    VibratoUI vibratoPanel (vibrato);
    TremoloUI tremoloPanel (tremolo);
    ChorusUI chorusPanel (chorus);

    const std::pair<juce::Component*, const char*> panels[] = {
        { &flangerPanel, "FlangerUI" }, { &vibratoPanel, "VibratoUI" },
        { &tremoloPanel, "TremoloUI" }, { &chorusPanel, "ChorusUI" } };

    for (auto [panel, name] : panels)
    {
        EXPECT_FALSE (isBlank (shotOf (*panel, name))) << name;

        // The bounds are kept and put back, since the panel is squeezed to 3 × 2, less than one
        // slider's width. At that size the paint just has to return.
        const auto size = panel->getBounds();
        panel->setSize (3, 2);
        panel->createComponentSnapshot (panel->getLocalBounds());
        panel->setBounds (size);
    }
}

TEST_F (ModulationPanelsTest, EachEffectsPanelIsItsModulationEditor)
{
    // createPanel hands over a raw pointer that the unique_ptr owns. Used as a temporary, it lives
    // to the end of the full expression, long enough for the cast, and the panel is deleted before
    // the next one is made.
    const auto panelOf = [] (InternalEffect& effect) { return std::unique_ptr<juce::Component> (effect.createPanel()); };

    FlangerProcessor flanger;
    VibratoProcessor vibrato;
    TremoloProcessor tremolo;
    ChorusProcessor chorus;
    RingModProcessor ringMod;
    BitCrusherProcessor crusher;
    TolvexProcessor tolvex;

    EXPECT_NE (dynamic_cast<FlangerUI*> (panelOf (flanger).get()), nullptr);
    EXPECT_NE (dynamic_cast<VibratoUI*> (panelOf (vibrato).get()), nullptr);
    EXPECT_NE (dynamic_cast<TremoloUI*> (panelOf (tremolo).get()), nullptr);
    EXPECT_NE (dynamic_cast<ChorusUI*> (panelOf (chorus).get()), nullptr);
    EXPECT_NE (dynamic_cast<RingModUI*> (panelOf (ringMod).get()), nullptr);
    EXPECT_NE (dynamic_cast<BitCrusherUI*> (panelOf (crusher).get()), nullptr);
    EXPECT_NE (dynamic_cast<TolvexUI*> (panelOf (tolvex).get()), nullptr);
}
