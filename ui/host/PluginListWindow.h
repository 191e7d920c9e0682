#pragma once

#include "appdata/MySharedData.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The "Available Plugins" window: the framework's plug-in list over the shared format manager
    and known plug-in list. It owns itself; its close button deletes it, and one still open at
    shutdown is deleted with the framework's other such objects.
*/
class PluginListWindow : public juce::DocumentWindow,
                         private juce::DeletedAtShutdown
{
public:
    PluginListWindow();

    void closeButtonPressed() override;

private:
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginListWindow)
};
