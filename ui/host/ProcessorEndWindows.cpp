#include "ui/host/ProcessorEndWindows.h"

#include "plugin/frame/InternalPlugin.h"
#include "ui/host/PluginWindow.h"
#include "ui/windows/SettingsWindow.h"

void closeWindowsOfEndingProcessor (InternalPlugin& processor)
{
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        PluginWindow::closeWindowsFor (processor);
        SettingsWindow::closeWindowsOfGoneSubjects();
        return;
    }

    // Without the message thread's lock no window is touched here: the plug-in windows let go
    // of the processor at once, and the settings windows, whose subject reads gone already,
    // close when the message thread comes to it.
    PluginWindow::forgetWindowsFor (processor);
    juce::MessageManager::callAsync ([] { SettingsWindow::closeWindowsOfGoneSubjects(); });
}
