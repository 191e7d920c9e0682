#include "ui/host/ProcessorEndWindows.h"

#include "plugin/frame/InternalPlugin.h"
#include "ui/host/PluginWindow.h"
#include "ui/windows/SettingsWindow.h"

void closeWindowsOfEndingProcessor (InternalPlugin& processor)
{
    if (processor.isRootProcessor)
    {
        PluginWindow::closeAllWindows();
        SettingsWindow::closeAllWindows();
        return;
    }

    PluginWindow::closeWindowsFor (processor);
    SettingsWindow::closeWindowsOfGoneSubjects();
}
