/*
 * Switches one card between a list of buttons and a single panel, with currentPanel as the state:
 * null means the list. The buttons, selectPanelByName and showPanel lead to the panel, and
 * closePanel leads back. Each switch ends in resized, which picks the layout for the state and may
 * set the card's own size, thereby entering resized again. The card's name follows the state too,
 * and createCopy relies on it to reproduce the shown panel.
 */
#include "ui/widgets/ControlsContainer.h"

#include "base/style/StyleSheet.h"
#include "host/chain/EffectsHost.h"
#include "ui/widgets/HostSelectorScreen.h"

namespace
{
    constexpr int columnWidth = 70;
    constexpr int listInset = 20;
    constexpr int minimumButtonHeight = 20, maximumButtonHeight = 25;
    constexpr int listBottomSpace = 24;

    // Narrower than this, the container shows its name only.
    constexpr int narrowWidth = 50;

    constexpr int loadButtonSize = 12;

    // Each panel's button is drawn a little further round the colour wheel.
    constexpr float buttonHueStep = 0.02f;
    constexpr float buttonSaturation = 0.2f, buttonDarkening = 0.8f;
}

const juce::String ControlsContainer::listName { "Control" };

ControlsContainer::ControlsContainer (EffectsHost* host)
    : DynamicControl ("Controls", host)
{
    if (auto* icon = StyleSheet::getInstalled().getIcon (IconSet::close))
        loadButton.setImages (icon);

    loadButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                  | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    loadButton.setWantsKeyboardFocus (false);
    loadButton.addListener (this);
    addAndMakeVisible (loadButton);
    loadButton.toFront (false);

    setName (listName);
    saturationFactor = 1.06f;
    hueShift = 0.1f;
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addKeyListener (this);

    if (host != nullptr)
    {
        const auto base = findColour (StyleSheet::schemeRaisedId).withSaturation (buttonSaturation);
        const auto names = host->getExtraPanelNames();

        for (int i = 0; i < names.size(); ++i)
        {
            // Buttons are added in the order of the names, so a button's index is also the index
            // passed to createExtraPanel.
            auto* button = panelButtons.add (new juce::TextButton (names[i]));
            button->setName (names[i]);
            button->setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
            button->setWantsKeyboardFocus (false);
            button->addListener (this);

            const auto colour = base.withRotatedHue (buttonHueStep * (float) i);
            button->setColour (juce::TextButton::buttonColourId, colour.withMultipliedBrightness (buttonDarkening));
            button->setColour (juce::TextButton::buttonOnColourId, colour);
            addAndMakeVisible (button);
        }
    }

    // Shown over the container while it controls no chain.
    auto screen = std::make_unique<HostSelectorScreen> (this);
    // The plain pointer is taken before ownership moves to overlay; it is needed later to reach
    // the screen as its own type.
    selectorScreen = screen.get();
    selectorScreen->addChangeListener (this);
    addChildComponent (*screen);
    overlay = std::move (screen);

    hostReference->addChangeListener (this);
    // Sizing comes last because it runs resized, which lays out the buttons made above.
    setSize (120, 150);
}

ControlsContainer::~ControlsContainer()
{
    // overlay belongs to the base class and is destroyed after this body, so the screen can still
    // be reached here.
    selectorScreen->removeChangeListener (this);
    hostReference->removeChangeListener (this);
    removeKeyListener (this);
    currentPanel.reset();
}

//==============================================================================
void ControlsContainer::buttonClicked (juce::Button* button)
{
    // The load button is handled first, since it is not a TextButton and must not reach the cast
    // below.
    if (button == &loadButton)
    {
        closePanel();
        return;
    }

    auto* host = getHost();
    const auto index = panelButtons.indexOf (static_cast<juce::TextButton*> (button));

    if (host != nullptr && index >= 0)
        showPanel (std::unique_ptr<juce::Component> (host->createExtraPanel (index)));
}

void ControlsContainer::selectPanelByName (const juce::String& name)
{
    auto* host = getHost();
    const auto index = host != nullptr ? host->getExtraPanelNames().indexOf (name) : -1;

    if (index < 0)
        closePanel();
    else
        showPanel (std::unique_ptr<juce::Component> (host->createExtraPanel (index)));
}

void ControlsContainer::showPanel (std::unique_ptr<juce::Component> panel)
{
    if (panel == nullptr)
        return;

    // The card takes over the panel's name. For createCopy to find the panel again, that name has
    // to be one of the host's panel names.
    setComponentID (panel->getName());
    setName (panel->getName());
    panel->setWantsKeyboardFocus (true);
    panel->setFocusContainerType (FocusContainerType::focusContainer);

    if (currentPanel != nullptr)
        removeChildComponent (currentPanel.get());

    currentPanel = std::move (panel);
    addAndMakeVisible (*currentPanel);

    setSize (currentPanel->getWidth() + 25, getHeight());
    copyAllExplicitColoursTo (*currentPanel);
    // setSize lays out only when the size really changes, so a panel that happens to fit the
    // present width needs this call.
    resized();
}

void ControlsContainer::closePanel()
{
    if (currentPanel != nullptr)
        removeChildComponent (currentPanel.get());

    currentPanel.reset();
    setName (listName);
    // The size stays the same here, so the layout is run by hand to bring back the buttons that
    // layOutPanel hid.
    resized();
    repaint();
}

std::unique_ptr<DynamicControl> ControlsContainer::createCopy()
{
    auto copy = std::make_unique<ControlsContainer> (getHost());
    // While the list is shown the name is listName; if no panel bears that name, the copy shows
    // its list as well.
    copy->selectPanelByName (getName());
    return copy;
}

//==============================================================================
bool ControlsContainer::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // The remove key works in two stages: the first press closes an open panel, and the next one
    // asks for the card's removal.
    if (origin != this || ! isRemoveKey (key))
        return false;

    if (currentPanel != nullptr)
        closePanel();
    else
        requestRemoval();

    return true;
}

juce::String ControlsContainer::getTooltip()
{
    // The cast gives null both without a panel and for a panel that offers no tooltips; the base
    // class then supplies the text.
    if (auto* client = dynamic_cast<juce::TooltipClient*> (currentPanel.get()))
        return client->getTooltip();

    return DynamicControl::getTooltip();
}

//==============================================================================
void ControlsContainer::resized()
{
    DynamicControl::resized();

    if (currentPanel != nullptr)
        layOutPanel();
    else if (! panelButtons.isEmpty())
        layOutButtons();
}

void ControlsContainer::layOutButtons()
{
    const auto w = getWidth(), h = getHeight(), n = panelButtons.size();
    loadButton.setSize (0, 0);

    const auto buttonHeight = juce::jlimit (minimumButtonHeight, maximumButtonHeight, h / n);
    const auto available = h - listBottomSpace;
    // Buttons fill a column from top to bottom before the next column starts. With 6 buttons and a
    // height of 150, buttonHeight is 25, 126 pixels are available and 5 rows fit, so the sixth
    // button opens a second column at x = 90. At least one row is kept because rows is a divisor
    // below.
    const auto rows = juce::jmax (1, available / buttonHeight);
    const auto rowHeight = (double) available / rows;

    for (int i = 0; i < n; ++i)
    {
        auto* button = panelButtons.getUnchecked (i);
        button->setBounds (columnWidth * (i / rows) + listInset, listInset + (int) ((i % rows) * rowHeight),
                           columnWidth, (int) rowHeight);
        button->setVisible (w > narrowWidth);
    }

    if (w > 25)
        setSize (panelButtons.getLast()->getRight() + listInset, h);
}

void ControlsContainer::layOutPanel()
{
    const auto w = getWidth(), h = getHeight();
    loadButton.setBounds (w - 14, 2, loadButtonSize, loadButtonSize);
    currentPanel->setBounds (listInset, listInset, w - 30, h - 25);

    // This holds only if the panel refused the width it was given. If a card of 100 offers 70 and
    // the panel insists on 120, the card grows to 140, the inset plus the panel; the next pass
    // asks for that same size, which changes nothing and ends the recursion.
    if (w > narrowWidth && w < currentPanel->getWidth() + 25)
        setSize (currentPanel->getWidth() + listInset, h);

    for (auto* button : panelButtons)
        button->setVisible (false);
}
