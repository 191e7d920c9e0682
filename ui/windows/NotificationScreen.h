#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "plugin/frame/InternalPlugin.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/widgets/ViewTimer.h"

/**
    A click-through layer over the whole editor that tells the user the program is busy.

    Ten times a second it asks the plug-in's service client and the plug-in itself what runs, and
    shows itself while anything does: " Downloading " with a progress bar while a download is
    open, " Uploading " while the client sends an upload, " Loading " while a preset or state is
    loaded or saved (the first that holds, in that order). Each text is framed by one to four
    dots that grow with every tick. Nothing posts to it; without a plug-in, or once the plug-in is
    gone, it does nothing and draws nothing.

    The owner adds it as a hidden child and keeps it; it sizes itself to cover its parent.
*/
class NotificationScreen  : public ColorShiftingComponent,
                            public ViewTimer
{
public:
    /** What the screen tells, in the order of precedence. */
    enum class Activity
    {
        none,
        downloading,
        uploading,
        loading
    };

    /** The plug-in may be null. */
    explicit NotificationScreen (InternalPlugin* plugin);
    ~NotificationScreen() override;

    /** The activity the last tick found. */
    Activity getActivity() const noexcept                { return shown; }

    /** The text the screen draws (dots included), empty when it draws none. */
    juce::String getMessage() const;

    /** Where the box with the text stands for the current size. */
    juce::Rectangle<int> getBoxBounds() const noexcept;

    /** Width of the progress bar's fill for a download done by this proportion (0 to 1): 18 at
        the start, 116 when complete.
    */
    static float progressFillWidth (float proportionDone) noexcept;

    /** How often the screen asks what runs. */
    static constexpr int pollIntervalMs = 100;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
    Activity readActivity() const;
    void coverParent();
    juce::String framedByDots (const juce::String& text) const;
    void drawProgressBar (juce::Graphics& g, juce::Point<int> centre) const;

    juce::WeakReference<InternalPlugin> plugin;
    int dotPhase = 0;
    Activity shown = Activity::none;
    float shownProgress = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationScreen)
};
