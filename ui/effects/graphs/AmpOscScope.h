#pragma once

#include "base/style/ColorShiftingComponent.h"

#include <memory>
#include <vector>

class SampleFifo;

/**
    The overdrive's oscilloscope: the last 300 samples of a scope queue in a ring, written from a
    moving position and always drawn from index 0 to the end, so new data sweeps across from
    left to right. Each trace is stroked into a persistent image that fades and drifts a few
    pixels every frame; the afterglow's colour and persistence follow the ring's peak, and the
    drift and persistence wander at random on the 50-ms timer.

    The vertical extent is at least -1.1 … 1.1; positive samples are drawn towards the bottom.
    Without a queue only the background is drawn. The queue must outlive the scope.
*/
class AmpOscScope  : public ColorShiftingComponent,
                     public juce::Timer
{
public:
    /** A scope on a queue, or none (null), which shows only its background. */
    explicit AmpOscScope (SampleFifo* queueToShow);
    ~AmpOscScope() override;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The largest sample of the ring (signed), within 0 … 2. */
    static float peakOf (const std::vector<float>& samples) noexcept;

    /** How much of the afterglow's alpha each frame keeps. */
    static float fadeFactor (float fadeControl, float peak) noexcept;

    /** The colour at the trace's centre, from the scheme's text colour, and at its ends, from
        the scheme's background colour.
    */
    static juce::Colour centreColour (juce::Colour text, float peak) noexcept;
    static juce::Colour edgeColour (juce::Colour background, float peak) noexcept;

    const std::vector<float>& getRing() const noexcept      { return ring; }
    int getWriteIndex() const noexcept                      { return writeIndex; }
    const juce::Image& getTrailImage() const noexcept       { return trailImage; }
    float getFadeControl() const noexcept                   { return fadeControl; }

    /** Sets the drift in pixels per frame (the timer walks on from there). */
    void setDrift (float x, float y) noexcept               { driftX = x; driftY = y; }

    static constexpr int ringLength = 300;
    static constexpr int tickIntervalMs = 50;

    /** Smaller sizes keep the trail image as it is. */
    static constexpr int smallestImage = 50;

private:
    float nextRandom() noexcept;
    void drainQueue();
    juce::Path tracePath() const;
    void stepTrailImage (float peak);

    juce::Image trailImage;
    std::unique_ptr<juce::Graphics> trailGraphics;
    SampleFifo* queue;
    juce::Random random;
    float driftX, driftY;
    float fadeControl = 0.8f;
    float driftSpeed;
    std::vector<float> ring;
    int writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpOscScope)
};
