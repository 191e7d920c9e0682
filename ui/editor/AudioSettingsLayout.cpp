/*
 * Fills a fixed-size page with the device selector and recolours it on each layout.
 */
#include "ui/editor/AudioSettingsLayout.h"

AudioSettingsLayout::AudioSettingsLayout()
    : selector (std::make_unique<VL_AudioDevSelector> (sharedData->getAudioDeviceManager()))
{
    addAndMakeVisible (*selector);
    setFocusContainerType (FocusContainerType::focusContainer);
    // Triggers resized(), which needs the selector to exist.
    setSize (pageWidth, pageHeight);
    setOpaque (false);
}

void AudioSettingsLayout::resized()
{
    selector->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    // Forces the selector's colourChanged(), which setColour() skips when the colour is unchanged.
    selector->sendLookAndFeelChange();
    selector->setBounds (getLocalBounds().reduced (pageMargin));
}
