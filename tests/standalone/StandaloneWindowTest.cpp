/*
 * Drives the program's standalone window as a user would and checks its size limits, layout,
 * menus, pages and the pixels left on the screen. The fixture builds a processor and a window for
 * each test and waits until the window has settled. Input comes either from UserInput or, where
 * the window system's own events matter, from xdotool. Effects arrive through the message loop, so
 * tests pump messages until a condition holds, and use a fixed pause where no condition can tell
 * that the work is done. Pointers to pages, notices and menu items are looked up afresh, because
 * these objects vanish while messages run.
 */
#include "standalone/VL_Plugin_Standalone_Window.h"
#include "base/style/ScreenGeometry.h"
#include "deck/QL_Varazoviva_AP.h"
#include "support/TemporaryAppData.h"
#include "support/ServiceSwitchedOff.h"
#include "support/UserInput.h"
#include "support/ScreenCapture.h"
#include "support/WindowManagerHints.h"
#include "ui/widgets/DisplayWindow.h"
#include "ui/windows/ColorShifter.h"
#include "ui/windows/Screen.h"
#include "ui/deck/QuorlaneEditor.h"
#include "ui/editor/AP_Editor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** Runs xdotool with the arguments: the window system's own pointer and keyboard. */
    void xdotool (const juce::String& arguments)
    {
        juce::ChildProcess process;

        // A start that fails is not reported here: the caller notices it when the effect it waits
        // for never comes. Messages are not pumped during this wait, so the window reacts to the
        // input only once the caller pumps them.
        if (process.start ("xdotool " + arguments))
            process.waitForProcessToFinish (5000);
    }

    // Gives the two arguments mousemove takes: the point (5, 7) becomes "5 7".
    juce::String at (juce::Point<int> screenPoint)
    {
        return juce::String (screenPoint.x) + " " + juce::String (screenPoint.y);
    }

    /** The dimmed screen a settings page stands on, if one is open. */
    Screen* findScreen()
    {
        // Only components placed on the desktop themselves are searched, and the first match is
        // returned. The pointer holds until messages are next pumped, since the screen may be
        // deleted then; callers ask again instead of keeping it.
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* screen = dynamic_cast<Screen*> (desktop.getComponent (i)))
                return screen;

        return nullptr;
    }

    /** Opens the Audio & Midi page over its dimmed screen; true once it shows. */
    bool openAudioPage (AP_Layout& layout)
    {
        layout.openAudioSettings();

        // The null test comes first, as the page may not exist yet at the first polls.
        if (! pumpMessagesUntil ([] { return findScreen() != nullptr && findScreen()->isShowing(); }, 3000))
            return false;

        // The screen's window is mapped and focused by then.
        pumpMessages (500);
        return true;
    }

    // Tests that open the real window. The members are constructed before SetUp runs, so the
    // temporary data folder and the switched-off service are in place before the processor exists.
    class StandaloneWindow  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The processor's constructor reads this setting to learn its wrapper type, so it must
            // be set before the construction. It is put back straight after, so that a processor
            // made later does not inherit it.
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
            processor = std::make_unique<QL_Varazoviva_AP>();
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            window = std::make_unique<VL_Plugin_Standalone_Window> (*processor);
            // A fatal failure here makes GoogleTest skip the test's body, while TearDown still
            // runs.
            ASSERT_TRUE (UserInput::waitUntilSettled (*window));
        }

        void TearDown() override
        {
            // The window was built on a reference to the processor, so it has to go first.
            window.reset();
            processor.reset();
        }

        /** The editor lies wholly inside the window's content area, at its own shape. */
        void expectEditorFits (const char* when)
        {
            auto* editor = window->getEditor();
            // The content area is what remains of the window once its frame and title bar are
            // taken off, in the window's own coordinates, which are also those of the editor's
            // bounds.
            const auto area = window->getContentComponentBorder().subtractedFrom (window->getLocalBounds());
            EXPECT_TRUE (area.contains (editor->getBounds())) << when << ": " << editor->getBounds().toString() << " in " << area.toString();

            const auto* limits = editor->getConstrainer();
            // A failed ASSERT leaves this helper only; the calling test goes on.
            ASSERT_NE (limits, nullptr);
            // Whole pixels cannot hit the ratio exactly. At 800 x 500 it is 1.6, and one pixel
            // more of height gives about 1.597, well within the 0.01 allowed.
            EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), limits->getFixedAspectRatio(), 0.01) << when;
            EXPECT_GE (editor->getWidth(), limits->getMinimumWidth()) << when;
        }

        TemporaryAppData appData;
        const ServiceSwitchedOff noService;     // the editor would announce its session
        // Holding this pointer keeps the one shared instance alive for the whole test, before the
        // processor is made and after it is gone.
        juce::SharedResourcePointer<MySharedData> shared;
        std::unique_ptr<QL_Varazoviva_AP> processor;
        std::unique_ptr<VL_Plugin_Standalone_Window> window;
    };
}

TEST_F (StandaloneWindow, ItsSizeStaysWithinTheEditorsLimitsAndMaximisingFitsTheScreen)
{
    // The window's limits include its frame and the editor's do not. With a frame of 4 pixels at
    // each side, an editor minimum of 600 would need a window minimum of 608.
    const auto* limits = window->getConstrainer();
    const auto* editorLimits = window->getEditor()->getConstrainer();
    const auto frame = window->getContentComponentBorder();
    const auto workArea = ScreenGeometry::primaryUserArea();

    EXPECT_EQ (limits->getMinimumWidth(), editorLimits->getMinimumWidth() + frame.getLeftAndRight());
    EXPECT_EQ (limits->getMinimumHeight(), editorLimits->getMinimumHeight() + frame.getTopAndBottom());
    EXPECT_LE (limits->getMaximumWidth(), workArea.getWidth());
    EXPECT_LE (limits->getMaximumHeight(), workArea.getHeight());
    expectEditorFits ("opened");

    // The corner dragged far up and left stops at the smallest size.
    juce::Component* border = nullptr;

    // The resizer is found by its type among the window's direct children.
    for (auto* child : window->getChildren())
        if (dynamic_cast<juce::ResizableBorderComponent*> (child) != nullptr)
            border = child;

    ASSERT_NE (border, nullptr);
    // Two pixels in from the bottom right the press lands on the resizer's corner zone, so the
    // drag changes width and height together.
    const juce::Point<int> corner (border->getWidth() - 2, border->getHeight() - 2);
    UserInput::drag (*border, corner, { 20, 20 });
    EXPECT_EQ (window->getWidth(), limits->getMinimumWidth());
    EXPECT_EQ (window->getHeight(), limits->getMinimumHeight());
    expectEditorFits ("dragged small");
    UserInput::saveScreenshot (*window, "standalone-window-smallest");

    // Maximised with its button, the window takes the work area and the editor fits into it.
    auto* maximise = window->getMaximiseButton();
    ASSERT_NE (maximise, nullptr);
    UserInput::click (*maximise);
    // The window stands at its smallest width here, so more than twice that width shows that
    // maximising took effect. The work area must therefore be wider than twice the minimum.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window->getWidth() > limits->getMinimumWidth() * 2; }, 5000))
        << window->getBounds().toString();
    UserInput::waitUntilSettled (*window);
    // Containment is asked for, not equality: the window may end up smaller than the work area but
    // must not reach beyond it.
    EXPECT_TRUE (workArea.contains (window->getScreenBounds())) << window->getScreenBounds().toString();
    expectEditorFits ("maximised");
    UserInput::saveScreenshot (*window, "standalone-window-maximised", 0.5f);
}

TEST_F (StandaloneWindow, OpensAtTheEditorsOwnSizeWithoutABorderAroundIt)
{
    auto* editor = window->getEditor();
    const auto area = window->getContentComponentBorder().subtractedFrom (window->getLocalBounds());
    // Stricter than expectEditorFits, which accepts free space around the editor: here both
    // rectangles must be equal.
    EXPECT_EQ (editor->getBounds(), area) << window->getBounds().toString();
}

TEST_F (StandaloneWindow, TellsTheWindowManagerItsSmallestSize)
{
    // The window manager's own resizing (a drag with its modifier key) stops where the corner does.
    const auto* limits = window->getConstrainer();
    std::optional<WindowManagerHints::Size> stated;
    // The hint may not be set yet when the window first shows, so it is polled. The assignment
    // inside the condition keeps the value for the checks below.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return (stated = WindowManagerHints::minimumSize (window->getPeer()->getNativeHandle())).has_value(); }, 3000));
    EXPECT_EQ (stated->width, limits->getMinimumWidth());
    EXPECT_EQ (stated->height, limits->getMinimumHeight());

    // Still so after the window was moved and resized.
    window->setBounds (window->getBounds().translated (30, 20).expanded (40, 30));
    // The hint already exists by now, so waiting for it to appear would prove nothing; a fixed
    // pause gives the change time to go through.
    pumpMessages (200);
    stated = WindowManagerHints::minimumSize (window->getPeer()->getNativeHandle());
    ASSERT_TRUE (stated.has_value());
    EXPECT_EQ (stated->width, limits->getMinimumWidth());
}

TEST_F (StandaloneWindow, TheVersionNumberCoversNoControlAtTheOpeningOrTheSmallestSize)
{
    auto* editor = dynamic_cast<AP_Editor*> (window->getEditor());
    ASSERT_NE (editor, nullptr);
    // A cast to a reference throws std::bad_cast when the deck is of another type, which fails the
    // test without a null check.
    auto& engine = dynamic_cast<QuorlaneEditor&> (editor->getLayout().getDeckView());

    const auto expectClear = [&] (const juce::String& when)
    {
        // Rounds the area outwards to whole pixels, so that a partly covered pixel counts: a span
        // from 10.4 to 20.2 becomes 10 to 21.
        const auto version = editor->versionArea().getSmallestIntegerContainer();
        // A std::function, because the lambda has to call itself by name to go down the component
        // tree.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                // Skips the whole subtree, as nothing inside a hidden component can show.
                if (! child->isShowing())
                    continue;

                // A control is tested as one piece and its own children are not visited; other
                // components are only containers to search.
                const auto isControl = dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr
                                    || dynamic_cast<juce::ComboBox*> (child) != nullptr;

                if (isControl)
                    EXPECT_FALSE (editor->getLocalArea (child, child->getLocalBounds()).intersects (version))
                        << when << ": " << child->getName() << " " << child->getTitle() << " at "
                        << editor->getLocalArea (child, child->getLocalBounds()).toString() << ", version at " << version.toString();
                else
                    walk (*child);
            }
        };

        walk (editor->getLayout());
    };

    // The check is repeated for each output, so controls whose place or visibility depends on that
    // choice are covered too.
    for (auto* output : { &engine.outputAudioButton, &engine.outputMidiButton })
    {
        UserInput::click (*output);
        expectClear ("opening size, output " + output->getButtonText());
    }

    // These are the window's minimums, frame included, so the editor inside gets its own smallest
    // size.
    window->setSize (window->getConstrainer()->getMinimumWidth(), window->getConstrainer()->getMinimumHeight());

    for (auto* output : { &engine.outputAudioButton, &engine.outputMidiButton })
    {
        UserInput::click (*output);
        expectClear ("smallest size, output " + output->getButtonText());
    }

    UserInput::saveScreenshot (*window, "standalone-window-smallest-midi-output", 2.0f);
}

TEST_F (StandaloneWindow, ANoticeThatClosesLeavesTheDeckBehindItWithoutAMouseEvent)
{
    // Called anew at each poll and returns null once no notice is on the desktop, which is how the
    // test sees that the notice has gone.
    const auto findNotice = []() -> DisplayWindow*
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* notice = dynamic_cast<DisplayWindow*> (desktop.getComponent (i)))
                return notice;

        return nullptr;
    };

    // The deck as it shows in the middle of the window, where the notice will stand. A notice
    // an earlier test's host gave ("No audio device is open…") may still be fading over it.
    pumpMessages (500);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return findNotice() == nullptr; }, DisplayWindow::fadeMilliseconds + 3000))
        << "an earlier notice stays on the screen";
    pumpMessages (200);
    const auto editorArea = window->getEditor()->getScreenBounds();
    // A strip 30 pixels high across the middle, 20 pixels short of the editor at each side. An
    // editor of 800 x 500 gives 760 x 30, starting 235 pixels down.
    const auto area = editorArea.withSizeKeepingCentre (editorArea.getWidth() - 40, 30);
    const auto before = ScreenCapture::grab (area);
    ASSERT_TRUE (before.isValid());

    showNotice ("No audio device is open: the program runs without audio");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return findNotice() != nullptr && findNotice()->isOnDesktop(); }, 3000));
    pumpMessages (200);
    // Without this check the last comparison would also pass if the notice had never covered the
    // strip.
    ASSERT_GT (ScreenCapture::changedShare (before, ScreenCapture::grab (area)), 0.1f) << "the notice is not on the screen";

    // From here to the next picture the test sends no mouse input, so a mouse event from it cannot
    // be what repaints the deck.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return findNotice() == nullptr; }, DisplayWindow::fadeMilliseconds + 3000));
    pumpMessages (500);
    const auto after = ScreenCapture::grab (area);
    EXPECT_LT (ScreenCapture::changedShare (before, after), 0.01f);

    const auto file = UserInput::artifactsFolder().getChildFile ("standalone-after-notice.png");
    // FileOutputStream appends to an existing file, so a picture from an earlier run has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (after, out);
}

TEST_F (StandaloneWindow, WithTheFavouritesRowEveryControlStaysInsideTheWindow)
{
    auto* editor = dynamic_cast<AP_Editor*> (window->getEditor());
    ASSERT_NE (editor, nullptr);
    auto& layout = editor->getLayout();

    const auto expectInside = [&] (const juce::String& when)
    {
        // Worked out at every call, because the window changes size between the checks. The
        // controls' areas below are converted to the window's coordinates to match it.
        const auto content = window->getContentComponentBorder().subtractedFrom (window->getLocalBounds());
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                if (! child->isShowing())
                    continue;

                if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr
                     || dynamic_cast<juce::ComboBox*> (child) != nullptr)
                    EXPECT_TRUE (content.contains (window->getLocalArea (child, child->getLocalBounds())))
                        << when << ": " << child->getName() << " at " << window->getLocalArea (child, child->getLocalBounds()).toString()
                        << " in " << content.toString();
                else
                    walk (*child);
            }
        };

        walk (layout);
        expectEditorFits (when.toRawUTF8());
    };

    ASSERT_NE (layout.presetQuickLaunch, nullptr);
    // The button toggles the row: this click shows it and the one at the end hides it, so the test
    // relies on the row being hidden at the start.
    UserInput::click (layout.favoritesButton);
    ASSERT_TRUE (layout.presetQuickLaunch->isShowing());
    expectInside ("favourites shown");
    UserInput::saveScreenshot (*editor->getParentComponent(), "standalone-window-favourites");

    window->setSize (window->getConstrainer()->getMinimumWidth(), window->getConstrainer()->getMinimumHeight());
    pumpMessages (100);
    expectInside ("favourites shown, smallest size");

    UserInput::click (layout.favoritesButton);
    EXPECT_FALSE (layout.presetQuickLaunch->isShowing());
    expectInside ("favourites hidden");
}

TEST_F (StandaloneWindow, ChangeColorsChosenWithTheMouseOpensThePanelEveryTime)
{
    auto* editor = dynamic_cast<AP_Editor*> (window->getEditor());
    ASSERT_NE (editor, nullptr);
    auto& layout = editor->getLayout();

    // Looks only at the layout's direct children, and returns null while no panel is open.
    const auto findShifter = [&layout]() -> juce::Component*
    {
        for (auto* child : layout.getChildren())
            if (dynamic_cast<ColorShifter*> (child) != nullptr)
                return child;

        return nullptr;
    };

    int opened = 0;

    for (int i = 0; i < 20; ++i)
    {
        UserInput::click (layout.menuButton);
        auto* item = UserInput::pointAtMenuItem ("Change Colors");

        // A round without the menu item is skipped and not counted, so it still fails the final
        // comparison with 20.
        if (item == nullptr)
            continue;

        // A quick click, stamped as the window system stamps its events: by its own clock,
        // which may run ahead of ours.
        constexpr juce::int64 windowSystemLeadMs = 200;
        // The peer and the position are taken before the first event, since the item may be
        // deleted as soon as the menu handles the press.
        auto* peer = item->getPeer();
        const auto at = UserInput::inPeer (*item, item->getLocalBounds().getCentre());

        // Two events: the press with the left button down, then the release with no button.
        for (const auto buttons : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        {
            // Code that asks for the current modifiers, and not for the event's own, has to see
            // the same buttons.
            juce::ModifierKeys::currentModifiers = buttons;

            // The press may already have closed the menu. This looks the pointer up among the
            // living peers without dereferencing it, so the release is dropped if its peer has
            // gone.
            if (juce::ComponentPeer::isValidPeer (peer))
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis() + windowSystemLeadMs);
        }

        // Becomes null by itself when the panel is deleted, so it can still be tested after
        // messages have run.
        juce::Component::SafePointer<juce::Component> shifter;

        if (! pumpMessagesUntil ([&] { return (shifter = findShifter()) != nullptr; }, 2000))
            continue;

        // A panel that opens and closes again at once must not count, so it has to be showing
        // still after this pause.
        pumpMessages (800);

        if (shifter != nullptr && shifter->isShowing())
            ++opened;

        // A press elsewhere closes it.
        UserInput::click (*editor, { 10, editor->getHeight() - 10 });
        // The old panel has to be gone before the next round, or findShifter would take it for a
        // newly opened one.
        pumpMessagesUntil ([&] { return shifter == nullptr; }, 2000);
    }

    EXPECT_EQ (opened, 20);
}

TEST_F (StandaloneWindow, TheWindowManagerSizesTheWindowToTheEditorsShape)
{
    // Sizes of every shape, asked of the window manager as its own resizing would.
    struct Asked { int width, height; };
    // xdotool takes the window's id as a decimal number.
    const auto id = juce::String ((juce::pointer_sized_uint) window->getPeer()->getNativeHandle());

    // The ratios run from 1.0 (640 x 640) to about 2.44 (1100 x 450), so the window is asked for
    // both squarer and flatter shapes.
    for (const auto asked : { Asked { 760, 470 }, Asked { 800, 560 }, Asked { 640, 640 }, Asked { 1100, 450 } })
    {
        SCOPED_TRACE (juce::String (asked.width) + " x " + juce::String (asked.height));
        const auto before = window->getBounds();
        // Read before the resize, because the tolerance below depends on the height the editor had
        // then.
        const auto heightBefore = window->getEditor()->getHeight();
        xdotool ("windowsize " + id + " " + juce::String (asked.width) + " " + juce::String (asked.height));
        // Any change of bounds ends the wait, so each size asked for has to differ from the one
        // the window has.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return window->getBounds() != before; }, 3000)) << before.toString();
        UserInput::waitUntilSettled (*window);

        // No band around the editor: the window took the editor's shape, to the pixel of height
        // the editor rounds to at the size it had (that pixel grows with the window).
        const auto area = window->getContentComponentBorder().subtractedFrom (window->getLocalBounds());
        // One pixel plus the growth in height, rounded up. From 300 to 450 pixels, (450 + 299) /
        // 300 gives 2, so 3 pixels are allowed; at an unchanged height it is 2.
        const auto roundingPixels = 1 + (area.getHeight() + heightBefore - 1) / heightBefore;
        EXPECT_LE (std::abs (window->getEditor()->getWidth() - area.getWidth()), roundingPixels) << window->getBounds().toString();
        EXPECT_LE (std::abs (window->getEditor()->getHeight() - area.getHeight()), roundingPixels) << window->getBounds().toString();
        expectEditorFits ("resized by the window manager");
    }

    UserInput::saveScreenshot (*window, "standalone-window-resized-by-the-window-manager");
}

TEST_F (StandaloneWindow, TheClickAfterAPageClosedOnTheDimmedScreenLands)
{
    auto& layout = dynamic_cast<AP_Editor*> (window->getEditor())->getLayout();
    auto& engine = dynamic_cast<QuorlaneEditor&> (layout.getDeckView());
    // The button has to start switched off, or its state at the end would not prove that the click
    // landed.
    ASSERT_FALSE (engine.outputMidiButton.getToggleState());

    // The Audio & Midi page over its dimmed screen, closed with the system's pointer on the dimming.
    ASSERT_TRUE (openAudioPage (layout));
    xdotool ("mousemove " + at (ScreenGeometry::primaryUserArea().getTopLeft() + juce::Point<int> (5, 5)) + " click 1");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return findScreen() == nullptr; }, 3000));
    // Time for the closed screen's window to leave the display, so that it does not take the next
    // click itself.
    pumpMessages (300);

    // The next click on the window lands.
    xdotool ("mousemove " + at (engine.outputMidiButton.getScreenBounds().getCentre()) + " click 1");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return engine.outputMidiButton.getToggleState(); }, 3000));
    UserInput::saveScreenshot (*window, "standalone-window-click-after-the-dimmed-screen");
}

TEST_F (StandaloneWindow, ASingleEscClosesThePageAfterAChoiceInOneOfItsLists)
{
    auto& layout = dynamic_cast<AP_Editor*> (window->getEditor())->getLayout();
    ASSERT_TRUE (openAudioPage (layout));

    juce::ComboBox* list = nullptr;
    std::function<void (juce::Component&)> findList = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            // Keeps the first visible list with entries, in depth-first order. The search runs on
            // through the rest of the tree, but later matches do not replace it.
            if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box->isShowing() && box->getNumItems() > 0)
                list = list != nullptr ? list : box;

            findList (*child);
        }
    };

    findList (*findScreen());
    ASSERT_NE (list, nullptr);

    // An entry chosen with the system's pointer; the list's menu closes, and one Esc follows.
    xdotool ("mousemove " + at (list->getScreenBounds().getCentre()) + " click 1");
    auto* entry = UserInput::pointAtMenuItem (list->getItemText (0));
    ASSERT_NE (entry, nullptr);
    xdotool ("mousemove " + at (entry->getScreenBounds().getCentre()) + " click 1");
    // The menu has to be closed before the key is sent, or it could take the Esc meant for the
    // page.
    pumpMessages (500);
    xdotool ("key Escape");
    EXPECT_TRUE (pumpMessagesUntil ([] { return findScreen() == nullptr; }, 3000));
}

TEST_F (StandaloneWindow, TheMainMenuLeavesNoPictureOfItselfWhenItCloses)
{
    auto* editor = dynamic_cast<AP_Editor*> (window->getEditor());
    auto& layout = editor->getLayout();

    // One way to draw the editor, paired with one way to close the menu.
    struct Case { bool openGL; const char* closedBy; };

    for (const auto c : { Case { false, "a click outside" }, Case { false, "Change Colors" },
                          Case { true, "a click outside" }, Case { true, "Change Colors" } })
    {
        SCOPED_TRACE (juce::String (c.openGL ? "OpenGL, " : "software, ") + c.closedBy);

        // The button toggles, so it is pressed only when the state differs from the case's. Both
        // software cases come first, which keeps the switching to a minimum.
        if (editor->isOpenGLEnabled() != c.openGL)
            editor->getOpenGLButton().triggerClick();

        // triggerClick acts later, through the message loop, so this pause covers the switch as
        // well as the redrawing before the first picture is taken.
        pumpMessages (1000);
        const auto area = editor->getScreenBounds();
        const auto before = ScreenCapture::grab (area);

        // The menu opens over the window's right edge; where it lay over the editor is looked at.
        xdotool ("mousemove " + at (layout.menuButton.getScreenBounds().getCentre()) + " click 1");
        auto* item = UserInput::pointAtMenuItem ("Change Colors");
        ASSERT_NE (item, nullptr);
        // Only the part of the menu that lay over the editor can be compared, because the first
        // picture ends at the editor's edges.
        const auto covered = item->getTopLevelComponent()->getScreenBounds().getIntersection (area);
        ASSERT_FALSE (covered.isEmpty());

        // Either the item itself is clicked, or a point 40 pixels right of and below the editor's
        // corner.
        const auto closeAt = juce::String (c.closedBy) == "Change Colors" ? item->getScreenBounds().getCentre()
                                                                         : area.getBottomRight() + juce::Point<int> (40, 40);
        xdotool ("mousemove " + at (closeAt) + " click 1");

        // A second after the menu closed, the screen shows the window there as it was.
        pumpMessages (1000);
        const auto after = ScreenCapture::grab (covered);
        // The picture's origin is the editor's corner, so the screen position is shifted by it:
        // with the editor at (100, 80), a menu at (700, 120) lies at (600, 40) in the picture.
        EXPECT_LT (ScreenCapture::changedShare (before.getClippedImage (covered - area.getPosition()), after), 0.05f)
            << "where the menu lay: " << covered.toString();

        if (c.openGL && juce::String (c.closedBy) == "Change Colors")
        {
            const auto file = UserInput::artifactsFolder().getChildFile ("standalone-after-the-main-menu.png");
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (ScreenCapture::grab (area), out);
        }

        // The colour panel closes with a press elsewhere.
        UserInput::click (*editor, { 10, editor->getHeight() - 10 });
        // Lets the panel disappear before the next case takes its first picture.
        pumpMessages (500);
    }
}
