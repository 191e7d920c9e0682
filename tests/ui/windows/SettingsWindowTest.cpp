/*
 * Follows a settings panel through its life inside a window on a dimmed full-area screen, or
 * detached as a desktop window of its own. Ownership runs downwards: the screen takes the window
 * and the window takes the panel, so the fixture keeps only safe pointers, which turn null on
 * deletion, and a count of destroyed panels. Tests open the chain, act on it through real window
 * events or direct calls, and then check who is left. Detaching removes the screen but keeps the
 * window and panel, and enters the window in a static list that must be empty again after closing.
 */
#include "WindowsFixture.h"

#include "base/style/ScreenGeometry.h"
#include "support/ScreenCapture.h"
#include "support/UserInput.h"
#include "ui/windows/Screen.h"
#include "ui/windows/SettingsWindow.h"

#include <functional>

namespace
{
    /** A panel that counts how often it is destroyed. */
    class CountedPanel  : public juce::Component
    {
    public:
        // The counter is held by reference, so it has to outlive the panel. TearDown() sees to
        // that by deleting leftovers while the fixture's members still exist.
        CountedPanel (int& deletionCount, int width, int height) : deletions (deletionCount)  { setSize (width, height); }
        ~CountedPanel() override                                                               { ++deletions; }

    private:
        int& deletions;
    };

    class SettingsWindowTest  : public WindowsFixture
    {
    protected:
        void TearDown() override
        {
            // Whatever a test left open goes before the shared data and the folders.
            delete screen.getComponent();
            // Deleting the screen also deletes a window still inside it. The safe pointer is then
            // null and this does nothing; a detached window, which has no screen, is deleted here.
            delete window.getComponent();
            pumpMessages (10);
        }

        /** Opens a panel the way every caller does: window, screen, and no pointer kept. */
        void open (int width = 200, int height = 100)
        {
            panel = new CountedPanel (deletions, width, height);
            window = new SettingsWindow ("Audio & Midi", panel);
            screen = new Screen (window);
        }

        void detach()
        {
            // Row 29 is the last one of the 30-pixel title strip. Afterwards the screen pointer is
            // null, as detaching deletes the screen.
            press (*window, { 50, 29 });
            ASSERT_TRUE (window->isDetached());
        }

        // Exactly one deletion is required, so a test that opens several panels in turn must set
        // the count back to zero before each.
        bool allGone() const        { return screen == nullptr && window == nullptr && deletions == 1; }

        int deletions = 0;
        juce::Component::SafePointer<juce::Component> panel;
        juce::Component::SafePointer<SettingsWindow> window;
        juce::Component::SafePointer<Screen> screen;
    };
}

TEST_F (SettingsWindowTest, WindowIsItsPanelWithATitleStripAndMargins)
{
    open (200, 100);

    // The panel gets 10 pixels at the left, right and bottom and 30 at the top: 200 + 20 = 220
    // wide and 100 + 40 = 140 high. The close button starts 25 pixels from the right edge, at 195.
    EXPECT_EQ (window->getBounds().getWidth(), 220);
    EXPECT_EQ (window->getBounds().getHeight(), 140);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (10, 30, 200, 100));
    EXPECT_EQ (window->getCloseButton().getBounds(), juce::Rectangle<int> (195, 5, 20, 20));
    EXPECT_EQ (window->getCloseButton().getButtonText(), "X");

    // A panel that grows carries its window with it, and the window stays centred on the screen.
    panel->setSize (300, 100);
    EXPECT_EQ (window->getWidth(), 320);
    EXPECT_EQ (window->getCloseButton().getX(), 320 - 25);
    // The window's bounds are relative to the screen it sits in, hence the comparison with the
    // screen's local bounds.
    EXPECT_EQ (window->getBounds().getCentre(), screen->getLocalBounds().getCentre());
}

TEST_F (SettingsWindowTest, ScreenDimsThePrimaryDisplaysWorkArea)
{
    open();

    EXPECT_TRUE (screen->isOnDesktop());
    EXPECT_TRUE (screen->isAlwaysOnTop());
    EXPECT_EQ (screen->getScreenBounds(), ScreenGeometry::primaryUserArea());
    EXPECT_EQ (window->getBounds().getCentre(), screen->getLocalBounds().getCentre());
    // The screen covers the work area without being modal in the framework's sense, so an alert
    // opened later can become the modal component.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    const auto image = snapshotOf (*screen);
    // The snapshot starts out transparent, so this is the dimming alone: black with an alpha of
    // 0xb2, or 178 of 255, about 70 per cent.
    EXPECT_EQ (image.getPixelAt (3, 3).getARGB(), 0xb2000000u);
    // The point falls within the panel's area. The panel paints nothing itself, so what shows
    // there is the window's own drawing over the dimming.
    EXPECT_NE (image.getPixelAt (window->getX() + 15, window->getY() + 50).getARGB(), 0xb2000000u);
}

TEST_F (SettingsWindowTest, ContentWithoutWidthGetsTheDefaultSize)
{
    // The panel goes straight into the screen with no window around it, and the size of 0 × 0 is
    // replaced by the defaults.
    screen = new Screen (panel = new CountedPanel (deletions, 0, 0));
    EXPECT_EQ (panel->getWidth(), Screen::defaultContentWidth);
    EXPECT_EQ (panel->getHeight(), Screen::defaultContentHeight);
}

TEST_F (SettingsWindowTest, ScreenWithoutContentNeverShows)
{
    juce::Component::SafePointer<Screen> empty (new Screen (nullptr));
    // Gives a showing that was only posted the chance to happen before its absence is checked.
    pumpMessages (20);

    EXPECT_FALSE (empty->isVisible());
    EXPECT_FALSE (empty->isOnDesktop());
    // This screen is not in the fixture's pointer, so TearDown() would not delete it.
    delete empty.getComponent();
}

TEST_F (SettingsWindowTest, EveryWayOfClosingDeletesScreenWindowAndPanelOnce)
{
    struct Case
    {
        const char* name;
        // The functions look up the fixture's pointers when they are called, so the table can be
        // built before anything is open and each one acts on the window of its own round.
        std::function<void()> close;
    };

    // Shutdown comes last: it deletes the framework's other shut-down objects too.
    const Case cases[] = {
        { "close button",      [this] { press (window->getCloseButton(), { 10, 10 }); } },
        { "close button command", [this] { window->getCloseButton().triggerClick(); } },
        { "press on dimming",  [this] { press (*screen, { 3, 3 }); } },
        { "panel hides",       [this] { panel->setVisible (false); } },
        { "panel resizes, then hides", [this] { panel->setSize (250, 250); panel->setVisible (false); } },
        { "shutdown",          []      { juce::DeletedAtShutdown::deleteAll(); } },
    };

    for (const auto& c : cases)
    {
        deletions = 0;
        open();
        c.close();
        // Some ways of closing, such as the posted button click, finish only once messages run.
        pumpMessages (30);

        EXPECT_EQ (screen.getComponent(), nullptr) << c.name;
        EXPECT_EQ (window.getComponent(), nullptr) << c.name;
        EXPECT_EQ (deletions, 1) << c.name;
    }
}

TEST_F (SettingsWindowTest, EscClosesTheTopmostWindowInItsScreenOrOnTheDesktop)
{
    open();
    // The second open() overwrites the fixture's pointers, so the first window and screen are
    // remembered here.
    const juce::Component::SafePointer<SettingsWindow> lower (window);
    const juce::Component::SafePointer<Screen> lowerScreen (screen);
    open (240, 120);

    // The newest window takes the focus once its screen's window has it.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return window != nullptr && window->hasKeyboardFocus (true); }, 3000));
    UserInput::saveScreenshot (*screen, "settings-window-before-esc");

    UserInput::press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return screen == nullptr && window == nullptr; }, 1000));
    // One key press may close only the newest window; the one beneath must survive it.
    ASSERT_NE (lower.getComponent(), nullptr);

    // Then the one beneath, here detached onto the desktop first, which gives it the focus.
    window = lower;
    // With the pointers set back, detach() works on the older window, and TearDown() can find it
    // should the test stop early.
    screen = lowerScreen;
    detach();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return window != nullptr && window->hasKeyboardFocus (true); }, 3000));
    UserInput::press (*window, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return window == nullptr; }, 1000));
}

TEST_F (SettingsWindowTest, PressOnTheTitleStripDetachesTheWindowOnce)
{
    open();
    const auto bounds = window->getBounds();

    // Rows 0 to 29 form the strip, so row 30 is the first that must not detach the window.
    press (*window, { 50, 30 });
    EXPECT_NE (screen.getComponent(), nullptr);
    EXPECT_EQ (window->getParentComponent(), screen.getComponent());

    press (*window, { 50, 29 });
    EXPECT_EQ (screen.getComponent(), nullptr);
    ASSERT_NE (window.getComponent(), nullptr);
    EXPECT_TRUE (window->isDetached());
    EXPECT_EQ (window->getBounds(), bounds);
    EXPECT_EQ (SettingsWindow::detachedWindows, juce::Array<juce::Component*> { window.getComponent() });
    // The panel must leave with its window instead of being deleted along with the screen.
    EXPECT_EQ (deletions, 0);

    // Later presses and drags on the title strip only move it.
    mouseEvent (*window, { 50, 10 }, juce::ModifierKeys::leftButtonModifier);
    // From (50, 10) to (90, 30) is 40 to the right and 20 down. The release that follows is
    // measured in the window after it has moved, and must not shift it any further.
    mouseEvent (*window, { 90, 30 }, juce::ModifierKeys::leftButtonModifier);
    mouseEvent (*window, { 90, 30 }, juce::ModifierKeys());

    EXPECT_EQ (window->getBounds(), bounds.translated (40, 20));
    EXPECT_EQ (SettingsWindow::detachedWindows.size(), 1);
}

TEST_F (SettingsWindowTest, CloseButtonOfADetachedWindowDeletesItAfterTheClick)
{
    open();
    detach();

    // Calls the handler directly to see the state at its return. The button belongs to the window,
    // so the window may only hide for now; deleting it here would destroy the button during its
    // own click.
    window->buttonClicked (&window->getCloseButton());
    ASSERT_NE (window.getComponent(), nullptr);
    EXPECT_FALSE (window->isVisible());

    pumpMessages (20);
    EXPECT_TRUE (allGone());
    EXPECT_TRUE (SettingsWindow::detachedWindows.isEmpty());
}

TEST_F (SettingsWindowTest, DetachedWindowClosesWithItsPanelAndAtShutdown)
{
    for (const bool atShutdown : { false, true })
    {
        // Each round opens a new panel, and allGone() accepts exactly one deletion.
        deletions = 0;
        open();
        detach();

        // A panel that changes its size on the desktop keeps its window centred on the display.
        panel->setSize (260, 100);
        // A detached window has no screen to be centred in, so its position is compared in desktop
        // coordinates.
        EXPECT_EQ (window->getScreenBounds().getCentre(), ScreenGeometry::primaryUserArea().getCentre());

        if (atShutdown)
            juce::DeletedAtShutdown::deleteAll();
        else
            panel->setVisible (false);

        // Checked without pumping messages: hiding the panel and shutting down both delete the
        // window at once, unlike the close button.
        EXPECT_TRUE (allGone()) << atShutdown;
        EXPECT_TRUE (SettingsWindow::detachedWindows.isEmpty()) << atShutdown;
    }
}

TEST_F (SettingsWindowTest, AnAlertOpenedOverAPageShowsAboveItAndTakesTheClick)
{
    // The framework's own alerts (a device the audio page could not open) and the program's
    // notices open while a page is shown: the alert takes every click, so it must be seen.
    open (300, 200);
    // Lets the page settle on the display before the alert opens over it.
    pumpMessages (200);

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Error when trying to open audio device!",
                                            "The device did not open.");
    // The alert deletes itself when it closes, so it is held by a safe pointer. If some other
    // component is modal, the cast gives null and the test stops.
    juce::Component::SafePointer<juce::AlertWindow> alert (dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()));
    ASSERT_NE (alert, nullptr);
    // Without an overlap the page could not cover the alert, and the check below would prove
    // nothing.
    ASSERT_TRUE (window->getScreenBounds().intersects (alert->getScreenBounds()));
    pumpMessages (300);

    // Takes the middle half in each direction: an alert of 400 × 200 leaves an area of 200 × 100.
    const auto area = alert->getScreenBounds().reduced (alert->getWidth() / 4, alert->getHeight() / 4);
    // Subtracting the alert's position turns desktop coordinates into its own. The image shows how
    // the area looks with nothing in front, and the grab from the display may differ from it by
    // less than a twentieth.
    const auto own = alert->createComponentSnapshot (area - alert->getScreenPosition(), true, 1.0f);
    EXPECT_LT (ScreenCapture::changedShare (ScreenCapture::grab (area), own), 0.05f) << "the alert is hidden on the screen";

    // Its button closes it, with a real click through its window.
    juce::Button* ok = nullptr;

    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            ok = button;

    ASSERT_NE (ok, nullptr);
    // The press goes through the alert's own window, so it also shows that the alert still
    // receives clicks while the page is open.
    press (*ok, ok->getLocalBounds().getCentre());
    pumpMessages (100);
    EXPECT_EQ (alert, nullptr);
}
