#pragma once

#include "plugin/frame/InternalPlugin.h"
#include "ui/widgets/ShownState.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/widgets/ViewTimer.h"

/**
    The editor's processing-load meter: a bar with a percentage of how much of each audio block's
    real time the plug-in spends processing it.

    Ten times a second it reads the load the audio thread publishes. The bar jumps up at once
    when the load rises and sinks by 5 % of its length per tick when it falls; above half load its
    colour turns from green towards red with the load itself. A load that is not a number shows
    the empty meter; any other load, however wild, gives a bar within the meter.
*/
class CPU_Monitor  : public juce::Component,
                     public ViewTimer
{
public:
    /** The plug-in is held weakly; once it is gone the meter shows no load. */
    explicit CPU_Monitor (InternalPlugin* plugin);
    ~CPU_Monitor() override;

    /** The smoothed load the bar shows, 0 to 1. */
    float getShownLoad() const noexcept              { return shownLoad; }

    /** The percentage the meter shows: the whole-number part of the shown load, with "%". */
    juce::String getLoadText() const                 { return juce::String ((int) (shownLoad * 100.0f)) + "%"; }

    /** How often the meter reads the load and repaints. */
    static constexpr int refreshIntervalMs = 100;

    /** Share of the new load that enters the shown one per tick while the load falls. */
    static constexpr float fallingWeight = 0.05f;

    //==============================================================================
    void paint (juce::Graphics&) override;

    /** Reads the load, smooths it and repaints. */
    void timerCallback() override;

private:
    ShownState<bool, float> shownState;
    juce::Colour barColour() const noexcept;

    juce::WeakReference<InternalPlugin> plugin;
    float shownLoad = 0.0f;
    float lastLoad = 0.0f;
    bool hasLoad = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPU_Monitor)
};
