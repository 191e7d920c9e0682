#include "ui/windows/ScanForAudioWindow.h"

#include "base/style/StyleSheet.h"
#include "ui/windows/ScanForAudioUI.h"

ScanForAudioWindow::ScanForAudioWindow (LibraryManager* manager)
    : juce::DocumentWindow ("Scan for Audio",
                            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                            juce::DocumentWindow::closeButton, true)
{
    setContentOwned (new ScanForAudioUI (manager), true);
    setVisible (true);
    setAlwaysOnTop (true);
    centreWithSize (getWidth() + centringMargin, getHeight() + centringMargin);
    setTitleBarHeight (titleBarHeight);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);

    const auto& lookAndFeel = getLookAndFeel();
    setColour (juce::ResizableWindow::backgroundColourId, lookAndFeel.findColour (StyleSheet::schemeBackgroundId));
    setColour (juce::DocumentWindow::textColourId, lookAndFeel.findColour (StyleSheet::schemeAccentId));

    startTimer (libraryCheckMs);
}

ScanForAudioWindow::~ScanForAudioWindow()
{
    stopTimer();
}

void ScanForAudioWindow::timerCallback()
{
    if (auto* content = dynamic_cast<ScanForAudioUI*> (getContentComponent()); content == nullptr || content->isLibraryGone())
        delete this;
}

void ScanForAudioWindow::closeButtonPressed()
{
    delete this;
}
