/*
 * Shows the automated parameters of one plug-in as rows and lets the user add, select and remove
 * them. Rows are bare names, turned back into parameters by searching the plug-in for the first
 * one of that name. A change message from the plug-in makes refreshRows pass its parameters to
 * setAutomationShown, which the add menu uses too. The selection is kept both as a row number and
 * as a weak automator reference; listeners are sent a change message and then ask for the
 * automator.
 */
#include "ui/params/AutomationList.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "plugin/frame/InternalPlugin.h"

namespace
{
    // Rows show names as a small control does.
    constexpr int shownNameLength = 10;

    constexpr int addButtonIndent = 3;

    // Menu items of the n-th group are drawn at this saturation, n tenths round the colour wheel.
    constexpr float groupItemSaturation = 0.5f;
    constexpr float groupHueStep = 0.1f;

    // Narrower lists leave their background to the panel behind them.
    constexpr int narrowestBackground = 50;

    constexpr float selectedFillBrightness = 0.2f, selectedTextBrightness = 0.8f;
    constexpr float lightSchemeTextBrightness = 0.66f;
    constexpr int rowTextInset = 10;

    constexpr float hintFontHeight = 14.0f;
    constexpr juce::uint8 hintAlpha = 178;
    constexpr int hintInset = 5, hintTop = 4;
    const juce::String hintText { "Add Automation" };

    // A narrow list (the rack row's automation strip) breaks the hint rather than cutting it.
    constexpr int hintMaxLines = 2;
    constexpr float hintMinScale = 0.8f;

    // The add button stands this far from the right edge and below the last row.
    constexpr int addButtonRightOffset = 19, addButtonGap = 4;

    // Without rows it stands centred above the hint.
    constexpr int emptyButtonLeftOffset = 7, emptyButtonRaise = 23;

    /** The add menu's completion; a list deleted while the menu was open comes as null. */
    void menuFinished (int result, AutomationList* list)
    {
        if (list != nullptr)
            list->addMenuFinished (result);
    }
}

AutomationList::AutomationList()
{
    addButton.setEdgeIndent (addButtonIndent);

    // The same icon serves as the normal and the toggled-on image, because the button is switched
    // on below and stays that way.
    if (const auto* icon = StyleSheet::getInstalled().getIcon (IconSet::plus))
        addButton.setImages (icon, nullptr, nullptr, nullptr, icon);

    addButton.setColour (juce::TextButton::buttonColourId, juce::Colours::yellow);
    addButton.setColour (StyleSheet::schemeRaisedId, juce::Colours::yellow);
    addButton.setWantsKeyboardFocus (false);
    addButton.setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (addButton);
    addButton.addListener (this);

    setColour (juce::ListBox::outlineColourId, findColour (StyleSheet::schemeOutlineId));
    setModel (this);
    setOutlineThickness (1);
}

AutomationList::~AutomationList()
{
    // The reference is weak, so a plug-in deleted before the list reads as null and needs no
    // deregistration.
    if (auto* p = plugin.get())
        p->removeChangeListener (this);

    addButton.removeListener (this);
    // The list is its own model. It is detached here so that the base class destructor cannot call
    // overrides of an object already partly destroyed.
    setModel (nullptr);
    masterReference.clear();
}

//==============================================================================
void AutomationList::setPlugin (InternalPlugin* newPlugin)
{
    const juce::MessageManagerLock lock;

    if (auto* old = plugin.get())
        old->removeChangeListener (this);

    // Rows of one plug-in mean nothing in another.
    if (newPlugin != nullptr && newPlugin != plugin.get())
    {
        // Passing the same plug-in again, or null, does not reach this point and so keeps the rows
        // and the selection.
        rowNames.clear();
        selectedRow = -1;
        selectedAutomator = nullptr;
        showRows();
    }

    plugin = newPlugin;

    if (newPlugin != nullptr)
        newPlugin->addChangeListener (this);

    // Fills the list with the automations already enabled in the plug-in; with a null plug-in it
    // returns at once.
    refreshRows();
}

InternalPlugin* AutomationList::getPlugin() const noexcept
{
    return plugin.get();
}

MidiParam* AutomationList::parameterAt (int index) const
{
    auto* p = plugin.get();
    return p != nullptr ? p->ObjectWithParamArray::getParameter (index) : nullptr;
}

// The name is limited to ten characters, and these shortened names identify the rows. Cut that
// way, "Oscillator 1" and "Oscillator 2" both become "Oscillator" and share one row.
juce::String AutomationList::parameterName (int index) const
{
    auto* p = plugin.get();

    if (p == nullptr || ! juce::isPositiveAndBelow (index, p->getParameters().size()))
        return {};

    return p->getParameters()[index]->getName (shownNameLength);
}

MidiParam* AutomationList::firstParameterNamed (const juce::String& name) const
{
    if (auto* p = plugin.get())
        for (int i = 0; i < p->getParameters().size(); ++i)
            if (parameterName (i) == name)
                return parameterAt (i);

    return nullptr;
}

void AutomationList::refreshRows()
{
    auto* p = plugin.get();

    if (p == nullptr)
        return;

    for (int i = 0; i < p->getParameters().size(); ++i)
    {
        const auto* parameter = parameterAt (i);

        // A row stands for the first parameter of its name; later ones of that name leave it be.
        if (parameter == nullptr || firstParameterNamed (parameterName (i)) != parameter)
            continue;

        // Uses getAutomator, not getOrCreateAutomator, so that looking through the parameters does
        // not create automators. A row needs one that is bound and enabled as well.
        const auto* automator = parameter->getAutomator();
        setAutomationShown (i, automator != nullptr && automator->isBound() && automator->isEnabled());
    }
}

void AutomationList::setAutomationShown (int index, bool show)
{
    auto* parameter = parameterAt (index);

    if (parameter == nullptr)
    {
        // The plug-in is gone (or the index names nothing of it): nothing left to show.
        if (plugin.get() == nullptr || index == -1)
        {
            // An index of -1 empties the list even while the plug-in exists; with the plug-in
            // there, any other index without a parameter leaves the rows alone.
            selectedAutomator = nullptr;
            rowNames.clear();
            selectedRow = -1;
        }

        showRows();
        return;
    }

    const auto name = parameterName (index);

    if (show)
    {
        // The row stands for the first parameter of the name, so that is the one switched on.
        auto& automator = firstParameterNamed (name)->getOrCreateAutomator();
        automator.setEnabled (true);
        // New names go to the end, so rows stand in the order they were added, and a repeated
        // refresh does not double them.
        rowNames.addIfNotAlreadyThere (name);

        // The newcomer takes the selection only when no automator is selected, or when the
        // selected one has been deleted. If a first refresh finds parameters 0 and 2 automated,
        // parameter 0 gets row 0 and the selection, and parameter 2 just gets row 1.
        if (getSelectedAutomator() == nullptr)
        {
            selectedRow = rowNames.size() - 1;
            selectedAutomator = &automator;
            sendChangeMessage();
        }

        sendChangeMessage();
    }
    else
    {
        rowNames.removeString (name);

        // A parameter never automated gets no automator (nor a stored automation) from this.
        if (auto* automator = parameter->getAutomator())
            automator->setEnabled (false);
    }

    showRows();
}

void AutomationList::showRows()
{
    // The list box must learn the new row count before a row is selected. Selecting may call
    // selectedRowsChanged, which writes selectedRow again.
    updateContent();
    selectRow (selectedRow, true, true);
    // Called although the size is unchanged, because the add button's place depends on the number
    // of rows.
    resized();
    repaint();
}

//==============================================================================
juce::PopupMenu AutomationList::createAddMenu() const
{
    juce::PopupMenu menu;
    auto* p = plugin.get();

    if (p == nullptr)
        return menu;

    juce::String lastGroup;
    int headers = 0;

    for (int i = 0; i < p->getParameters().size(); ++i)
    {
        const auto name = parameterName (i);
        const auto group = p->getGroupName (i);

        if (group.isEmpty())
        {
            // Item ids are the parameter index plus one, since a menu dismissed without a choice
            // returns 0; addMenuFinished subtracts the one again.
            menu.addItem (i + 1, name, true, false);
            continue;
        }

        // Ungrouped items do not reset lastGroup: the sequence A, none, A gives one header, while
        // A, B, A gives three.
        if (group != lastGroup)
        {
            menu.addSectionHeader (group);
            // Counted before the colour is made, so the first group is already rotated by 0.1 and
            // the third by 0.3.
            ++headers;
        }

        lastGroup = group;
        const auto colour = findColour (StyleSheet::schemeTextId).withSaturation (groupItemSaturation)
                                                                   .withRotatedHue (groupHueStep * (float) headers);
        menu.addColouredItem (i + 1, name, colour, true, false);
    }

    return menu;
}

void AutomationList::buttonClicked (juce::Button* button)
{
    if (button != &addButton || plugin.get() == nullptr)
        return;

    createAddMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&addButton),
                                   juce::ModalCallbackFunction::forComponent (menuFinished, this));
}

void AutomationList::addMenuFinished (int result)
{
    // A result the plug-in no longer has (it changed while the menu was open) adds nothing.
    if (result <= 0 || parameterAt (result - 1) == nullptr)
        return;

    setAutomationShown (result - 1, true);
    // A name that gets a new row is appended, so the last row is the one to select.
    selectRow (rowNames.size() - 1, true, true);
}

//==============================================================================
juce::String AutomationList::getSelectedName() const
{
    // The range check covers -1, meaning no selection, as well as a row number left over from a
    // longer list.
    return juce::isPositiveAndBelow (selectedRow, rowNames.size()) ? rowNames[selectedRow] : juce::String ("none");
}

ParameterAutomator* AutomationList::getSelectedAutomator() const noexcept
{
    return selectedAutomator.get();
}

void AutomationList::selectAutomatorOfRow (int row)
{
    // If no parameter has the row's name, the selected automator stays and no message is sent.
    if (auto* parameter = firstParameterNamed (rowNames[row]))
    {
        selectedAutomator = &parameter->getOrCreateAutomator();
        sendChangeMessage();
    }
}

int AutomationList::getNumRows()
{
    return rowNames.size();
}

void AutomationList::selectedRowsChanged (int)
{
    selectedRow = getSelectedRow (0);

    // When the last selected row is deselected, only selectedRow changes, to -1; selectedAutomator
    // still refers to the former automator.
    if (selectedRow >= 0)
        selectAutomatorOfRow (selectedRow);
}

void AutomationList::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    // Clicking a row that is already selected does not change the selection, so the automator is
    // set here too, which sends listeners a message for such a click as well.
    selectedRow = row;
    selectAutomatorOfRow (row);
    // The delete key reaches the list only while it has keyboard focus.
    grabKeyboardFocus();
}

void AutomationList::deleteKeyPressed (int lastSelected)
{
    if (! juce::isPositiveAndBelow (lastSelected, rowNames.size()))
        return;

    selectedRow = -1;
    const auto name = rowNames[lastSelected];

    if (auto* parameter = firstParameterNamed (name))
    {
        // The automator is switched off, not deleted. Were it left enabled, the next refreshRows
        // would put the row back.
        parameter->getOrCreateAutomator().setEnabled (false);
        parameter->sendChangeMessage();
    }

    rowNames.remove (lastSelected);
    updateContent();
    repaint();
}

//==============================================================================
void AutomationList::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool isSelected)
{
    // The list box can ask for a row whose name has been removed since it last updated its
    // content.
    if (! juce::isPositiveAndBelow (row, rowNames.size()))
        return;

    const auto base = findColour (StyleSheet::schemeTextId).interpolatedWith (findColour (StyleSheet::schemeAccentId), 0.5f);
    auto text = findColour (StyleSheet::schemeTextId);

    if (isSelected)
    {
        const auto fill = base.withBrightness (selectedFillBrightness);
        g.fillAll (fill);
        text = fill.withBrightness (selectedTextBrightness);
    }

    // Applied last, so in a light scheme the text of a selected row ends at brightness 0.66 too,
    // not 0.8.
    if (isLightScheme())
        text = text.withBrightness (lightSchemeTextBrightness);

    g.setColour (text);
    g.drawText (rowNames[row], rowTextInset, 0, width - 2 * rowTextInset, height, juce::Justification::centredLeft, false);
}

void AutomationList::paint (juce::Graphics& g)
{
    // Looked up on each paint, because the panel hands its shifted colours to the list just before
    // the list paints.
    setColour (juce::ListBox::outlineColourId, findColour (StyleSheet::schemeOutlineId));

    if (getWidth() >= narrowestBackground)
        juce::ListBox::paint (g);
}

void AutomationList::paintOverChildren (juce::Graphics& g)
{
    juce::ListBox::paintOverChildren (g);
    drawInnerShadow (g, *this);
    drawOutline (g, *this, findColour (StyleSheet::schemeRaisedId));

    // The hint is only for an empty list; it is drawn here, over the children, so that the list's
    // viewport cannot cover it.
    if (! rowNames.isEmpty())
        return;

    g.setColour (isLightScheme() ? findColour (StyleSheet::schemeRaisedId)
                                 : findColour (StyleSheet::schemeTextId).withAlpha (hintAlpha));
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Italic", hintFontHeight));
    g.drawFittedText (hintText, hintInset, hintTop, getWidth() - 2 * hintInset, getHeight() - hintTop,
                      juce::Justification::centred, hintMaxLines, hintMinScale);
}

void AutomationList::resized()
{
    juce::ListBox::resized();

    // With rows 22 pixels high, three rows put the button's top at 3 * 22 + 4 = 70. An empty list
    // of 300 by 300 puts it at 143, 127.
    if (rowNames.isEmpty())
        addButton.setBounds (getWidth() / 2 - emptyButtonLeftOffset, getHeight() / 2 - emptyButtonRaise, addButtonSize, addButtonSize);
    else
        addButton.setBounds (getWidth() - addButtonRightOffset, rowNames.size() * getRowHeight() + addButtonGap,
                             addButtonSize, addButtonSize);
}

void AutomationList::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The list registers only with its plug-in, so the sender needs no check.
    refreshRows();
}
