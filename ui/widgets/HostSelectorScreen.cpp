/*
 * Draws the selector screen and its box, and settles which effects reference the screen holds: the
 * container's own, so both follow the same host, or a fresh one when there is no container or it
 * has no reference.
 */
#include "ui/widgets/HostSelectorScreen.h"

#include "base/style/StyleSheet.h"
#include "ui/widgets/ControlsContainer.h"

namespace
{
    constexpr float cornerSize = 4.0f;
    constexpr int boxWidth = 150, boxHeight = 20;
}

HostSelectorScreen::HostSelectorScreen (ControlsContainer* owner)
    : container (owner)
{
    auto* containerReference = owner != nullptr ? owner->getHostReference() : nullptr;
    referencer = containerReference != nullptr ? containerReference : new EffectsReferencer();

    addAndMakeVisible (box);

    // The screen may be built off the message thread.
    const juce::MessageManagerLock lock;
    addMouseListener (this, true);
    // The bare background lets clicks through to what lies behind, while the box still receives
    // them.
    setInterceptsMouseClicks (false, true);
}

HostSelectorScreen::~HostSelectorScreen() = default;

void HostSelectorScreen::paint (juce::Graphics& g)
{
    g.setColour (findColour (StyleSheet::schemeBackgroundId));
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (2.0f), cornerSize);
}

void HostSelectorScreen::resized()
{
    // The box ends at the vertical centre: a 300 × 200 screen puts it at x = 75, y = 80.
    box.setBounds (getWidth() / 2 - boxWidth / 2, getHeight() / 2 - boxHeight, boxWidth, boxHeight);
}

void HostSelectorScreen::SelectorBox::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.drawText (text, juce::Rectangle<float> (10.0f, 0.0f, w - 30.0f, h), juce::Justification::left, false);

    juce::Path arrows;
    arrows.addTriangle (0.0f, 8.0f, 10.0f, 8.0f, 5.0f, 0.0f);
    arrows.addTriangle (0.0f, 12.0f, 10.0f, 12.0f, 5.0f, 20.0f);
    // The 10 × 20 arrow pair keeps its proportions: in a box 20 high it has 15 pixels, so it
    // shrinks to 7.5 × 15.
    g.fillPath (arrows, arrows.getTransformToScaleToFit (juce::Rectangle<float> (w - 13.0f, 2.5f, 10.0f, h - 5.0f), true));

    g.setColour (findColour (StyleSheet::schemePanelId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
}
