#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/widgets/VL_Slider.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

class StutterProcessor;

/**
    The Stutter's panel (700 × 250): the recorded measure across the upper half, which doubles
    as the pad that plays the effect, the "Gate" and "Dynamics" switches and a row of six knobs
    ("Size", "Window", "Freq", "Move", "Position", "Fade") below it.

    The switches start off and are not read back from the processor.
*/
class StutterUI  : public ColorShiftingComponent
{
public:
    /**
        The recorded measure as a waveform rising from and hanging below the centre line, built
        up half a measure at a time into a persistent image as each half lands in the
        processor's snapshot; over it the current grain, its play line and two rows of ticks
        (the grain window and the grain length).

        A press switches the effect on (with "Live" on only while held) and sets "Position"
        across and "Size" up, one gesture each; a drag goes on setting both.
    */
    class MeasureViewer  : public ColorShiftingComponent,
                           public juce::Timer,
                           public juce::ChangeListener
    {
    public:
        explicit MeasureViewer (StutterProcessor& processorToShow);
        ~MeasureViewer() override;

        /** Draws the halves that landed since the last tick; repaints only then. */
        void timerCallback() override;
        void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }

        void paint (juce::Graphics& g) override;
        void resized() override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;

        const juce::Image& getWaveImage() const noexcept    { return waveImage; }
        int getDrawnIndex() const noexcept                  { return drawnIndex; }

        /** The grain's shade at the enabled switch's state. */
        static juce::Colour grainColour (bool effectOn);

        static constexpr int tickIntervalMs = 50;
        static constexpr int initialImageWidth = 300, initialImageHeight = 50;

    private:
        MidiParam* parameterOrNull (int index) const;
        void drawHalf (int half);
        void readColumnLevels (const juce::AudioBuffer<float>& measure, int first, int last, int samplesPerColumn);
        void paintGrain (juce::Graphics& g, int w, int h, int n);
        void paintTicks (juce::Graphics& g, int w, int n);

        StutterProcessor& processor;
        int drawnIndex = 0;
        juce::Image waveImage;
        juce::Point<float> lastPoint;
        MidiParam* positionParam;
        MidiParam* lengthParam;
        MidiParam* enabledParam;
        std::array<int, 2> seenLandings {};
        std::vector<float> columnLevels;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureViewer)
    };

    explicit StutterUI (StutterProcessor& processorToEdit);
    ~StutterUI() override;

    void resized() override;

    MeasureViewer& getMeasureViewer() noexcept              { return measureViewer; }
    juce::TextButton& getGateButton() noexcept              { return gateButton; }
    juce::TextButton& getDynamicsButton() noexcept          { return dynamicsButton; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 700, defaultHeight = 250;

private:
    MeasureViewer measureViewer;
    juce::TextButton gateButton { "Gate" }, dynamicsButton { "Dynamics" };
    StutterProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StutterUI)
};
