#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The window that shows one hosted plug-in's editor: the plug-in's own one, or the framework's
    generic editor of its parameters when the plug-in has none. There is at most one window per
    plug-in; the window owns the editor and tells the plug-in before the editor goes.

    The open windows are kept in one process-wide list, in the order they were opened. The window
    holds its plug-in through the plug-in's owner, which closes the window before the plug-in
    goes: the slot's node when it lets the plug-in go or ends, the processor itself when it ends.
    Message thread only.
*/
class PluginWindow  : public juce::DocumentWindow
{
public:
    ~PluginWindow() override;

    void closeButtonPressed() override;

    juce::AudioProcessor* getProcessor() const noexcept     { return processor; }

    /** The plug-in's window, brought to the front with keyboard focus, opened when there is none. */
    static PluginWindow* showWindowFor (juce::AudioProcessor& plugin);

    /** Deletes every open window of the plug-in. */
    static void closeWindowsFor (juce::AudioProcessor& plugin);

    /** The open windows, in the order they were opened. */
    static const juce::Array<PluginWindow*>& getOpenWindows() noexcept;

private:
    PluginWindow (juce::AudioProcessor& plugin, juce::AudioProcessorEditor* editor);

    static juce::AudioProcessorEditor* editorFor (juce::AudioProcessor& plugin);

    juce::AudioProcessor* processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindow)
};
