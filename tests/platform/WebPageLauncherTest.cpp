#include "platform/WebPageLauncher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD
 #include <sys/wait.h>
#endif

TEST (WebPageLauncher, OnlyWebAddressesWithAHostAreOpened)
{
    struct Case { const char* address; bool opens; };

    const Case cases[] = {
        { "https://example.org/news", true },
        { "HTTP://example.org", true },
        { "https://example.org/a b", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.org/pack.zip", false },
        { "example.org; rm -rf ~", false },
        { "https://", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (WebPageLauncher::isOpenableAddress (juce::URL (c.address)), c.opens) << c.address;

    // A refused address starts nothing.
    EXPECT_FALSE (WebPageLauncher::open (juce::URL ("file:///bin/sh")));
}

#if JUCE_LINUX || JUCE_BSD
TEST (WebPageLauncher, AnOpenedPageLeavesNoChildProcessBehind)
{
    // A stand-in browser opener first on the search path notes the address it was given.
    const auto folder = juce::File::createTempFile ("launcher");
    ASSERT_TRUE (folder.createDirectory());
    const auto noted = folder.getChildFile ("opened.txt");
    const auto opener = folder.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + noted.getFullPathName() + "'\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    const juce::String oldPath (std::getenv ("PATH"));
    setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    EXPECT_TRUE (WebPageLauncher::open (juce::URL ("https://example.org/news?id=4")));

    const auto deadline = juce::Time::getMillisecondCounter() + 5000;

    while (noted.getSize() == 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);

    EXPECT_EQ (noted.loadFileAsString(), "https://example.org/news?id=4");

    // However long the opener runs, this process has no child of it, living or ended, to reap.
    pid_t child = 0;

    while (child == 0 && juce::Time::getMillisecondCounter() < deadline)
    {
        child = waitpid (-1, nullptr, WNOHANG);
        juce::Thread::sleep (5);
    }

    EXPECT_EQ (child, -1);
    EXPECT_EQ (errno, ECHILD);

    setenv ("PATH", oldPath.toRawUTF8(), 1);
    folder.deleteRecursively();
}
#endif
