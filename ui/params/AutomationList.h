#pragma once

#include "params/model/ParameterAutomator.h"

#include <juce_gui_basics/juce_gui_basics.h>

class InternalPlugin;

/**
    The automated parameters of one plug-in, one row per parameter whose automator is on, with
    an add button that offers every parameter of the plug-in in a menu grouped as the plug-in
    groups them. Delete switches the selected row's automation off.

    Rows are keyed by parameter name: a row stands for the first parameter of that name, so two
    parameters of one name share a row. The list is its own model. It broadcasts a change
    message whenever its selected automator is set and whenever a row is shown, so the panel it
    sits in can bind to the selection; it follows the plug-in's change messages to drop rows
    whose automation was switched off elsewhere.

    The plug-in and the selected automator are held weakly and checked before each use. Message
    thread (`setPlugin` takes the message-manager lock, so any thread may call it).
*/
class AutomationList  : public juce::ListBoxModel,
                        public juce::ListBox,
                        public juce::ChangeBroadcaster,
                        public juce::ChangeListener,
                        public juce::Button::Listener
{
public:
    AutomationList();
    ~AutomationList() override;

    /** Watches another plug-in (or none); another plug-in starts from no rows. */
    void setPlugin (InternalPlugin* plugin);
    InternalPlugin* getPlugin() const noexcept;

    /** Brings the rows in line with the automators' states. */
    void refreshRows();

    /** Switches one parameter's automation on or off and shows or removes its row. */
    void setAutomationShown (int parameterIndex, bool show);

    /** The add menu: every parameter as item index + 1, a section header at each change of group. */
    juce::PopupMenu createAddMenu() const;

    /** What an add-menu result does: a parameter's row added and selected; 0 does nothing. */
    void addMenuFinished (int result);

    /** "none" without a selection, else the selected row's name. */
    juce::String getSelectedName() const;

    /** The selected automator, or null when there is none or it is gone. */
    ParameterAutomator* getSelectedAutomator() const noexcept;

    const juce::StringArray& getRowNames() const noexcept     { return rowNames; }
    juce::DrawableButton& getAddButton() noexcept             { return addButton; }

    static constexpr int addButtonSize = 15;

    //==============================================================================
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void deleteKeyPressed (int lastSelected) override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    MidiParam* parameterAt (int index) const;
    juce::String parameterName (int index) const;

    /** The first parameter of that name, or null. */
    MidiParam* firstParameterNamed (const juce::String& name) const;

    /** Makes the row's parameter's automator the selected one and broadcasts; nothing for a row
        whose name matches no parameter.
    */
    void selectAutomatorOfRow (int row);
    void showRows();

    juce::StringArray rowNames;
    juce::DrawableButton addButton { "add", juce::DrawableButton::ImageFitted };
    juce::WeakReference<ParameterAutomator> selectedAutomator;
    int selectedRow = -1;
    juce::WeakReference<InternalPlugin> plugin;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AutomationList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutomationList)
};
