#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

#include <memory>
#include <vector>

class MidiParam;
class SampleFifo;

/**
    The stereo scope of the modulation effects: each pair of left and right samples is one point
    of an X-Y figure (left across, right down), drawn into a persistent image that every tick
    fades, zooms and turns a little, so old traces stream outwards and die away. On the first
    beat of each bar the zoom, turn and fade drift at random.

    The samples come from two of the effect's `SampleFifo`s, drained on the 50-ms tick. With two
    parameters bound the scope is also a pad: a press or drag sets them and a ring shows them.
*/
class Goniometer  : public ColorShiftingComponent,
                    public juce::Timer
{
public:
    Goniometer (SampleFifo& leftSamplesIn, SampleFifo& rightSamplesIn);
    ~Goniometer() override;

    /** The parameters the pad sets, across and up; the pad works only with both given. */
    void setXYParameters (MidiParam* x, MidiParam* y);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Repaints, then, once 20 left samples wait, drains both queues into the trail. */
    void timerCallback() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    const juce::Image& getTrailImage() const noexcept   { return trailImage; }

    /** The feedback settings the bar's first beat walks. */
    float getZoom() const noexcept                      { return zoom; }
    float getRotation() const noexcept                  { return rotation; }
    float getFade() const noexcept                      { return fade; }

    static constexpr int tickIntervalMs = 50;

    /** Fewer left samples than this wait for the next tick. */
    static constexpr int minimumBatch = 20;

private:
    bool isPad() const noexcept                         { return xParam != nullptr && yParam != nullptr; }
    void walkFeedbackSettings();
    juce::Path plotSamples (int count);
    void strokeTrace (const juce::Path& trace);
    void feedBack();
    void replaceTrail (const juce::Image& image);

    juce::SharedResourcePointer<MySharedData> sharedData;
    SampleFifo& leftFifo;
    SampleFifo& rightFifo;
    std::vector<float> leftSamples, rightSamples;
    float smoothedLevel = 0.0f;

    juce::Image trailImage, feedbackImage;
    std::unique_ptr<juce::Graphics> trailGraphics;

    MidiParam* xParam = nullptr;
    MidiParam* yParam = nullptr;

    float zoom = 1.05f;
    float rotation = 0.0f;
    float fade = 0.75f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Goniometer)
};
