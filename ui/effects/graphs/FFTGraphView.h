#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class FFTProcessor;

/**
    The live spectrum of the filter and equaliser panels: the analyser's mel bands from 20 Hz to
    20 kHz as a curve tinted through the hue circle from left to right, over a trail of earlier
    curves that fade, drift up and to the right, and turn grey while no audio arrives.

    The trail lives in an image of its own: each frame multiplies its alpha by the fade, draws
    the newest curve into it (as opaque as the recent activity), moves it and draws it stretched
    into the view, so history is never redrawn. The view is transparent, takes no clicks and no
    keyboard focus, so whatever lies under it (a chart, a pad) gets the mouse.

    Its 50-ms timer follows the analyser's capture time on the message thread and does nothing
    while the view is not showing. The analyser must outlive the view.
*/
class FFTGraphView  : public juce::Component,
                      public juce::Timer
{
public:
    explicit FFTGraphView (FFTProcessor& analyserToShow);
    ~FFTGraphView() override;

    /** The share of each pixel's alpha the trail keeps per frame; 0 keeps only the newest curve. */
    void setFade (float newFade) noexcept           { fade = newFade; }
    float getFade() const noexcept                  { return fade; }

    /** Follows the analyser's activity (see activityLevel) and repaints, while showing. */
    void timerCallback() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override              { resized(); }

    /** How many bands a view of that width asks for: more for wider views, up to 512. */
    static int bandsForWidth (int width) noexcept;

    float getActivityLevel() const noexcept         { return activityLevel; }
    bool isSignalActive() const noexcept            { return signalActive; }
    const juce::Image& getTrailImage() const noexcept { return trailImage; }

    static constexpr int tickIntervalMs = 50;

    /** The opacity of the newest curve runs 0 … maxActivityLevel: up 10 per tick while audio
        arrives (0.5 s to full), down 5 per tick once it stops (1 s to none).
    */
    static constexpr float maxActivityLevel = 100.0f;
    static constexpr float activityRise = 10.0f;
    static constexpr float activityFall = 5.0f;

    /** Audio counts as arriving while the last captured block is younger than this (ms). */
    static constexpr juce::uint32 activityWindowMs = 101;

private:
    void rebuildSpectrumPath();
    void ageTrail();
    void makeTraceGradient();

    FFTProcessor& analyser;
    juce::Image trailImage;
    std::unique_ptr<juce::Graphics> trailGraphics;
    juce::Path spectrumPath;
    std::vector<float> bands;
    bool signalActive = false;
    float activityLevel = 0.0f;
    juce::ColourGradient traceGradient;
    float fade = 0.85f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTGraphView)
};
