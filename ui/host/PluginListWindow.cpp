#include "ui/host/PluginListWindow.h"

#include "base/shell/ProgramConstants.h"

namespace
{
    constexpr int initialWidth = 600, initialHeight = 500;
}

PluginListWindow::PluginListWindow()
    : juce::DocumentWindow ("Available Plugins",
                            juce::LookAndFeel::getDefaultLookAndFeel()
                                .findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::closeButton)
{
    // Plug-ins that crash the scanner are noted in this file so the next scan skips them.
    const auto deadMansPedal = userSupportFolder.getChildFile ("RecentlyCrashedPluginsList");

    setContentOwned (new juce::PluginListComponent (sharedData->formatManager,
                                                    sharedData->knownPluginList,
                                                    deadMansPedal,
                                                    sharedData->settings.get()),
                     false);
    setResizable (true, false);
    centreWithSize (initialWidth, initialHeight);
    setVisible (true);
}

void PluginListWindow::closeButtonPressed()
{
    delete this;
}
