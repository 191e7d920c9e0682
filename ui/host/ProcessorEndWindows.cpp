#include "ui/host/ProcessorEndWindows.h"

#include "plugin/frame/InternalPlugin.h"
#include "ui/host/PluginWindow.h"
#include "ui/windows/SettingsWindow.h"

void closeWindowsOfEndingProcessor (InternalPlugin& processor)
{
    PluginWindow::closeWindowsFor (processor);
    SettingsWindow::closeWindowsOfGoneSubjects();
}
