#pragma once

#include "base/style/ColorShiftingComponent.h"

#include <memory>

class CompressorProcessor;

/**
    A compressor's transfer curve, output level against input level from -60 dB to 0 dB, shaded
    on the side where the compressor acts, with a fading trail of the operating point and the
    left detector level as a bar hanging from the top. It is also a pad: up and down set
    "Threshold", left and right set "Ratio".

    The curve is the processor's own (`curvePath`), rebuilt on each 40-ms tick when the
    processor asks for it. The levels are single words the audio thread writes; the trail lives
    in an image of its own that a resize stretches.
*/
class DynamicsCurveGraph  : public ColorShiftingComponent,
                            public juce::Timer
{
public:
    explicit DynamicsCurveGraph (CompressorProcessor& processorToShow);
    ~DynamicsCurveGraph() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Rebuilds the curve when it is stale and repaints. */
    void timerCallback() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Where a level lies on the graph's scales: 0 at the floor of "Threshold", 1 at 0 dB, not
        clamped except to the four scales either side (0 for a level that is not finite).
    */
    float scalePosition (float level) const noexcept;

    const juce::Image& getTrailImage() const noexcept   { return trailImage; }

    static constexpr int tickIntervalMs = 40;

private:
    void shadeActingSide (juce::Graphics& g) const;
    void markOperatingPoint();
    void drawDetectorBar (juce::Graphics& g) const;
    void drawScaleLabels (juce::Graphics& g) const;

    CompressorProcessor& processor;
    juce::Image trailImage;
    std::unique_ptr<juce::Graphics> trailGraphics;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsCurveGraph)
};
