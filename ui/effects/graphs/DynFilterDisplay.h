#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DynFilterProcessor;
class FFTGraphView;
class MidiParam;

/**
    The dynamic filter's pad: its live spectrum with the magnitude response of the design in use
    over it, scaled so that the largest magnitude reaches the top, a dark green unity line, a
    frame and a ring where the two axis parameters stand. A press or drag sets `xParam` from
    the horizontal position and `yParam` from the vertical one (up from the bottom edge), held
    at the ends past the edges; the press opens a host gesture on each, the release closes them.

    The 50-ms timer samples the response at one point per column over three decades (0.0005 to
    0.5 of the sample rate, log-spaced), each query under the processor's `designLock` for that
    query alone. A response that is not a number anywhere shows no curve.

    Message thread. The processor and the parameters are not owned and must outlive the display;
    without both axis parameters it draws no ring and the mouse sets nothing.
*/
class DynFilterDisplay  : public juce::Component,
                          public juce::Timer
{
public:
    explicit DynFilterDisplay (DynFilterProcessor& processorToShow);
    ~DynFilterDisplay() override;

    /** Rebuilds the response and repaints. */
    void timerCallback() override;

    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The response as (position 0 … 1 along the frequency axis, magnitude). */
    const juce::Path& getResponsePath() const noexcept      { return responsePath; }

    /** The vertical scale of the curve: 1 over the magnitudes' span, or 50 below a span of 0.02. */
    float getYScale() const noexcept                        { return yScale; }

    /** Where a point of the response path is drawn. */
    juce::AffineTransform responseTransform() const noexcept;

    juce::Component* getSpectrumView() const noexcept;

    static constexpr int tickIntervalMs = 50;

    MidiParam* xParam = nullptr;
    MidiParam* yParam = nullptr;

private:
    void rebuildResponsePath();
    bool addResponsePoints (int numPoints);
    void setFromMouse (const juce::MouseEvent& e, bool opensGesture);

    DynFilterProcessor& processor;
    float yScale = 1.0f;
    juce::Path responsePath;
    std::unique_ptr<FFTGraphView> spectrumView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynFilterDisplay)
};
