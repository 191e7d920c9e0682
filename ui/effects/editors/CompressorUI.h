#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/effects/graphs/BrickWallChart.h"
#include "ui/effects/graphs/DynamicsCurveGraph.h"
#include "ui/effects/graphs/HistoryGraph.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_Slider.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class CompressorProcessor;

/**
    The compressor's panel (600 × 500): a knob or fader per parameter, the gain history as a
    translucent backdrop with the main knobs over it, input and output meters that double as
    the pre- and post-gain faders, the transfer-curve pad, the detector filter's chart, the
    mode, routing, stereo, shaper and audition buttons, a lamp for the output shapers and three
    level read-outs in dB.

    Below 300 pixels either way it shows only the meters, four knobs and the history (and never
    grows wider than 2.5 times its height); below 150 × 100 it leaves its children where they
    are. The buttons write the processor's mode and routing words and parameters; every change
    message of the processor brings the controls in step again (`updateControls`).
*/
class CompressorUI  : public ColorShiftingComponent,
                      public juce::ChangeListener
{
public:
    /** A small round lamp whose brightness is a level the audio thread writes (0 … 1). */
    class ShaperLED  : public juce::Component,
                       private juce::Timer
    {
    public:
        explicit ShaperLED (const std::atomic<float>& levelToShow);
        ~ShaperLED() override;

        void paint (juce::Graphics& g) override;

        /** The lamp's colour at a level (clamped to 0 … 1, 0 when not a number). */
        juce::Colour colourAt (float level) const;

    private:
        void timerCallback() override                   { repaint(); }

        const std::atomic<float>& level;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShaperLED)
    };

    /** Two linear levels in dB with one decimal, between the label's name and "dB". */
    class RMSLabel  : public juce::Component,
                      private juce::Timer
    {
    public:
        RMSLabel (const juce::String& name, AudioLevelIndicator::LevelReader left, AudioLevelIndicator::LevelReader right);
        ~RMSLabel() override;

        void paint (juce::Graphics& g) override;

        /** A linear level as the label writes it: dB with one decimal, "-100.0" at or below
            -100 dB, for 0 and for anything that is not a finite positive number.
        */
        static juce::String formatLevel (float linear);

    private:
        void timerCallback() override                   { repaint(); }

        AudioLevelIndicator::LevelReader leftLevel, rightLevel;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RMSLabel)
    };

    /** The text buttons by position. */
    enum ModeButtonIndex
    {
        softButton = 0, tradButton, tapeButton,
        compressButton, expandButton, upButton, downButton,
        midByMidButton, midBySideButton, sideByMidButton, sideBySideButton,
        stereoModeButton,
        numModeButtons
    };

    explicit CompressorUI (CompressorProcessor& processorToEdit);
    ~CompressorUI() override;

    /** Brings the buttons, the routing rows and the enabled controls in step with the processor. */
    void updateControls();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { updateControls(); }

    VL_Slider& getSlider (int index) const              { return *sliders[(size_t) index]; }
    int getNumSliders() const noexcept                  { return (int) sliders.size(); }
    juce::TextButton& getModeButton (int index)         { return modeButtons[(size_t) index]; }
    HistoryGraph& getHistoryGraph() noexcept            { return historyGraph; }
    DynamicsCurveGraph& getDynamicsGraph() noexcept     { return *dynamicsGraph; }
    BrickWallChart& getChart() noexcept                 { return *chart; }
    AudioLevelIndicator& getInputMeter() noexcept       { return inputMeter; }
    AudioLevelIndicator& getOutputMeter() noexcept      { return outputMeter; }
    juce::ComboBox& getSidechainSelector() noexcept     { return sidechainSelector; }
    juce::TextButton& getAuditionButton() noexcept      { return auditionButton; }
    ShaperLED& getShaperLed() noexcept                  { return shaperLed; }
    RMSLabel& getReadout (int index) noexcept           { return rmsLabels[(size_t) index]; }
    VL_Button& getAutoReleaseButton() noexcept          { return autoReleaseButton; }
    VL_Button& getFeedbackButton() noexcept             { return feedbackButton; }
    VL_Button& getPeakButton() noexcept                 { return peakButton; }
    VL_Button& getDetectorFilterButton() noexcept       { return detectorFilterButton; }
    VL_Button& getAutoMakeupButton() noexcept           { return autoMakeupButton; }
    VL_Slider& getRatioSlider() noexcept                { return ratioSlider; }
    VL_Slider& getThresholdSlider() noexcept            { return thresholdSlider; }

    /** Whether the layout of that size shows the section captions. */
    static bool showsCaptions (int width, int height) noexcept;

private:
    // Construction and the controls' actions (CompressorUI.cpp).
    MidiParam& parameter (int index) const;
    void addSliders();
    void setUpModeButtons();
    void setUpRoutingButtons();
    void setUpStereoControls();
    void setUpOptionButtons();
    void setUpShaperButtons();
    void setMode (int mode);
    void setRouting (std::atomic<int>& routing, int button, int routeWhenOn);

    // Layout and captions (CompressorUILayout.cpp).
    void layoutCompact (int w, int h);
    void layoutFull (int w, int h);
    void layoutKnobRow();
    void layoutLeftColumn (int w, int h);
    void layoutGraphs (int w, int h);

    CompressorProcessor& processor;
    std::vector<std::unique_ptr<VL_Slider>> sliders;
    std::unique_ptr<DynamicsCurveGraph> dynamicsGraph;
    HistoryGraph historyGraph;
    AudioLevelIndicator inputMeter, outputMeter;
    VL_Button autoReleaseButton, feedbackButton, peakButton, detectorFilterButton, autoMakeupButton;
    std::array<juce::TextButton, numModeButtons> modeButtons;
    ShaperLED shaperLed;
    std::array<RMSLabel, 3> rmsLabels;
    juce::TextButton auditionButton { "audition" };
    VL_Slider ratioSlider, thresholdSlider;
    juce::ComboBox sidechainSelector;
    std::unique_ptr<BrickWallChart> chart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorUI)
};
