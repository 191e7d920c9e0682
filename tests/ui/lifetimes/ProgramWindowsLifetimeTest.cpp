#include "ViewLifetimeChecks.h"

#include "library/LibraryManager.h"
#include "library/MyScanner.h"
#include "support/ServiceSwitchedOff.h"
#include "support/TemporaryAppData.h"
#include "support/UserInput.h"
#include "ui/host/PluginListWindow.h"
#include "ui/windows/ScanForAudioUI.h"
#include "ui/windows/ScanForAudioWindow.h"

#include <gtest/gtest.h>

namespace
{
    /** A fresh application-data root, so that the shared data a window makes is its own. */
    class ProgramWindowLifetimes  : public ::testing::Test
    {
    protected:
        static int sharedDataUsers()
        {
            // The pointer that asks counts itself.
            return juce::SharedResourcePointer<MySharedData>().getReferenceCount() - 1;
        }

        TemporaryAppData appData;
        ServiceSwitchedOff noService;
    };

    /** How the "Available Plugins" window goes: its close button, or the framework's shut-down,
        which deletes every window still open.
    */
    struct ListWindowEnd
    {
        const char* name;
        std::function<void (PluginListWindow&)> close;
    };

    const ListWindowEnd listWindowEnds[]
    {
        { "close button", [] (PluginListWindow& window) { window.closeButtonPressed(); } },
        { "shut-down",    [] (PluginListWindow& window) { delete &window; } },
    };
}

TEST_F (ProgramWindowLifetimes, ThePluginListWindowAsTheSharedDatasLastUserClosesWithoutReadingIt)
{
    for (const auto& end : listWindowEnds)
    {
        SCOPED_TRACE (end.name);
        ASSERT_EQ (sharedDataUsers(), 0) << "nothing else holds the shared data";

        auto* window = new PluginListWindow();
        const juce::Component::SafePointer<PluginListWindow> watch (window);
        ASSERT_EQ (sharedDataUsers(), 1) << "the window is the shared data's only user";
        tickAndPaintEveryChild (*window);
        UserInput::saveScreenshot (*window, "lifetime-plugin-list-window");

        // The window lets go of the shared data last: the list's content goes while it stands.
        end.close (*window);
        pumpMessages (50);

        EXPECT_EQ (watch.getComponent(), nullptr);
        EXPECT_EQ (sharedDataUsers(), 0);
    }
}

TEST_F (ProgramWindowLifetimes, TheScanWindowTakesNoScanAndClosesOnceItsLibraryHasGone)
{
    auto library = std::make_unique<LibraryManager>();
    juce::Array<MyScanner*> launched;
    library->onScannerLaunched = [&launched] (MyScanner& scanner) { launched.add (&scanner); };

    const auto folder = appData.getRoot().getChildFile ("music");
    ASSERT_TRUE (folder.createDirectory());
    library->scanFolders.add (folder);

    auto* window = new ScanForAudioWindow (library.get());
    const juce::Component::SafePointer<ScanForAudioWindow> watch (window);
    auto* content = dynamic_cast<ScanForAudioUI*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window->getPeer() != nullptr && window->isShowing(); }));
    tickAndPaintEveryChild (*window);
    UserInput::saveScreenshot (*window, "lifetime-scan-window");

    // The library goes (the shared data's last user went), then the user presses "Scan".
    library.reset();
    UserInput::click (content->getScanButton());

    EXPECT_TRUE (launched.isEmpty()) << "no scan of a library that has gone";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return watch.getComponent() == nullptr; }, 2000)) << "the window closes";

    if (watch != nullptr)
        delete watch.getComponent();
}
