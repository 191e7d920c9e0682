#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

#include <vector>

class GlitchProcessor;

/**
    The Radide Zidorid's recorded measure as a level envelope mirrored about the centre line,
    with the ends of the current glitch window marked, everything outside the window darkened
    and a line where the processor is writing.

    It reads only what the processor publishes: the measure through its snapshot (each half as
    it was recorded; a sample that is not a finite number counts as silence), the window and the
    write position as atomics. Window ends outside the measure, or a measure of no length, draw
    no marks. Repaints ten times a second; 49 pixels wide or 9 high or less it shows only its
    background. The processor must outlive the viewer.
*/
class StutterViewer  : public ColorShiftingComponent,
                       private juce::Timer
{
public:
    explicit StutterViewer (GlitchProcessor& processorToShow);
    ~StutterViewer() override;

    void paint (juce::Graphics& g) override;

    /** The envelope of the last paint, both halves. */
    const juce::Path& getEnvelope() const noexcept          { return envelope; }

    static constexpr int tickIntervalMs = 100;

private:
    void timerCallback() override                           { repaint(); }
    void readColumnLevels (int w);
    juce::ColourGradient buildEnvelope (juce::Colour base, int w, int h);
    void paintWindow (juce::Graphics& g, int w, int h);
    void paintWritePosition (juce::Graphics& g, int w, int h);

    GlitchProcessor& processor;
    juce::SharedResourcePointer<MySharedData> sharedData;
    std::vector<float> columnLevels;
    juce::Path envelope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StutterViewer)
};
