#pragma once

#include "base/style/ColorShiftingComponent.h"

#include <juce_audio_basics/juce_audio_basics.h>

class MySharedData;
class Turntable;

/**
    The slicer's picture of the measure: the deck's level overview of the measure that has just
    begun, mirrored about the middle, under the seven boundaries of the eight slices and a line
    where the deck plays.

    It repaints every 50 ms and takes a new snapshot of the deck's overview in the first paint of
    each new transport measure, never while "Slice Trigger" holds, so that the slices keep
    pointing into the picture they were pressed on. Message thread only.
*/
class LoopWaveform  : public ColorShiftingComponent,
                      public juce::Timer
{
public:
    /** The overview of a deck; with none it shows the slice lines only. */
    explicit LoopWaveform (Turntable* deck);
    ~LoopWaveform() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override                       { repaint(); }

    /** The transport's measure number: its quarter notes (0 when absent or not finite) over
        the beats of its bar (the numerator limited to 2 … 20, 4 without a time signature),
        truncated toward zero.
    */
    static int measureOf (const juce::AudioPlayHead::PositionInfo& position) noexcept;

    /** The measure of the last snapshot; 0 until the first. */
    int getLastMeasure() const noexcept                 { return lastMeasure; }

    /** The deck's overview as the last snapshot copied it: two measures of 2 × width points. */
    const juce::Array<float>& getLevels() const noexcept { return levels; }

    static constexpr int repaintIntervalMs = 50;

private:
    void takeSnapshotIfDue();
    juce::Path buildOutline() const;
    void paintSliceLines (juce::Graphics& g);
    void paintPhaseLine (juce::Graphics& g);

    juce::SharedResourcePointer<MySharedData> shared;
    Turntable* const deck;
    int lastMeasure = 0;
    juce::Array<float> levels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopWaveform)
};
