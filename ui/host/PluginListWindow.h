#pragma once

#include "appdata/MySharedData.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The "Available Plugins" window: the framework's plug-in list over the shared format manager
    and known plug-in list. It owns itself; its close button deletes it, and one still open at
    shutdown is deleted with the framework's other such objects.

    The window holds a share of the shared data, so that the list it shows lives as long as the
    window's content; it may be the last holder, and deletes the content before letting go.
*/
class PluginListWindow : public juce::DocumentWindow,
                         private juce::DeletedAtShutdown
{
public:
    PluginListWindow();
    ~PluginListWindow() override;

    void closeButtonPressed() override;

private:
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginListWindow)
};
