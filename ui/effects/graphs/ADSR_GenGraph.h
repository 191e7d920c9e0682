#pragma once

#include "base/style/ColorShiftingComponent.h"

class ADSR_Generator;

/**
    An envelope's curve ("Envelope"): attack, decay, sustain and release side by side, each
    bent by its slope, the running segment lit with a glowing dot travelling along it. A
    vertical drag over a segment bends it: down raises a slope, up raises the sustain level.

    The widths follow the stage times in ms, whatever unit the time parameters show: with the
    decay stage the three timed stages share 80 % of the width and the sustain takes 20 %;
    without it attack and release share the whole width. Times are not edited here.

    Message thread; the stage, level and times are atomics the audio thread writes. The
    envelope is not owned and must outlive the graph.
*/
class ADSR_GenGraph  : public ColorShiftingComponent,
                       public juce::ChangeListener,
                       public juce::Timer
{
public:
    explicit ADSR_GenGraph (ADSR_Generator& envelopeToShow);
    ~ADSR_GenGraph() override;

    /** The share of the width each segment takes, as of the last paint. */
    struct Widths
    {
        float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;
    };

    /** The shares the envelope's times give now; all 0 when the times add up to none. */
    Widths computeWidths() const noexcept;

    /** How far the running stage has come, 0..1; 0 in the sustain stage and when idle. */
    float stageProgress() const noexcept;

    /** The segment under the mouse since it last moved over a segment: 0 none, 1 attack,
        2 decay, 3 sustain, 4 release.
    */
    int getHoveredSegment() const noexcept                  { return hoveredSegment; }
    const Widths& getWidths() const noexcept                { return widths; }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    static constexpr int tickIntervalMs = 50;
    static constexpr int defaultWidth = 150, defaultHeight = 200;

private:
    struct Curve;
    Curve buildCurve() const;
    void drawCurve (juce::Graphics& g, const Curve& curve) const;
    void drawRunningSegment (juce::Graphics& g, const Curve& curve) const;
    void drawHoveredBand (juce::Graphics& g) const;

    ADSR_Generator& adsr;
    Widths widths;
    float pressedAttackSlope = 0.0f, pressedDecaySlope = 0.0f, pressedSustain = 0.0f, pressedReleaseSlope = 0.0f;
    int hoveredSegment = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSR_GenGraph)
};
