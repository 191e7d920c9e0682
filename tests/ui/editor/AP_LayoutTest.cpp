/*
 * Checks the main editor layout around the deck view: where the header controls fall, which menu
 * entries each kind of build and account gets, and what a menu choice opens. A test makes a
 * processor of a given wrapper type, hands the layout a plain component of known size as its deck
 * view, then calls the layout directly or drives it with simulated clicks. Settings windows stand
 * outside the layout, so they are searched for on the desktop by title. Triggered clicks travel as
 * messages, so the message loop is pumped before their effect is checked. The last tests take the
 * audio settings page alone.
 */
#include "EditorFixture.h"

#include "ui/editor/AP_Layout.h"
#include "ui/editor/AudioSettingsLayout.h"
#include "ui/online/AccountUI.h"
#include "ui/online/PresetBrowserLayout.h"
#include "ui/params/AutomationControl.h"
#include "ui/presets/PresetSavePanel.h"
#include "base/style/StyleSheet.h"
#include "ui/windows/ColorShifter.h"
#include "ui/windows/Screen.h"
#include "ui/widgets/DisplayWindow.h"
#include "ui/windows/SettingsWindow.h"
#include "support/DrawnTextCheck.h"
#include "support/FakeAudioDeviceType.h"
#include "support/MessagePump.h"
#include "support/TextFitWalk.h"
#include "support/UserInput.h"

namespace
{
    // Walks the menu and its submenus in order and collects the ids. Separators and section
    // headings carry id 0 and are left out. The enabled state is not looked at, so a greyed entry
    // counts too.
    juce::Array<int> itemIds (const juce::PopupMenu& menu)
    {
        juce::Array<int> ids;

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID != 0)
                ids.add (it.getItem().itemID);

        return ids;
    }

    /** The settings window of that title standing in a screen on the desktop, or none. */
    SettingsWindow* settingsWindowTitled (const juce::String& title)
    {
        // A settings window is a child of its screen, and the screen is what stands on the
        // desktop, so the search goes one level below the desktop's components. The first match is
        // returned; a second window of the same title goes unnoticed here.
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            for (auto* child : desktop.getComponent (i)->getChildren())
                if (auto* window = dynamic_cast<SettingsWindow*> (child); window != nullptr && window->getTitle() == title)
                    return window;

        return nullptr;
    }
}

class MainLayout  : public EditorFixture {};

// The expected numbers follow from a 1000 by 600 deck: 4 pixels at each side give 1008, and 26
// above with 8 below give 634. The favourites row adds 38 both to the deck's top (26 to 64) and to
// the height (634 to 672). In a plug-in the enable and live buttons, 18 wide each from x 4, end at
// 40 and the step button starts at 44; standalone it starts at 4.
TEST_F (MainLayout, FramesTheDeckViewBelowTheHeaderAndTheFavouritesRow)
{
    struct Case { juce::AudioProcessor::WrapperType type; bool favourites; juce::Point<int> deck; juce::Rectangle<int> size; int previousX; };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3,       false, { 4, 26 }, { 1008, 634 }, 44 },
        { juce::AudioProcessor::wrapperType_VST3,       true,  { 4, 64 }, { 1008, 672 }, 44 },
        { juce::AudioProcessor::wrapperType_Standalone, false, { 4, 26 }, { 1008, 634 }, 4 },
    };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor (c.type);
        // The layout takes the deck view over but only refers to the processor, which is therefore
        // declared first so that it is destroyed last.
        AP_Layout layout (deckView (1000, 600), *processor);
        // The star is switched without a notification, so resized() is called by hand to bring the
        // layout up to date.
        layout.favoritesButton.setToggleState (c.favourites, juce::dontSendNotification);
        layout.resized();

        EXPECT_EQ (layout.getDeckView().getPosition(), c.deck);
        EXPECT_EQ (layout.getLocalBounds(), c.size);
        EXPECT_EQ (layout.previousPresetButton.getX(), c.previousX);
        // The right-hand controls are measured from the right edge: the menu button spans 986 to
        // 1004, and the CPU monitor 932 to 982, 4 pixels before it.
        EXPECT_EQ (layout.menuButton.getBounds(), juce::Rectangle<int> (1008 - 22, 4, 18, 18));
        EXPECT_EQ (layout.getCpuMonitor()->getBounds(), juce::Rectangle<int> (1008 - 76, 4, 50, 18));

        // Asked for the plug-in cases alone, because standalone the step button takes this place
        // at x 4.
        if (c.type == juce::AudioProcessor::wrapperType_VST3)
        {
            EXPECT_EQ (layout.getEnableButton()->getBounds(), juce::Rectangle<int> (4, 4, 18, 18));
            EXPECT_EQ (layout.getLiveButton()->getBounds(), juce::Rectangle<int> (22, 4, 18, 18));
        }

        // The preset box fills the place between the step buttons; the favourites row sits
        // under the star while the star is on.
        EXPECT_EQ (layout.presetsBox.getBounds(), juce::Rectangle<int> (c.previousX + 18, 4, 100, 18));
        // With the step button at 44 the box spans 62 to 162, and the next button has to begin
        // exactly there.
        EXPECT_EQ (layout.nextPresetButton.getX(), layout.presetsBox.getRight());
        EXPECT_EQ (layout.presetsBox.getProcessor(), processor.get());
        ASSERT_NE (layout.presetQuickLaunch, nullptr);
        EXPECT_EQ (layout.presetQuickLaunch->isVisible(), c.favourites);

        if (c.favourites)
        {
            // The row ends at 25 + 35 = 60, which leaves 4 pixels before the deck at 64.
            EXPECT_EQ (layout.presetQuickLaunch->getBounds(), juce::Rectangle<int> (4, 25, 1000, 35));
            EXPECT_GT (layout.presetQuickLaunch->getY(), layout.favoritesButton.getBottom());
        }
    }
}

TEST_F (MainLayout, SaveOpensTheSavePanelInASettingsWindow)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    AP_Layout layout (deckView (550, 340), *processor);
    EXPECT_TRUE (layout.saveButton.isEnabled());

    const auto findScreen = []
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* screen = dynamic_cast<Screen*> (desktop.getComponent (i)))
                return screen;

        return static_cast<Screen*> (nullptr);
    };

    // A screen left standing by an earlier test would be found in place of the new one, so the
    // test stops here if there is one.
    ASSERT_EQ (findScreen(), nullptr);
    // The handler is called directly, not through a click message, so the window has to exist as
    // soon as the call returns.
    layout.buttonClicked (&layout.saveButton);

    // The safe pointer turns null when the screen is deleted; a plain pointer would dangle in the
    // wait at the end.
    juce::Component::SafePointer<Screen> screen (findScreen());
    ASSERT_NE (screen, nullptr);
    auto* window = dynamic_cast<SettingsWindow*> (screen->getContent());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getTitle(), "Save Preset");
    auto* panel = dynamic_cast<PresetSavePanel*> (window->getContent());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getLocalBounds(), juce::Rectangle<int> (0, 0, 300, 420));

    // triggerClick() only posts the click, so the screen is still there on return and goes while
    // messages are pumped.
    window->getCloseButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return screen == nullptr; }));
}

TEST_F (MainLayout, TheMenuOffersTheAudioPageOnlyOutsidePlugIns)
{
    auto standalone = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    AP_Layout standaloneLayout (deckView (550, 340), *standalone);
    // Ids 1 to 5 are the whole menu for an account without admin entries; the plug-in's list below
    // lacks just id 2.
    EXPECT_EQ (itemIds (standaloneLayout.createMainMenu()), juce::Array<int> ({ 1, 2, 3, 4, 5 }));
    EXPECT_FALSE (standaloneLayout.metronome.isVisible());

    auto plugIn = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    AP_Layout plugInLayout (deckView (550, 340), *plugIn);
    EXPECT_EQ (itemIds (plugInLayout.createMainMenu()), juce::Array<int> ({ 1, 3, 4, 5 }));

    // Asking for the page anyway opens nothing in a plug-in.
    plugInLayout.handleMenuResult (AP_Layout::audioMidiItem);
    EXPECT_EQ (settingsWindowTitled ("Audio & Midi"), nullptr);
}

// Shows that the admin entries depend on the shared account record at the moment the menu is
// built: the layout is made before the record is filled, and the next menu has them all the same.
TEST_F (MainLayout, PrivilegedAccountsGetTheAdminEntriesInSteppedHues)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    AP_Layout layout (deckView (550, 340), *processor);

    shared->userRecord.setProperty ("id", 7, nullptr);
    shared->userRecord.setProperty ("email", "developer@velmora-software.example", nullptr);
    const auto menu = layout.createMainMenu();
    EXPECT_EQ (itemIds (menu), juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));

    juce::Array<juce::Colour> colours;

    // Ids from showDebugItem upwards are the admin entries, 6 to 11, hence the six colours
    // expected below.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID >= AP_Layout::showDebugItem)
            colours.add (it.getItem().colour);

    ASSERT_EQ (colours.size(), 6);
    EXPECT_EQ (colours[0], StyleSheet::getInstalled().findColour (StyleSheet::schemeTextId));

    // Each colour is compared with the one before, not with the first. Colours are stored in 8-bit
    // channels, so five turns of 0.02 with rounding in between can differ from a single turn of
    // 0.10.
    for (int i = 1; i < colours.size(); ++i)
        EXPECT_EQ (colours[i], colours[i - 1].withRotatedHue (0.02f)) << i;

    // Taking away the id is enough to lose the entries, even though the e-mail address stays in
    // the record.
    shared->userRecord.removeProperty ("id", nullptr);
    EXPECT_EQ (itemIds (layout.createMainMenu()), juce::Array<int> ({ 1, 2, 3, 4, 5 }));
}

TEST_F (MainLayout, MenuResultsOpenTheAudioPageAndTheDebugHeader)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    AP_Layout layout (deckView (550, 340), *processor);

    layout.handleMenuResult (AP_Layout::audioMidiItem);
    pumpMessages (100);
    auto* window = settingsWindowTitled ("Audio & Midi");
    ASSERT_NE (window, nullptr);

    auto* page = dynamic_cast<AudioSettingsLayout*> (window->getContent());
    ASSERT_NE (page, nullptr);
    // The page is 400 by 500 and the selector is inset by 10 on each side, which makes it 380
    // wide. Its height is replaced before the comparison below, so that check covers position and
    // width alone.
    EXPECT_EQ (page->getLocalBounds(), juce::Rectangle<int> (0, 0, 400, 500));
    // The framework's selector then fits its height to the rows it shows.
    EXPECT_EQ (page->getSelector().getBounds().withHeight (480), juce::Rectangle<int> (10, 10, 380, 480));

    // The window closes, and its screen with it, when the user is done.
    window->getCloseButton().triggerClick();
    // Once this pump has run the window is deleted, so the pointer must not be used again; the
    // next check searches afresh.
    pumpMessages (100);
    EXPECT_EQ (settingsWindowTitled ("Audio & Midi"), nullptr);

    EXPECT_FALSE (layout.debugButton.isShowing());
    layout.handleMenuResult (AP_Layout::showDebugItem);
    EXPECT_TRUE (shared->developerMode);
    // The visible flag and the parent are checked because isShowing() also needs a window on the
    // desktop, which this layout does not have.
    EXPECT_TRUE (layout.debugButton.isVisible());
    EXPECT_EQ (layout.debugButton.getParentComponent(), &layout);
    // The flag lives in the shared data, which outlives the layout, so it is put back before the
    // test ends.
    shared->developerMode = false;
}

TEST_F (MainLayout, AutomationOpensTheAutomationPanelOnTheProcessor)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    AP_Layout layout (deckView (550, 340), *processor);

    const auto menu = layout.createMainMenu();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == AP_Layout::automationItem)
            EXPECT_TRUE (it.getItem().isEnabled);

    layout.handleMenuResult (AP_Layout::automationItem);
    auto* window = settingsWindowTitled ("Automation");
    ASSERT_NE (window, nullptr);

    auto* panel = dynamic_cast<AutomationControl*> (window->getContent());
    ASSERT_NE (panel, nullptr);
    EXPECT_FALSE (panel->drawBackground);
    // The panel has to work on the very processor the layout was built for, so the pointers are
    // compared.
    EXPECT_EQ (panel->getList().getPlugin(), processor.get());

    // settingsWindowTitled() stops at its first match, so a separate count is needed to show that
    // one choice opened one window and not two.
    int windows = 0;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        for (auto* child : desktop.getComponent (i)->getChildren())
            if (auto* w = dynamic_cast<SettingsWindow*> (child); w != nullptr && w->getTitle() == "Automation")
                ++windows;

    EXPECT_EQ (windows, 1);

    window->getCloseButton().triggerClick();
    pumpMessages (100);
    EXPECT_EQ (settingsWindowTitled ("Automation"), nullptr);
}

TEST_F (MainLayout, MyAccountAndBrowseOpenTheirPanelsForTheProcessor)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    AP_Layout layout (deckView (550, 340), *processor);

    // The iterator keeps a reference to the menu: the menu must outlive the loop.
    const auto menu = layout.createMainMenu();

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == AP_Layout::accountItem)
            EXPECT_TRUE (it.getItem().isEnabled);

    layout.handleMenuResult (AP_Layout::accountItem);
    auto* account = settingsWindowTitled ("My Account");
    ASSERT_NE (account, nullptr);
    EXPECT_NE (dynamic_cast<AccountUI*> (account->getContent()), nullptr);

    ASSERT_TRUE (layout.browseButton.isEnabled());
    // Unlike handleMenuResult(), a triggered click arrives through the message loop, so a short
    // pump comes before the search.
    layout.browseButton.triggerClick();
    pumpMessages (20);
    // The browser's title is built from the processor's name, so the test asks the processor for
    // it.
    auto* browser = settingsWindowTitled (processor->getName() + " Presets");
    ASSERT_NE (browser, nullptr);
    EXPECT_NE (dynamic_cast<PresetBrowserLayout*> (browser->getContent()), nullptr);

    // Both clicks are posted first and one pump then serves them; neither pointer is used after
    // it.
    for (auto* window : { account, browser })
        window->getCloseButton().triggerClick();

    pumpMessages (100);
    EXPECT_EQ (settingsWindowTitled ("My Account"), nullptr);
}

// The colour editor is a direct child of the layout, not a settings window, so it is looked for
// among the layout's children. At a width of 1008 it is centred: 504 - 75 = 429.
TEST_F (MainLayout, ChangeColorsOpensTheColourEditorAtTheTop)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    AP_Layout layout (deckView (1000, 600), *processor);
    layout.handleMenuResult (AP_Layout::changeColoursItem);

    ColorShifter* shifter = nullptr;

    for (auto* child : layout.getChildren())
        if (auto* s = dynamic_cast<ColorShifter*> (child))
            shifter = s;

    ASSERT_NE (shifter, nullptr);
    EXPECT_EQ (shifter->getBounds(), juce::Rectangle<int> (1008 / 2 - 75, 0, 150, 150));
    // A parent component does not delete its children, so the test does it. Deleting the panel
    // also takes it out of its parent, and the layout is then destroyed without it.
    delete shifter;
}

// At 558 the centred panel would run from 279 - 75 = 204 to 354. The expected 194 ends it at 344,
// so it has moved 10 pixels to the left. At 1008 it stays at 429.
TEST_F (MainLayout, TheColourEditorLeavesTheShownMetronomeWhole)
{
    // 558 is the program's own layout width, where the centred panel reached over "BPM"; at
    // 1008 the panel's own place is clear of the strip and is kept.
    const struct { int deckWidth; int expectedX; } cases[] = { { 550, 194 }, { 1000, 1008 / 2 - 75 } };

    for (const auto& c : cases)
    {
        auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
        AP_Layout layout (deckView (c.deckWidth, 340), *processor);
        layout.metronome.setVisible (true);
        // The metronome has to be shown and given its bounds before the panel opens, since the
        // panel's place depends on them.
        layout.resized();
        layout.handleMenuResult (AP_Layout::changeColoursItem);

        // Declared after the layout, so it is destroyed first and leaves the layout's children
        // before the layout goes.
        std::unique_ptr<ColorShifter> shifter;

        for (auto* child : layout.getChildren())
            if (auto* s = dynamic_cast<ColorShifter*> (child))
                shifter.reset (s);

        ASSERT_NE (shifter, nullptr);
        const auto where = "a layout " + juce::String (layout.getWidth()) + " wide";
        EXPECT_EQ (shifter->getBounds(), juce::Rectangle<int> (c.expectedX, 0, 150, 150)) << where;
        EXPECT_FALSE (shifter->getBounds().intersects (layout.metronome.getBounds())) << where;
        // The number returned has to exceed 3, so a run that met hardly any text does not count as
        // a success.
        EXPECT_GT (expectEveryDrawnTextReadable (layout, where + " with the colour editor open"), 3);
        UserInput::saveScreenshot (layout, "colour-editor-beside-metronome-" + juce::String (layout.getWidth()));
    }
}

// Uses a real window and simulated mouse input, because the panel's life hangs on the keyboard
// focus, which a component can only hold while it is showing on the desktop.
TEST_F (MainLayout, ChangeColorsChosenWithTheMouseOpensThePanelUntilItLosesTheFocus)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    AP_Layout layout (deckView (550, 340), *processor);
    ASSERT_TRUE (UserInput::showInWindow (layout, layout.getBounds().withPosition (60, 60)));

    UserInput::click (layout.menuButton);
    ASSERT_TRUE (UserInput::chooseMenuItem ("Change Colors"));

    const auto findShifter = [&layout]() -> ColorShifter*
    {
        for (auto* child : layout.getChildren())
            if (auto* s = dynamic_cast<ColorShifter*> (child))
                return s;

        return nullptr;
    };

    juce::Component::SafePointer<ColorShifter> shifter;
    // The predicate also stores what it finds, so once the wait succeeds the safe pointer already
    // watches the panel.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return (shifter = findShifter()) != nullptr; }, 2000));

    // It stays, with the focus, well beyond its first checks.
    pumpMessages (1000);
    // Null here would mean that the panel closed during the pumped second. The focus check further
    // down passes true, so that focus on a child of the panel counts as well.
    ASSERT_NE (shifter, nullptr);
    EXPECT_TRUE (shifter->isShowing());
    EXPECT_TRUE (shifter->hasKeyboardFocus (true));
    UserInput::saveScreenshot (layout, "main-layout-change-colors");

    // A click elsewhere in the window takes the focus, and the panel closes.
    UserInput::click (layout, { 100, layout.getHeight() - 40 });
    // The layout is 374 high, so the click at y 334 is well below the panel, which ends at 150.
    // The panel need not close at once; the wait allows up to a second.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shifter == nullptr; }, 1000));
}

TEST_F (MainLayout, AMenuClosedAfterItsLayoutWentDoesNothing)
{
    // Notices that other tests left come and go on their own time, so only the others count.
    const auto windowsButNotices = []
    {
        auto& desktop = juce::Desktop::getInstance();
        int count = 0;

        // Notices are DisplayWindow objects and add 0 to the count; other desktop components add
        // 1.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            count += dynamic_cast<DisplayWindow*> (desktop.getComponent (i)) == nullptr ? 1 : 0;

        return count;
    };

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    // Held by pointer so that the layout can be destroyed in mid-test, while its menu is still
    // open.
    auto layout = std::make_unique<AP_Layout> (deckView (550, 340), *processor);
    const auto windowsBefore = windowsButNotices();
    layout->addToDesktop (0);
    layout->setVisible (true);

    layout->menuButton.triggerClick();
    // The layout itself adds one window to the count, so the menu is there only when the count is
    // at least two above the start.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return windowsButNotices() > windowsBefore + 1; }, 2000)) << "the menu opened";
    layout.reset();

    // The menu's result reaches a layout that is gone: nothing happens, and its window goes
    // (a use of the freed layout would stop this program under AddressSanitizer).
    juce::PopupMenu::dismissAllActiveMenus();
    // Back at the starting count, both the layout's window and the menu's are gone.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return windowsButNotices() == windowsBefore; }, 2000))
        << windowsButNotices() << " windows, " << windowsBefore << " before";
}

TEST_F (MainLayout, TheAudioPageStripsColoursSetOnTheSelectorsChildren)
{
    AudioSettingsLayout page;
    page.resized();
    auto& selector = page.getSelector();
    ASSERT_GT (selector.getNumChildComponents(), 0);

    auto* child = selector.getChildComponent (0);
    child->setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    // Setting a colour does not cause a new layout, so resized() is called again; it is this call
    // that has to remove the red.
    page.resized();

    EXPECT_FALSE (child->isColourSpecified (juce::ComboBox::backgroundColourId));
    EXPECT_EQ (child->findColour (juce::Slider::thumbColourId), VL_AudioDevSelector::thumbColour);
}

TEST_F (MainLayout, TheAudioPageShowsTheFrameworksTextsForEmptyDeviceLists)
{
    // With a MIDI device attached the lists would not be empty and their placeholder texts would
    // not appear, so the test is skipped, not failed.
    if (! juce::MidiInput::getAvailableDevices().isEmpty() || ! juce::MidiOutput::getAvailableDevices().isEmpty())
        GTEST_SKIP() << "this machine has MIDI devices";

    AudioSettingsLayout page;
    ASSERT_TRUE (UserInput::showInWindow (page, page.getBounds().withPosition (80, 80)));
    auto& selector = page.getSelector();

    juce::ListBox* inputs = nullptr;
    juce::ComboBox* output = nullptr;

    // Only direct children are looked at, and a later match replaces an earlier one: with several
    // combo boxes, the last in child order is kept.
    for (auto* child : selector.getChildren())
    {
        if (auto* list = dynamic_cast<juce::ListBox*> (child))
            inputs = list;

        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            output = box;
    }

    ASSERT_NE (inputs, nullptr);
    ASSERT_NE (output, nullptr);
    // Id 0 means that nothing is selected, the state in which a combo box shows its placeholder
    // text.
    EXPECT_EQ (output->getSelectedId(), 0);
    EXPECT_EQ (output->getTextWhenNothingSelected(), "<< none >>");

    EXPECT_GT (expectEveryTextFits (page, "the audio page"), 5);

    // The text of the empty list is drawn, grey, in its upper half.
    const auto image = UserInput::saveScreenshot (page, "audio-midi-page");
    const auto shot = juce::ImageFileFormat::loadFrom (image);
    // The list's bounds are relative to the selector. Adding the selector's position turns them
    // into page coordinates, in which the screenshot is read.
    const auto area = inputs->getBounds().withHeight (inputs->getHeight() / 2) + selector.getPosition();
    int textPixels = 0;

    // Brightness above 0.3 separates the grey text from the darker background behind it.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (shot.getPixelAt (x, y).getBrightness() > 0.3f)
                ++textPixels;

    EXPECT_GT (textPixels, 50);
    // The font is measured at half a row's height, so rows of 22 pixels would mean an 11 pixel
    // font; at that size the text has to fit the list's width.
    EXPECT_LE (juce::Font (0.5f * (float) inputs->getRowHeight()).getStringWidthFloat (VL_AudioDevSelector::noMidiInputsText()),
               (float) inputs->getWidth());
}

TEST_F (MainLayout, TheAudioPageShowsALongDeviceNameWhole)
{
    // The system's name for the sound server's device, the longest a Linux machine offers.
    const juce::String longName { "Playback/recording through the PulseAudio sound server" };

    auto& manager = shared->getAudioDeviceManager();
    const auto previousType = manager.getCurrentAudioDeviceType();
    // The manager takes ownership of the fake type. It has to be added before the next line can
    // select it by name.
    manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> (juce::StringArray { longName, "Fake B" }));
    manager.setCurrentAudioDeviceType ("Fake", true);
    // Runs when the test ends, also after a failed assertion. The page is declared later and so is
    // destroyed before the device type is switched back.
    const juce::ScopeGuard restore { [&] { manager.setCurrentAudioDeviceType (previousType, true); } };
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);

    AudioSettingsLayout page;
    ASSERT_TRUE (UserInput::showInWindow (page, page.getBounds().withPosition (80, 80)));
    pumpMessages (50);

    int boxesWithTheName = 0;
    // A std::function and not a plain lambda, because it has to call itself by name to reach boxes
    // nested at any depth.
    std::function<void (juce::Component&)> count = [&] (juce::Component& c)
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c); box != nullptr && box->getText() == longName)
            ++boxesWithTheName;

        for (auto* child : c.getChildren())
            count (*child);
    };
    count (page);

    // getText() gives the stored text whether or not it fits its box, so the check after this one
    // looks at the drawn text.
    EXPECT_EQ (boxesWithTheName, 2);
    EXPECT_GT (expectEveryTextFits (page, "the audio page with a long device name"), 8);
    UserInput::saveScreenshot (page, "audio-midi-page-long-device-name");

    // The device the page opens is still the one the box names.
    EXPECT_EQ (manager.getAudioDeviceSetup().outputDeviceName, longName);
}
