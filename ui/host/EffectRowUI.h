#pragma once

#include "ui/host/PluginRow.h"
#include "ui/params/AutomationControl.h"
#include "ui/presets/PresetsComboBox.h"
#include "ui/widgets/AudioLevelIndicator.h"

/** The rack row of one plug-in slot, through which the user chooses, views, sets up and removes
    the slot's plug-in. Expanded it shows, by what the slot hosts:

    - nothing: one large load button in the middle;
    - an internal plug-in: the plug-in's own panel (owned by the row), a preset box with save and
      browse buttons, and an automation panel that opens beside it; a plug-in without a panel of
      its own gets the slider grid instead;
    - an external plug-in: a grid of sliders on the node's mirrors of its parameters (two rows
      at most).

    With a plug-in, small load (remove), view and, for internal plug-ins, automation buttons sit
    at the top right, the enable button at the top left and a level meter with the node's volume
    fader at the right edge. Delete or Backspace on the focused row removes the plug-in.

    Message thread only.
*/
class EffectRowUI  : public PluginRow,
                     public juce::Button::Listener
{
public:
    explicit EffectRowUI (PluginReferencer* slotToShow);
    ~EffectRowUI() override;

    void update() override;

    /** Removes the plug-in from the slot. */
    void unloadRow();

    /** Empties every row that embeds the panel of this plug-in and unbinds its automation panel. */
    static void resetRowsShowing (juce::AudioProcessor& processor);

    /** The rows that embed an internal plug-in's panel now. */
    static const juce::Array<EffectRowUI*>& getRowsWithPanels() noexcept;

    /** Binds the automation panel to the plug-in; none unbinds it. */
    void bindAutomation (InternalPlugin* plugin);

    //==============================================================================
    juce::Component* getEmbeddedPanel() const noexcept          { return embeddedPanel.get(); }
    AutomationControl& getAutomation() noexcept                 { return automation; }
    AudioLevelIndicator& getMeter() noexcept                    { return *meter; }
    PresetsComboBox& getPresets() noexcept                      { return presets; }
    juce::DrawableButton& getLoadButton() noexcept              { return loadButton; }
    juce::DrawableButton& getViewButton() noexcept              { return viewButton; }
    juce::DrawableButton& getAutomationButton() noexcept        { return automationButton; }
    juce::DrawableButton& getSaveButton() noexcept              { return saveButton; }
    juce::DrawableButton& getBrowseButton() noexcept            { return browseButton; }
    const juce::OwnedArray<VL_Slider>& getParamSliders() const noexcept { return paramSliders; }

    //==============================================================================
    std::unique_ptr<DynamicControl> createCopy() override;
    void resized() override;
    juce::String getTooltip() override;
    using PluginRow::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void buttonClicked (juce::Button* button) override;

    /** The width the automation panel takes while it is open. */
    static constexpr int automationWidth = 250;

private:
    void setUpButton (juce::DrawableButton& button, int icon, const juce::String& tooltip, int edges, int onIcon = -1);
    void showEmpty();
    void layOutPresetControls();
    void layOutInternal (InternalPlugin& plugin);
    void embedPanelOf (InternalPlugin& plugin);
    void layOutSliderGrid();
    void hideParamSliders (int from = 0);
    void layOutCornerButtons();
    void removeEmbeddedPanel();
    void toggleAutomation();
    void openSavePanel();

    std::unique_ptr<juce::Component> embeddedPanel;
    AutomationControl automation;
    std::unique_ptr<AudioLevelIndicator> meter;
    PresetsComboBox presets;
    juce::DrawableButton loadButton { "load", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton viewButton { "view", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton automationButton { "automation", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton saveButton { "save", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton browseButton { "browse presets", juce::DrawableButton::ImageOnButtonBackground };
    juce::OwnedArray<VL_Slider> paramSliders;
    juce::SharedResourcePointer<MySharedData> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectRowUI)
};
