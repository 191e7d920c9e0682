#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The window that shows one hosted plug-in's editor: the plug-in's own one, or the framework's
    generic editor of its parameters when the plug-in has none. There is at most one window per
    plug-in; the window owns the editor and tells the plug-in before the editor goes.

    The open windows are kept in one process-wide list, in the order they were opened. The window
    holds its plug-in through the plug-in's owner, which closes the window before the plug-in
    goes: the slot's node when it lets the plug-in go or ends, the processor itself when it ends.
    Message thread only, but for `forgetWindowsFor`, which a processor ending on another thread
    calls when the message thread's lock does not come.
*/
class PluginWindow  : public juce::DocumentWindow
{
public:
    ~PluginWindow() override;

    void closeButtonPressed() override;

    /** The plug-in shown, or null once the window has let go of it. */
    juce::AudioProcessor* getProcessor() const noexcept     { return processor.load(); }

    /** The plug-in's window, brought to the front with keyboard focus, opened when there is none. */
    static PluginWindow* showWindowFor (juce::AudioProcessor& plugin);

    /** Deletes every open window of the plug-in. */
    static void closeWindowsFor (juce::AudioProcessor& plugin);

    /** Any thread: the plug-in's windows let go of it without being touched. The plug-in forgets
        their editors, they leave the open windows and hold the plug-in no more, and the message
        thread deletes them when it comes to it.
    */
    static void forgetWindowsFor (juce::AudioProcessor& plugin);

    /** The open windows, in the order they were opened. */
    static juce::Array<PluginWindow*> getOpenWindows();

private:
    PluginWindow (juce::AudioProcessor& plugin, juce::AudioProcessorEditor* shownEditor);

    static juce::AudioProcessorEditor* editorFor (juce::AudioProcessor& plugin);
    static void deleteForgottenWindows();

    std::atomic<juce::AudioProcessor*> processor;
    juce::AudioProcessorEditor* const editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindow)
};
