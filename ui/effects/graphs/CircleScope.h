#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "ui/effects/graphs/CircleScopeDrift.h"

#include <memory>
#include <vector>

class MidiParam;
class RingModProcessor;

/**
    The ring modulator's polar scope: each output sample is a point at its value's distance
    from the centre, the angle advancing a little from point to point, so a steady signal draws
    rings and spirals. The trace is stroked into a persistent 600 × 600 image that every paint
    fades, turns and zooms a little, leaving a swirling afterglow; the trace colour, its
    saturation and the afterglow's settings drift at random (on the first beat of each bar
    while the song plays, on every paint while it is stopped).

    With both parameters bound the scope is an X-Y pad: a press or drag sets them, a dot shows
    them, and they steer the colour drift (0.5 each while either is unbound).

    Each 40-ms paint drains the processor's scope queue; fewer than 10 waiting samples draw
    nothing, a trace on one line only the frame. The processor must outlive the scope.
*/
class CircleScope  : public ColorShiftingComponent,
                     public juce::Timer
{
public:
    explicit CircleScope (RingModProcessor& processorToShow,
                          CircleScopeDrift::RandomSource randomSource = systemRandom);
    ~CircleScope() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override                           { repaint(); }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isPad() const noexcept                             { return xParam != nullptr && yParam != nullptr; }
    const juce::Image& getTrailImage() const noexcept       { return trailImage; }
    const CircleScopeDrift& getDrift() const noexcept       { return drift; }
    CircleScopeDrift& getDrift() noexcept                   { return drift; }
    juce::Colour getTraceColour() const noexcept            { return traceColour; }

    static float systemRandom()                             { return juce::Random::getSystemRandom().nextFloat(); }

    static constexpr int trailSize = 600;
    static constexpr int tickIntervalMs = 40;
    static constexpr int minimumBatch = 10;

    /** A trace narrower or lower than this (in trail pixels) draws nothing: float rounding of
        the feedback about the centre, not a signal. */
    static constexpr float silentTraceExtent = 0.01f;
    static constexpr int sampleRoom = 512;

    MidiParam* xParam = nullptr;
    MidiParam* yParam = nullptr;

private:
    bool driftsNow() const;
    juce::Point<float> padPoint() const noexcept;
    void driftColour (float x);
    juce::Path plotTrace (int n, juce::Point<float>& previousLast);
    void feedBack();
    void strokeTrace (const juce::Path& trace, juce::Point<float> previousLast);

    juce::Image trailImage;
    std::unique_ptr<juce::Graphics> trailGraphics;
    float traceAngle = 0.0f;
    juce::SharedResourcePointer<MySharedData> sharedData;
    RingModProcessor& processor;
    juce::Point<float> lastPoint;
    juce::Colour traceColour { juce::Colours::darkblue };
    std::vector<float> samples;
    juce::AffineTransform feedbackTransform;
    CircleScopeDrift drift;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleScope)
};
