/*
 * Runs the command that manages plug-ins and follows the windows it opens until they close.
 * Nothing in the tests owns these windows: they are found by title among the open top-level
 * windows, and closing one must delete it and release its share of the application data.
 */
#include "appdata/SharedDataFixture.h"
#include "ui/host/PluginListWindow.h"
#include "support/MessagePump.h"

namespace
{
    juce::Array<juce::TopLevelWindow*> windowsNamed (const juce::String& name)
    {
        // These are plain pointers, valid only until the window concerned is closed.
        juce::Array<juce::TopLevelWindow*> found;

        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* w = juce::TopLevelWindow::getTopLevelWindow (i); w->getName() == name)
                found.add (w);

        return found;
    }
}

using ManagePluginsCommand = SharedDataFixture;

TEST_F (ManagePluginsCommand, OpensOneSelfOwningPluginListWindow)
{
    auto& s = open();
    // The false asks for a direct call instead of a posted one, so the command has run when this
    // returns.
    ASSERT_TRUE (s.getCommandManager().invokeDirectly (MySharedData::managePluginsCommand, false));
    pumpMessages (50);

    const auto windows = windowsNamed ("Available Plugins");
    ASSERT_EQ (windows.size(), 1);

    auto* window = dynamic_cast<PluginListWindow*> (windows[0]);
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isVisible());
    EXPECT_NE (dynamic_cast<juce::PluginListComponent*> (window->getContentComponent()), nullptr);
    EXPECT_EQ (juce::SharedResourcePointer<MySharedData>().getReferenceCount(), 3);    // the test, the window, this line

    // Turns null when the window is deleted. The test deletes nothing itself, so null below shows
    // that the window did.
    juce::Component::SafePointer<juce::Component> watch (window);
    window->closeButtonPressed();
    pumpMessages (20);

    EXPECT_EQ (watch.getComponent(), nullptr);
    EXPECT_TRUE (windowsNamed ("Available Plugins").isEmpty());
    EXPECT_EQ (juce::SharedResourcePointer<MySharedData>().getReferenceCount(), 2);
}

TEST_F (ManagePluginsCommand, EachInvocationOpensItsOwnWindow)
{
    auto& s = open();
    s.getCommandManager().invokeDirectly (MySharedData::managePluginsCommand, false);
    s.getCommandManager().invokeDirectly (MySharedData::managePluginsCommand, false);

    auto windows = windowsNamed ("Available Plugins");
    EXPECT_EQ (windows.size(), 2);

    // Closing works on the list gathered above, so it does not disturb the loop. No messages are
    // pumped before the next check, so each window must go within its call.
    for (auto* w : windows)
        dynamic_cast<PluginListWindow*> (w)->closeButtonPressed();

    EXPECT_TRUE (windowsNamed ("Available Plugins").isEmpty());
}
