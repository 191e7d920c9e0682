/*
 * Starts and stops the program's host and window inside the test process, to check what a restart
 * brings back. A test changes something through the window, the processor or the shared data,
 * calls stop(), calls start() again on the same temporary user folders and compares. Each start()
 * builds a new host, processor and window, so references taken before a stop() must be fetched
 * again afterwards. The size limits and the automatic OpenGL switch-off are checked the same way.
 */
#include "standalone/StandaloneAudioHost.h"
#include "standalone/VL_Plugin_Standalone_Window.h"
#include "deck/QL_Varazoviva_AP.h"
#include "ui/deck/QuorlaneEditor.h"
#include "ui/editor/AP_Editor.h"
#include "support/TemporaryAppData.h"
#include "support/ServiceSwitchedOff.h"
#include "support/UserInput.h"

#include <gtest/gtest.h>

namespace
{
    /** The program's host and window, started and stopped as the program does, on one set of
        user folders.
    */
    class ProgramRestart  : public ::testing::Test
    {
    protected:
        void start()
        {
            host = std::make_unique<StandaloneAudioHost> ([] { return std::make_unique<QL_Varazoviva_AP>(); });
            // Set before the host starts. stop() does not close the window itself: this callback
            // is the fixture's only explicit way to do it, and the window refers to the processor
            // it was built on.
            host->closeEditorWindow = [this] { window.reset(); };
            host->start();
            window = std::make_unique<VL_Plugin_Standalone_Window> (*host->getProcessor());
            // A fatal assertion in a helper leaves only the helper, so the test body runs on after
            // a failure here.
            ASSERT_TRUE (UserInput::waitUntilSettled (*window));
        }

        void stop()
        {
            host->stop();
            host.reset();
        }

        QL_Varazoviva_AP& processor()   { return *dynamic_cast<QL_Varazoviva_AP*> (host->getProcessor()); }

        // Looked up through the current window on each call, which keeps it valid after a restart.
        QuorlaneEditor& engine()
        {
            return dynamic_cast<QuorlaneEditor&> (dynamic_cast<AP_Editor*> (window->getEditor())->getLayout().getDeckView());
        }

        juce::Component& border()
        {
            for (auto* child : window->getChildren())
                if (dynamic_cast<juce::ResizableBorderComponent*> (child) != nullptr)
                    return *child;

            return *window;
        }

        /** The editor fills the window's content area: no band around it. */
        void expectEditorFillsTheWindow (const char* when)
        {
            const auto area = window->getContentComponentBorder().subtractedFrom (window->getLocalBounds());
            // One pixel of rounding is allowed: in a content area 700 wide, an editor of 699
            // passes and one of 698 fails.
            EXPECT_LE (std::abs (window->getEditor()->getWidth() - area.getWidth()), 1) << when << ": " << window->getBounds().toString();
            EXPECT_LE (std::abs (window->getEditor()->getHeight() - area.getHeight()), 1) << when << ": " << window->getBounds().toString();
        }

        TemporaryAppData appData;
        const ServiceSwitchedOff noService;     // the editor would announce its session
        // Keeps the one shared object alive while no host exists, so a test can store a window
        // size before start().
        juce::SharedResourcePointer<MySharedData> shared;
        std::unique_ptr<StandaloneAudioHost> host;
        // Declared after the host, so it is destroyed first if a test ends early without stop().
        std::unique_ptr<VL_Plugin_Standalone_Window> window;
    };
}

TEST_F (ProgramRestart, TheWindowsSizeTheTempoAndTheOutputCurveComeBack)
{
    start();
    expectEditorFillsTheWindow ("first start");
    const auto opened = window->getBounds();

    // The window's corner dragged out, the tempo typed, the output on MIDI and its curve reshaped.
    const juce::Point<int> corner (border().getWidth() - 2, border().getHeight() - 2);
    UserInput::drag (border(), corner, corner + juce::Point<int> (120, 80));
    // Asks for 50 of the 120 pixels dragged, enough to tell the restored width from the opening
    // one.
    ASSERT_GT (window->getWidth(), opened.getWidth() + 50);
    const auto resized = window->getBounds().getWidth();

    auto& tempo = dynamic_cast<AP_Editor*> (window->getEditor())->getLayout().metronome.getTempoLabel();
    tempo.showEditor();
    UserInput::type (*window, "125");
    UserInput::press (*window, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_EQ (shared->playHead.getBpmOrDefault(), 125.0);

    UserInput::click (engine().outputMidiButton);
    processor().range.setUnitValue (30.0f);
    processor().skew.setUnitValue (2.5f);
    stop();

    start();
    EXPECT_NEAR (window->getWidth(), resized, 2);
    expectEditorFillsTheWindow ("restarted");
    EXPECT_EQ (shared->playHead.getBpmOrDefault(), 125.0);
    EXPECT_TRUE (engine().outputMidiButton.getToggleState());
    EXPECT_FLOAT_EQ (processor().range.getUnitValue(), 30.0f);
    EXPECT_FLOAT_EQ (processor().skew.getUnitValue(), 2.5f);
    UserInput::saveScreenshot (*window, "standalone-window-restarted");
    stop();
}

TEST_F (ProgramRestart, ASavedSizeBeyondTheLimitsOpensAtTheNearestOne)
{
    for (const auto savedWidth : { 40, 20000 })
    {
        SCOPED_TRACE (savedWidth);
        // Stored anew before each start, so the second round does not open at the size the first
        // one left.
        shared->storeWindowSize ("Quorlane", { 0, 0, savedWidth, savedWidth });
        start();
        const auto* limits = window->getConstrainer();
        EXPECT_GE (window->getWidth(), limits->getMinimumWidth());
        EXPECT_LE (window->getWidth(), limits->getMaximumWidth());
        EXPECT_LE (window->getHeight(), limits->getMaximumHeight());
        expectEditorFillsTheWindow ("clamped");
        stop();
    }
}

TEST_F (ProgramRestart, OpenGLGoesOffOnASoftwareRendererUnlessTheUserChoseIt)
{
    struct Case { const char* renderer; bool software; };

    for (const auto c : { Case { "llvmpipe (LLVM 15.0.6, 256 bits)", true }, Case { "softpipe", true },
                          Case { "Software Rasterizer", true }, Case { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
                          Case { "NVIDIA GeForce RTX 3060/PCIe/SSE2", false }, Case { "", false } })
        EXPECT_EQ (AP_Editor::isSoftwareRenderer (c.renderer), c.software) << c.renderer;

    // The test display renders OpenGL in software: the program's default goes off by itself.
    start();
    auto* editor = dynamic_cast<AP_Editor*> (window->getEditor());
    ASSERT_NE (editor, nullptr);
    // The switch-off may come after the window has opened, so it is polled for up to five seconds.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! editor->isOpenGLEnabled(); }, 5000));
    EXPECT_FALSE (editor->getOpenGLButton().getToggleState());

    // Switched on by hand, it stays on, then and after a restart.
    editor->getOpenGLButton().triggerClick();
    // triggerClick() only posts the click; the messages must run before the button acts. The full
    // second also gives an automatic switch-off time to show itself.
    pumpMessages (1000);
    EXPECT_TRUE (editor->isOpenGLEnabled());
    stop();

    start();
    // Checked at once, OpenGL could still be on merely because the switch-off had not come yet.
    pumpMessages (1000);
    EXPECT_TRUE (dynamic_cast<AP_Editor*> (window->getEditor())->isOpenGLEnabled());
    stop();
}
