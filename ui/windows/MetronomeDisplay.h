#pragma once

#include "appdata/MySharedData.h"
#include "ui/widgets/ShownState.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/widgets/ViewTimer.h"

/**
    The beat within the bar: one cell per beat of the shared play head's time signature, filled
    from the left up to the current beat, each a little further round the colour circle and a
    little darker than the one before.

    It repaints twenty times a second. A position without a tempo, with a tempo of 0, without a
    time signature or with a numerator below 1, or with a position in quarter notes that is not a
    usable number, draws nothing. The display has no background of its own.
*/
class MetronomeDisplay  : public juce::Component,
                          public ViewTimer
{
public:
    MetronomeDisplay();
    ~MetronomeDisplay() override;

    /** The cells to fill for a position (the beat within the bar, counted from 1), and the
        number of cells; 0 filled where nothing is to be drawn.
    */
    struct Beat
    {
        int filled = 0;
        int cells = 0;
    };

    static Beat beatOf (const juce::AudioPlayHead::PositionInfo& position) noexcept;

    static constexpr int refreshIntervalMs = 50;

    //==============================================================================
    void paint (juce::Graphics&) override;
    /** Repaints when the beat or the bar's length changed. */
    void timerCallback() override;

private:
    ShownState<int, int> shownBeat;
    juce::SharedResourcePointer<MySharedData> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeDisplay)
};
