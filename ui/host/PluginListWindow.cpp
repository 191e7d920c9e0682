#include "ui/host/PluginListWindow.h"

#include "base/shell/ProgramConstants.h"
#include "base/style/StyleSheet.h"

namespace
{
    constexpr int listTitleBarHeight = 20;

    // The window leaves this much room round its content.
    constexpr int contentMargin = 20;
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
                     true);
    setVisible (true);
    setAlwaysOnTop (true);
    centreWithSize (getWidth() + contentMargin, getHeight() + contentMargin);

    setTitleBarHeight (listTitleBarHeight);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
    setBackgroundColour (findColour (StyleSheet::schemeBackgroundId));
    setColour (juce::DocumentWindow::textColourId, findColour (StyleSheet::schemeAccentId));
}

PluginListWindow::~PluginListWindow()
{
    // The list component stops listening to the known plug-in list as it goes: it has to go
    // while this window's share still keeps the list alive.
    clearContentComponent();
}

void PluginListWindow::closeButtonPressed()
{
    delete this;
}
