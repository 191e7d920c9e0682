#pragma once

#include "ui/deck/FreqBarDisplay.h"
#include "ui/widgets/ShownState.h"
#include "ui/widgets/ViewTimer.h"

class QL_Varazoviva_AP;

/**
    The output curve display: the curve by which the processor turns the first deck's speed into
    its MIDI output value ("Range", "Skew", symmetric), a dot at the current speed and a speed strip
    along the top. It only shows what the editor's sliders set and takes no mouse input.
*/
class RangeSelector  : public juce::Component,
                       public ViewTimer
{
public:
    /** The processor must outlive the display; none shows an empty strip. */
    explicit RangeSelector (QL_Varazoviva_AP* processor);
    ~RangeSelector() override;

    /** Repaints when the curve's settings or the speed changed. */
    void timerCallback() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    FreqBarDisplay& getSpeedStrip() noexcept            { return speedStrip; }

    /** The output value, 0 .. 1, for a proportion u of the curve's width. */
    static float curveValue (float u, float skew, bool symmetric) noexcept;

    /** Fills the component with colour 10034, strokes the path scaled onto the inner box with a
        contrasting radial gradient and adds the axis guide; nothing under 20 px wide.
    */
    static void drawCurvePanel (juce::Graphics& g, juce::Component& component, juce::Path path);

    /** A translucent highlight band along the top and left edges. */
    static void drawAxisGuide (juce::Graphics& g, juce::Component& component);

    static constexpr int stripRepaintMs = 66, curveRepaintMs = 50;

private:
    ShownState<float, float, bool, float> shownCurve;
    QL_Varazoviva_AP* const processor;
    FreqBarDisplay speedStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeSelector)
};
