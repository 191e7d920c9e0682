#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "plugin/frame/InternalPlugin.h"
#include "ui/widgets/ViewTimer.h"

/**
    A column of square segments, lit from the bottom with a plug-in's MIDI output activity. It
    repaints every 66 ms while the activity is at least 0.05 and keeps its last drawing below.
*/
class MidiLevelIndicator  : public ColorShiftingComponent,
                            private ViewTimer
{
public:
    /** The plug-in is held weakly; none, or one that has gone, shows every segment dark. */
    explicit MidiLevelIndicator (InternalPlugin* plugin);
    ~MidiLevelIndicator() override;

    void paint (juce::Graphics& g) override;

    /** Segments for a column of that size: height ÷ width, 4 to 12. */
    static int numSegments (int width, int height) noexcept;

    static constexpr int repaintIntervalMs = 66;

private:
    void timerCallback() override;
    float level() const noexcept;

    const juce::WeakReference<InternalPlugin> plugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLevelIndicator)
};
