#pragma once

#include "ui/widgets/DynamicControl.h"

class HostSelectorScreen;

/** The card that lets the user choose one panel of its host: first a text button per panel
    name, then the chosen panel inside the card with a "load" button that closes it again.
    A container built without a host has no buttons; it shows the host selector screen over
    itself while it controls no chain. Message thread only.
*/
class ControlsContainer  : public DynamicControl,
                           public juce::Button::Listener,
                           public juce::ChangeListener
{
public:
    explicit ControlsContainer (EffectsHost* host);
    ~ControlsContainer() override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { resized(); }
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using DynamicControl::keyPressed;
    juce::String getTooltip() override;
    void resized() override;

    std::unique_ptr<DynamicControl> createCopy() override;

    /** Shows the host's first panel of that name; any other name closes the shown panel. */
    void selectPanelByName (const juce::String& name);

    /** Shows a panel the host made (owned from now on); nothing for none. */
    void showPanel (std::unique_ptr<juce::Component> panel);
    void closePanel();

    juce::Component* getCurrentPanel() const noexcept           { return currentPanel.get(); }
    const juce::OwnedArray<juce::TextButton>& getPanelButtons() const noexcept { return panelButtons; }
    juce::DrawableButton& getLoadButton() noexcept              { return loadButton; }

    /** The screen the container shows while it controls no chain. */
    HostSelectorScreen& getSelectorScreen() noexcept            { return *selectorScreen; }

    /** The name the container shows while it lists the panels. */
    static const juce::String listName;

private:
    void layOutButtons();
    void layOutPanel();

    juce::OwnedArray<juce::TextButton> panelButtons;
    juce::DrawableButton loadButton { "load", juce::DrawableButton::ImageOnButtonBackground };
    std::unique_ptr<juce::Component> currentPanel;
    HostSelectorScreen* selectorScreen = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlsContainer)
};
