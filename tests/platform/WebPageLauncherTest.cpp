#include "platform/WebPageLauncher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#if JUCE_LINUX || JUCE_BSD
 #include <unistd.h>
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
namespace
{
    /** This process's children, running or ended and not yet reaped, whose program is named so. */
    int childrenNamed (const juce::String& name)
    {
        int count = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            // "pid (name) state ppid ...": the name may hold spaces, so it is read up to the last ")".
            // The framework reads a file by its size, which /proc reports as 0.
            std::ifstream in (entry.getFile().getChildFile ("stat").getFullPathName().toStdString());
            std::string line;
            std::getline (in, line);
            const juce::String stat (line);
            const auto comm = stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), true);

            if (comm == name && fields.size() > 1 && fields[1].getIntValue() == (int) getpid())
                ++count;
        }

        return count;
    }
}

TEST (WebPageLauncher, AnOpenedPageLeavesNoChildProcessBehind)
{
    // A stand-in browser opener first on the search path notes the address it was given.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("launcher", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto noted = folder.getChildFile ("opened.txt");
    const auto opener = folder.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + noted.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    const juce::String oldPath (std::getenv ("PATH"));
    setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    EXPECT_TRUE (WebPageLauncher::open (juce::URL ("https://example.org/news?id=4")));

    const auto deadline = juce::Time::getMillisecondCounter() + 5000;

    while (noted.getSize() == 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);

    EXPECT_EQ (noted.loadFileAsString(), "https://example.org/news?id=4");

    // Whether the opener still runs or has ended, it is no child of this process.
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ (childrenNamed ("xdg-open"), 0) << i;
        juce::Thread::sleep (10);
    }

    setenv ("PATH", oldPath.toRawUTF8(), 1);
    folder.deleteRecursively();
}
#endif
