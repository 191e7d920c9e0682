/*
 * Arranges the header, the optional favourites row and the deck view, and opens the panels reached
 * from the header. The size runs from the inside out: resized() places the deck view under the
 * header, then sets the layout's own bounds to fit around it, and the surrounding editor reacts to
 * that change. Features that need an InternalPlugin are guarded by a cast; with another processor
 * the matching controls are not created, are disabled or do nothing. Painting uses two radial
 * gradients centred on the monitor, one behind the children and one over them.
 */
#include "ui/editor/AP_Layout.h"

#include "ui/editor/AudioSettingsLayout.h"
#include "ui/online/AutoUpdaterUI.h"
#include "ui/presets/PresetSavePanel.h"
#include "ui/windows/Screen.h"
#include "ui/windows/SettingsWindow.h"
#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"
#include "ui/windows/Screen.h"
#include "ui/windows/SettingsWindow.h"
#include "plugin/frame/InternalPlugin.h"
#include "ui/online/AccountUI.h"
#include "ui/online/PresetBrowserLayout.h"

namespace
{
    constexpr int buttonSize = 18;
    constexpr int headerTop = 4;
    constexpr int presetBoxWidth = 100;
    constexpr int menuRightInset = 22;
    constexpr int cpuMonitorRightInset = 76, cpuMonitorWidth = 50;
    constexpr int metronomeWidth = 130;
    constexpr int debugButtonWidth = 35;
    constexpr int headerItemsGap = 25;
    constexpr int headerItemTop = 5;

    // The vignette over the layout grows this dark at its rim.
    constexpr juce::uint8 vignetteAlpha = 0x73;

    // The panel colour's brightness at the rim, relative to the centre.
    constexpr float rimDarkening = 0.75f;
    constexpr float ringBrightening = 1.2f;

    const juce::Colour favouriteStarColour { 0xffffff00 };
    const juce::Colour debugButtonColour { 0xffffa500 };
}

AP_Layout::AP_Layout (std::unique_ptr<juce::Component> deck, juce::AudioPluginInstance& p)
    : deckView (std::move (deck)), processor (p), presetsBox (&p)
{
    // Null for a processor of another kind. The enable and live buttons and the favourites row
    // then do not exist, so later uses of them test for null or rely on such a test.
    auto* plugin = dynamic_cast<InternalPlugin*> (&processor);
    notificationScreen = std::make_unique<NotificationScreen> (plugin);
    addChildComponent (*notificationScreen);

    if (plugin != nullptr)
    {
        enableButton = std::make_unique<VL_Button> (&plugin->enabledParam);
        liveButton = std::make_unique<VL_Button> (&plugin->liveParam);
        addAndMakeVisible (*enableButton);
        addAndMakeVisible (*liveButton);
    }

    cpuMonitor = std::make_unique<CPU_Monitor> (plugin);
    addAndMakeVisible (*cpuMonitor);
    addChildComponent (metronome);

    tooltipWindow = std::make_unique<juce::TooltipWindow>();
    tooltipWindow->setWantsKeyboardFocus (false);
    tooltipWindow->setOpaque (false);

    buildFavouritesStar();
    favoritesButton.setClickingTogglesState (true);
    // Showing or hiding the row moves the deck view, so the whole layout is measured again and
    // changes its height.
    favoritesButton.onClick = [this] { resized(); };
    addAndMakeVisible (favoritesButton);

    if (plugin != nullptr)
    {
        presetQuickLaunch = std::make_unique<PresetQuickLaunch> (plugin);
        addChildComponent (*presetQuickLaunch);
    }

    addAndMakeVisible (presetsBox);

    setRepaintsOnMouseActivity (true);
    setOpaque (true);
    // The deck view is dereferenced here and in resized() without a test, so the constructor must
    // be given one.
    addAndMakeVisible (*deckView);

    nextPresetButton.setButtonText (">");
    setUpHeaderButton (nextPresetButton, juce::Button::ConnectedOnLeft, "Next Preset");

    previousPresetButton.setButtonText ("<");
    setUpHeaderButton (previousPresetButton, juce::Button::ConnectedOnRight, "Previous Preset");

    setIcon (saveButton, IconSet::newFolder);
    setUpHeaderButton (saveButton, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, "Save preset");

    setIcon (menuButton, IconSet::menu);
    menuButton.addListener (this);
    menuButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    menuButton.setColour (juce::TextButton::buttonColourId, juce::Colours::gold.withAlpha (0.0f));
    menuButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::gold.withAlpha (0.0f));
    // In the toggled state the button draws with its "on" colour, which is fully transparent, so
    // the icon stands without a background.
    menuButton.setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (menuButton);

    setIcon (browseButton, IconSet::search);
    setUpHeaderButton (browseButton, juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, "Browse presets");
    browseButton.setVisible (false);

    // Saving and browsing work on an InternalPlugin, so the two buttons are greyed out for any
    // other processor.
    const auto keepsPresets = dynamic_cast<InternalPlugin*> (&processor) != nullptr;
    browseButton.setEnabled (keepsPresets);
    saveButton.setEnabled (keepsPresets);

    debugButton.addListener (this);
    debugButton.setColour (juce::TextButton::buttonColourId, debugButtonColour);
    debugButton.setColour (juce::TextButton::buttonOnColourId, debugButtonColour);

    showPresetControls();
    processor.addListener (this);

    // A first size, without header or margins; the resized() it triggers enlarges the layout to
    // its full bounds.
    setSize (deckView->getWidth(), deckView->getHeight());
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    // Called directly as well, because setSize() triggers nothing when the size does not change,
    // as with a deck view of 0 by 0.
    resized();
}

AP_Layout::~AP_Layout()
{
    // The row writes its favourites back to the processor, which must still be whole.
    presetQuickLaunch.reset();
    // Ends the processor's callbacks before the remaining components are taken down.
    processor.removeListener (this);
    tooltipWindow.reset();
    liveButton.reset();
    enableButton.reset();
    cpuMonitor.reset();
    notificationScreen.reset();
}

// Expects a button that calls back through buttonClicked(), where it is told apart by its address;
// a new header button needs a branch there too.
void AP_Layout::setUpHeaderButton (juce::Button& button, int connectedEdges, const juce::String& tooltip)
{
    button.addListener (this);
    button.setConnectedEdges (connectedEdges);
    button.setTooltip (tooltip);

    // Always drawn in the "on" look, without a raised face.
    button.setColour (StyleSheet::schemeRaisedId, juce::Colours::transparentBlack);
    button.setToggleState (true, juce::dontSendNotification);
    addAndMakeVisible (button);
}

void AP_Layout::setIcon (juce::DrawableButton& button, int iconPosition)
{
    // Without an icon at this position the button keeps the images it has.
    if (auto* icon = StyleSheet::getInstalled().getIcon (iconPosition))
        button.setImages (icon);
}

void AP_Layout::buildFavouritesStar()
{
    constexpr float centre = 10.0f, innerRadius = 5.0f, outerRadius = 10.0f;

    juce::Path star;
    // Five points with an outer radius of 10 around 10, 10 keep the star inside a box of 20 by 20.
    star.addStar ({ centre, centre }, 5, innerRadius, outerRadius, 0.0f);

    juce::DrawablePath drawable;
    drawable.setPath (star);
    drawable.setFill (favouriteStarColour);
    drawable.setStrokeThickness (2.0f);
    drawable.setStrokeFill (juce::Colours::transparentBlack);
    // The button copies the drawable, so the local one may end with this method.
    favoritesButton.setImages (&drawable);
}

// Sets the flag and the visibility but places nothing; bounds follow with the next resized(),
// which the constructor calls afterwards.
void AP_Layout::showPresetControls()
{
    presetControlsShown = true;

    for (auto* c : std::initializer_list<juce::Component*> { &nextPresetButton, &previousPresetButton,
                                                              &presetsBox, &browseButton, &saveButton })
        c->setVisible (true);
}

void AP_Layout::openSavePanel()
{
    if (auto* plugin = dynamic_cast<InternalPlugin*> (&processor))
        showProcessorPanel (std::make_unique<PresetSavePanel> (plugin), "Save Preset");
}

//==============================================================================
bool AP_Layout::isEffectPluginBuild() const
{
    juce::PluginDescription description;
    processor.fillInPluginDescription (description);
    // Any wrapper type but standalone passes, the undefined one included, provided the processor
    // does not describe itself as an instrument.
    return ! description.isInstrument && processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone;
}

// Returns the x at which the preset controls begin: margin without the switches, else 2 * margin +
// 36, as both are 18 wide. Where they are not placed here they keep their initial empty bounds and
// so do not show.
int AP_Layout::layOutSwitches()
{
    // An effect plug-in keeps its "Enabled" and "Live" switches at the left of the header.
    if (! isEffectPluginBuild() || enableButton == nullptr)
        return margin;

    enableButton->setBounds (margin, headerTop, buttonSize, buttonSize);
    liveButton->setBounds (enableButton->getRight(), headerTop, buttonSize, buttonSize);
    return liveButton->getRight() + margin;
}

void AP_Layout::layOutHeader (int width)
{
    // With the preset controls hidden, just the menu button is placed; the monitor, the metronome
    // and the switches keep the bounds they had.
    if (! presetControlsShown)
    {
        for (auto* c : std::initializer_list<juce::Component*> { &nextPresetButton, &previousPresetButton,
                                                                  &presetsBox, &browseButton, &saveButton })
            c->setVisible (false);

        menuButton.setBounds (width - 20, 2, buttonSize, buttonSize);
        menuButton.toFront (false);
        return;
    }

    menuButton.setBounds (width - menuRightInset, headerTop, buttonSize, buttonSize);
    menuButton.setVisible (true);
    menuButton.toFront (false);

    // x runs leftwards from the right end. The monitor covers width - 76 to width - 26, which
    // leaves 4 pixels before the menu button at width - 22.
    auto x = width - cpuMonitorRightInset;
    cpuMonitor->setBounds (x, headerTop, cpuMonitorWidth, buttonSize);

    // A visible strip pushes x further left, so that the debug button below lands beside it and
    // not on it.
    if (metronome.isVisible())
    {
        metronome.setBounds (x - metronomeWidth - margin, headerTop, metronomeWidth, buttonSize);
        x -= metronomeWidth + margin;
    }

    // d runs rightwards from the left end: the previous button, the name box of 100, then the next
    // button. The save, browse and favourites buttons hang on its right edge.
    auto d = layOutSwitches();

    previousPresetButton.setBounds (d, headerTop, buttonSize, buttonSize);
    presetsBox.setBounds (previousPresetButton.getRight(), headerTop, presetBoxWidth, buttonSize);
    d = previousPresetButton.getRight() + presetBoxWidth;
    nextPresetButton.setBounds (d, headerTop, buttonSize, buttonSize);
    saveButton.setVisible (true);
    saveButton.setBounds (nextPresetButton.getRight() + margin, headerTop, buttonSize, buttonSize);
    browseButton.setBounds (saveButton.getRight(), headerTop, buttonSize, buttonSize);
    favoritesButton.setBounds (browseButton.getRight(), headerTop, buttonSize, buttonSize);

    if (sharedData->developerMode)
    {
        // The button becomes a child here, in developer mode; repeating the call on later passes
        // does not add it twice.
        addAndMakeVisible (debugButton);
        debugButton.setBounds (x - debugButtonWidth, headerTop, debugButtonWidth, buttonSize);
    }
}

void AP_Layout::resized()
{
    const auto width = getWidth();
    layOutHeader (width);

    // The favourites button takes 18 of the 25 pixels of this gap, so the first item starts 7
    // pixels after it.
    auto x = browseButton.getRight() + headerItemsGap;

    for (auto* item : headerItems)
    {
        // An item keeps its width, while its height is held between 5 and 20 so that it stays in
        // the header.
        item->setBounds (x, headerItemTop, item->getWidth(), juce::jlimit (5, 20, item->getHeight()));
        x += item->getWidth();
    }

    const auto favouritesShown = favoritesButton.getToggleState();
    // Starts one pixel above the header's bottom line and leaves a margin on both sides.
    const auto quickLaunchArea = juce::Rectangle<int> (margin, headerBottom - 1, width - 2 * margin, quickLaunchHeight);

    if (presetQuickLaunch != nullptr)
    {
        presetQuickLaunch->setVisible (favouritesShown);
        presetQuickLaunch->setBounds (quickLaunchArea);
    }

    // Three cases: below the favourites row, directly below the header, or at the top margin when
    // the preset controls are hidden and the header takes no room.
    const auto top = favouritesShown ? quickLaunchArea.getBottom() + margin
                                     : (presetControlsShown ? headerBottom : margin);
    deckView->setTopLeftPosition (margin, top);

    // Derived from the deck view and not from the present size, so a different size given from
    // outside is replaced by this one.
    const auto wanted = juce::Rectangle<int> (getX(), getY(), deckView->getWidth() + 2 * margin,
                                              deckView->getBottom() + 2 * margin);
    // setBounds() runs resized() again when the size changes, and that pass puts the right-hand
    // header items at the final width. It then finds the bounds as wanted, which ends the
    // recursion.
    if (getBounds() != wanted)
        setBounds (wanted);
}

//==============================================================================
void AP_Layout::gradientPoints (juce::Point<float>& centre, juce::Point<float>& edge) const
{
    // The way from the layout's centre to the monitor's centre, both on the screen. Shifting the
    // gradient by it makes the light seem fixed to the monitor while the window moves.
    const auto offset = ScreenGeometry::monitorAreaOf (*this).getCentre() - getScreenBounds().getCentre();

    centre = (getBounds().getCentre() + offset).toFloat();
    // Both points move by the same offset, so the radius stays half the diagonal for a layout at
    // 0, 0. At 1000 by 600 with an offset of -100, 0 the centre is 400, 300 and the edge -100, 0.
    edge = offset.toFloat();
}

void AP_Layout::paint (juce::Graphics& g)
{
    updateShiftedColours();
    // The component is declared opaque, so its whole area has to be covered before anything else
    // is drawn.
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));

    const auto panel = findColour (StyleSheet::schemePanelId);
    // The hue turns with the width: 1500 pixels give 1500 / 15000, a tenth of the colour circle.
    const auto rim = panel.withMultipliedBrightness (rimDarkening).withRotatedHue ((float) getWidth() / 15000.0f);
    const auto ring = rim.withMultipliedBrightness (ringBrightening);

    juce::Point<float> centre, edge;
    gradientPoints (centre, edge);

    juce::ColourGradient gradient (panel, centre, rim, edge, true);
    // The ring has 0.75 * 1.2 = 0.9 of the panel's brightness. From the centre it falls to 0.9 at
    // two thirds of the radius, then faster to 0.75 at the rim.
    gradient.addColour (0.66, ring);
    g.setGradientFill (gradient);
    g.fillAll();
}

void AP_Layout::paintOverChildren (juce::Graphics& g)
{
    const auto background = findColour (StyleSheet::schemeBackgroundId);

    juce::Point<float> centre, edge;
    gradientPoints (centre, edge);

    // Alpha 0 at the centre and at the stop of 0.1 keeps the middle clear. From there it rises to
    // 0x73, or 115 of 255, at the rim, so the children are dimmed towards the edges.
    juce::ColourGradient vignette (background.withRotatedHue (0.2f).withAlpha ((juce::uint8) 0), centre,
                                   background.withAlpha (vignetteAlpha), edge, true);
    vignette.addColour (0.1, background.withRotatedHue (0.25f).withAlpha ((juce::uint8) 0));
    g.setGradientFill (vignette);
    g.fillAll();
}

//==============================================================================
void AP_Layout::buttonClicked (juce::Button* button)
{
    // Tested in the two branches that use it directly; openSavePanel() and openPresetBrowser()
    // make the same cast themselves.
    auto* plugin = dynamic_cast<InternalPlugin*> (&processor);

    if (button == &menuButton)
        showMainMenu();
    else if (button == &nextPresetButton && plugin != nullptr)
        plugin->loadNextPreset();
    else if (button == &previousPresetButton && plugin != nullptr)
        plugin->loadPreviousPreset();
    else if (button == &saveButton)
        openSavePanel();
    else if (button == &browseButton)
        openPresetBrowser();
}

bool AP_Layout::offersAudioSettings() const
{
    // Inside a plug-in host the audio and MIDI devices belong to the host, so the panel is offered
    // just for the standalone and the undefined wrapper.
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone
        || processor.wrapperType == juce::AudioProcessor::wrapperType_Undefined;
}

void AP_Layout::openAudioSettings()
{
    if (offersAudioSettings())
        showProcessorPanel (std::make_unique<AudioSettingsLayout>(), "Audio & Midi");
}

void AP_Layout::openUpdates()
{
    // Needs no InternalPlugin: with another processor the panel opens all the same, with a null
    // subject.
    showProcessorPanel (std::make_unique<AutoUpdaterUI> (sharedData->getAutoUpdater(), sharedData->getUserRecordCopy()),
                  "Velmora Software Plugins");
}

void AP_Layout::showAccountWindow()
{
    if (auto* plugin = dynamic_cast<InternalPlugin*> (&processor))
        showProcessorPanel (std::make_unique<AccountUI> (plugin), "My Account");
}

void AP_Layout::openPresetBrowser()
{
    if (auto* plugin = dynamic_cast<InternalPlugin*> (&processor))
        PresetBrowserLayout::open (*plugin);
}

void AP_Layout::showInWindow (std::unique_ptr<juce::Component> panel, const juce::String& title, InternalPlugin* subject)
{
    // release() gives up ownership, so the panel must not be used or deleted on this side
    // afterwards.
    SettingsWindow::showOverScreen (title, panel.release(), subject);
}

void AP_Layout::showProcessorPanel (std::unique_ptr<juce::Component> panel, const juce::String& title)
{
    showInWindow (std::move (panel), title, dynamic_cast<InternalPlugin*> (&processor));
}

int AP_Layout::colourEditorX() const
{
    // Centred, unless that would cover the left end of a shown metronome strip ("BPM"): then
    // just far enough left to clear it.
    const auto centred = getWidth() / 2 - ColorShifter::defaultWidth / 2;

    if (! metronome.isVisible())
        return centred;

    // The second value puts the editor's right edge one margin left of the strip. The smaller x
    // wins, so the editor moves left from the centre but not right; on a narrow layout the result
    // can be negative.
    return juce::jmin (centred, metronome.getX() - margin - ColorShifter::defaultWidth);
}

void AP_Layout::openColourEditor()
{
    // The editor deletes itself once it loses the focus.
    auto* shifter = new ColorShifter (findColour (StyleSheet::schemeSeedTintId));
    // Must come before grabKeyboardFocus(), since a component has to be showing to take the focus.
    // Without the focus the editor could not lose it, and its way of closing would not start.
    addAndMakeVisible (shifter);
    shifter->setBounds (colourEditorX(), 0, ColorShifter::defaultWidth, ColorShifter::defaultHeight);
    shifter->grabKeyboardFocus();
}
