/*
 * Checks the notice windows from creation to self-deletion, whether they are made on the message
 * thread or on background threads. A window appears, joins the desktop at its first tick, fades to
 * black and deletes itself, so tests hold it through a SafePointer and pump the message loop to
 * move it along. The last test follows notices from several sources into windows, and into the log
 * once the windows are removed. Because windows are counted across the whole desktop, the fixture
 * waits for an empty one before and after each test.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/DisplayWindow.h"
#include "service/ServiceSession.h"
#include "params/model/NoticeSink.h"

#include <thread>

namespace
{
    using SafeWindow = juce::Component::SafePointer<DisplayWindow>;

    /** Every display window on the desktop now. */
    std::vector<DisplayWindow*> windowsOnDesktop()
    {
        std::vector<DisplayWindow*> found;
        auto& desktop = juce::Desktop::getInstance();

        // The desktop lists only components that were added to it, so a window that has not had
        // its first tick is not found here.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* w = dynamic_cast<DisplayWindow*> (desktop.getComponent (i)))
                found.push_back (w);

        return found;
    }

    int windowsSaying (const juce::String& prefix)
    {
        const auto windows = windowsOnDesktop();
        return (int) std::count_if (windows.begin(), windows.end(), [&] (auto* w) { return w->getText().startsWith (prefix); });
    }

    // A SafePointer turns null when its component is deleted, so this holds once the windows have
    // deleted themselves.
    bool allGone (const std::vector<SafeWindow>& windows)
    {
        return std::all_of (windows.begin(), windows.end(), [] (const SafeWindow& w) { return w == nullptr; });
    }

    /** Collects what reaches the log. */
    struct LogCapture  : public juce::Logger
    {
        // The logger is global and held as a bare pointer, so the destructor must clear it before
        // this object goes away.
        LogCapture()            { juce::Logger::setCurrentLogger (this); }
        ~LogCapture() override  { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override
        {
            // Messages may come from the background threads that the tests start.
            const std::scoped_lock sl (lock);
            lines.add (message);
        }

        std::mutex lock;
        juce::StringArray lines;
    };

    class DisplayWindowTest  : public WidgetFixture
    {
    protected:
        void SetUp() override
        {
            WidgetFixture::SetUp();

            // Each case counts windows, so notices an earlier test left must be gone first. They
            // join the desktop at their first tick, and fade from there.
            pumpMessages (2 * DisplayWindow::tickMilliseconds);
            // A fatal failure in SetUp skips the test body, so no case runs with a wrong starting
            // count.
            ASSERT_TRUE (pumpMessagesUntil ([] { return windowsOnDesktop().empty(); }, DisplayWindow::fadeMilliseconds + 3000))
                << "an earlier notice stays on the screen";
        }

        void TearDown() override
        {
            // Lets the remaining windows end while the base fixture still stands. Running out of
            // time is not a failure here; the next SetUp checks again.
            pumpMessagesUntil ([] { return windowsOnDesktop().empty(); }, 4000);
            WidgetFixture::TearDown();
        }

        static juce::Rectangle<int> workArea()
        {
            return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        }
    };

    TEST_F (DisplayWindowTest, SizedByTheTextAndCentredInTheWorkArea)
    {
        // The ten characters add 150 to the 80 pixels of an empty text; the height does not depend
        // on the text.
        const std::pair<const char*, juce::Point<int>> cases[] { { "0123456789", { 230, 60 } }, { "", { 80, 60 } } };

        for (const auto& [text, size] : cases)
        {
            // The window deletes itself, so nothing here owns it. No messages are pumped before
            // the checks, so they see the bounds from construction, before the first tick.
            SafeWindow window (new DisplayWindow (text));
            ASSERT_NE (window, nullptr);
            EXPECT_EQ (window->getWidth(), size.x) << text;
            EXPECT_EQ (window->getHeight(), size.y) << text;
            EXPECT_EQ (window->getBounds().getCentre(), workArea().withSizeKeepingCentre (size.x, size.y).getCentre());
            EXPECT_TRUE (window->isVisible());
        }
    }

    TEST_F (DisplayWindowTest, LetsClicksAndKeysThroughFadesToBlackAndDeletesItself)
    {
        // Read before the window exists, so the measured time cannot come out shorter than its
        // real life.
        const auto created = juce::Time::getMillisecondCounter();
        SafeWindow window (new DisplayWindow ("x"));

        ASSERT_TRUE (pumpMessagesUntil ([&] { return window != nullptr && window->isOnDesktop(); }, 1000));
        EXPECT_FALSE (window->hitTest (window->getWidth() / 2, window->getHeight() / 2));
        EXPECT_FALSE (window->getWantsKeyboardFocus());
        ASSERT_NE (window->getPeer(), nullptr);
        EXPECT_NE (window->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses, 0);
        // The corner must start visibly lit, or the check for black further down would prove
        // nothing.
        EXPECT_GT (window->createComponentSnapshot (window->getLocalBounds()).getPixelAt (3, 3).getBrightness(), 0.02f);

        // Also stops when the window is gone, so an early deletion fails at the next assertion
        // instead of using up the time limit.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return window == nullptr || window->getAge() >= 15.0f; }, 2000));
        ASSERT_NE (window, nullptr);
        const auto faded = window->createComponentSnapshot (window->getLocalBounds()).getPixelAt (3, 3);
        // The three channels together may reach 3, which leaves room for rounding while the window
        // is still alive but already black.
        EXPECT_LE (faded.getRed() + faded.getGreen() + faded.getBlue(), 3) << faded.toString();

        ASSERT_TRUE (pumpMessagesUntil ([&] { return window == nullptr; }, 4000));
        // Unsigned subtraction stays right even if the millisecond counter wraps in between.
        EXPECT_GE (juce::Time::getMillisecondCounter() - created, (juce::uint32) DisplayWindow::fadeMilliseconds);
    }

    TEST_F (DisplayWindowTest, AWindowFromABackgroundThreadLooksAndEndsTheSame)
    {
        DisplayWindow* made = nullptr;
        // The join makes the pointer safe to read. The loop has not run since, so the window
        // cannot have ended before the SafePointer takes it.
        std::thread ([&] { made = new DisplayWindow ("0123456789"); }).join();
        SafeWindow window (made);

        // Shown by the posted message, before its first tick puts it on the desktop and shrinks it.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return window != nullptr && window->isVisible(); }, 1000));
        EXPECT_EQ (window->getBounds(), workArea().withSizeKeepingCentre (230, 60));

        ASSERT_TRUE (pumpMessagesUntil ([&] { return window == nullptr || window->isOnDesktop(); }, 1000));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return window == nullptr; }, 4000));
    }

    TEST_F (DisplayWindowTest, WindowsFromManyThreadsNeverBlockAndAllEnd)
    {
        std::mutex lock;
        std::vector<DisplayWindow*> made;
        std::vector<std::thread> threads;

        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&, t]
            {
                for (int i = 0; i < 5; ++i)
                {
                    auto* w = new DisplayWindow ("thread " + juce::String (t));
                    // Taken after the construction, so the lock guards only the vector and the
                    // constructors of different threads can overlap.
                    const std::scoped_lock sl (lock);
                    made.push_back (w);
                }
            });

        // The message thread is not dispatching here: a window that waited for it would hang.
        for (auto& thread : threads)
            thread.join();

        // Made on the message thread before any pumping, while the raw pointers are still valid.
        std::vector<SafeWindow> windows (made.begin(), made.end());
        // Four threads with five windows each give 20, and they must be on the desktop at the same
        // moment.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return windowsSaying ("thread") == 20; }, 2000));

        EXPECT_TRUE (pumpMessagesUntil ([&] { return allGone (windows); }, 5000));
    }

    TEST_F (DisplayWindowTest, NoticesOfEveryThreadBecomeWindowsOnceInstalled)
    {
        const LogCapture log;
        installNoticeWindows();
        // Installing twice must not double anything: each notice below is expected in exactly one
        // window.
        installNoticeWindows();

        std::thread ([] { NoticeSink::show ("from a background thread"); }).join();
        std::thread ([] { ServiceSession::showNotice ("from the service client"); }).join();

        // Learning shows the waiting notice, and the controller message sent from another thread
        // then completes the mapping and shows the "Mapped" one.
        param->startLearning();
        std::thread ([this]
        {
            juce::MidiBuffer in, out;
            in.addEvent (juce::MidiMessage::controllerEvent (1, 21, 100), 0);
            param->processMidi (in, out, {}, 0.0f);
        }).join();

        ASSERT_TRUE (pumpMessagesUntil ([] { return windowsSaying ("from a background thread") == 1
                                                 && windowsSaying ("from the service client") == 1
                                                 && windowsSaying ("Mapped") == 1; }, 2000));
        EXPECT_EQ (windowsSaying (" Waiting for Midi "), 1);
        // While windows are installed a notice goes to them and not to the log as well.
        EXPECT_TRUE (log.lines.isEmpty()) << log.lines.joinIntoString ("|");

        removeNoticeWindows();
        // After removal the notice reaches the log within the call, so nothing is pumped before
        // the check.
        NoticeSink::show ("to the log");
        EXPECT_EQ (log.lines, juce::StringArray ("to the log"));
    }
}
