/*
 * Checks how CrashLog records a crash, once in a real child process and otherwise through direct
 * calls to write. The first test starts a program that crashes, then reads either the log it left
 * or, where CrashLog does not handle crashes, the sanitizer's report on its output. The other
 * tests hand text to write and look at the file afterwards, including cases where write returns
 * false and must leave what is on disk alone. Every test works under a TemporaryAppData root.
 */
#include "appdata/CrashLog.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{
    // Looks for a line feed without a carriage return before it: "a\r\nb" passes, "a\nb" fails at
    // index 1. Empty data passes, and a carriage return on its own is not objected to.
    bool hasOnlyWindowsLineEnds (const juce::MemoryBlock& bytes)
    {
        const auto* p = static_cast<const char*> (bytes.getData());

        for (size_t i = 0; i < bytes.getSize(); ++i)
            if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r'))
                return false;

        return true;
    }
}

TEST (CrashLog, ACrashingProgramLeavesItsBackTraceOrItsSanitizersReport)
{
    const TemporaryAppData appData;
    const auto root = appData.getRoot().getChildFile ("child");

    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { QUORLANE_CRASHING_CHILD, root.getFullPathName() },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    // Reads the output to its end before waiting for the exit. The other way round, a child with a
    // long report could block on a full pipe and never finish.
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (60000));
    EXPECT_NE (child.getExitCode(), 0u);

    const auto log = root.getChildFile ("user/Application Support/Velmora Software/crashLog");

    if (! CrashLog::handlesCrashes())
    {
        // The sanitizer's own report stands in for the log.
        EXPECT_TRUE (output.contains ("Sanitizer")) << output;
        EXPECT_FALSE (log.exists());
        return;
    }

    ASSERT_TRUE (log.existsAsFile());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (log.loadFileAsData (bytes));
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()));
    EXPECT_TRUE (hasOnlyWindowsLineEnds (bytes));

    const auto lines = juce::StringArray::fromLines (bytes.toString().trim());
    EXPECT_EQ (lines[0], "Signal " + juce::String (SIGSEGV));
    EXPECT_TRUE (lines[1].contains (" at 0x")) << lines[1];
    // One line for the signal, one for the address, and so at least three frames.
    EXPECT_GT (lines.size(), 4);

    // Frames count from 0 but start at the third line, so lines[2] has to begin with "0: 0x" and
    // lines[3] with "1: 0x".
    for (int i = 2; i < lines.size(); ++i)
        EXPECT_TRUE (lines[i].startsWith (juce::String (i - 2) + ": 0x")) << lines[i];

    // The pattern needs at least one character after "crashLog", so it passes over the log itself
    // and finds only leftovers beside it.
    EXPECT_TRUE (log.getParentDirectory().findChildFiles (juce::File::findFiles, false, "crashLog?*").isEmpty());
}

TEST (CrashLog, WritesTrimmedUtf8WithWindowsLineEnds)
{
    const TemporaryAppData appData;
    const auto log = appData.getRoot().getChildFile ("logs/crashLog");

    ASSERT_TRUE (CrashLog::write (juce::String::fromUTF8 ("  \n0: first\n1: second \xc3\xa4\r\n2: third\r\r\n3: last\n\n  "), log));

    juce::MemoryBlock bytes;
    log.loadFileAsData (bytes);
    // Only a line feed that lacks its carriage return gains one: "first\n" becomes "first\r\n",
    // while "third\r\r\n" stays as it was. The blanks and line ends around the whole text are
    // gone.
    EXPECT_EQ (bytes.toString(), juce::String::fromUTF8 ("0: first\r\n1: second \xc3\xa4\r\n2: third\r\r\n3: last"));
    EXPECT_NE (static_cast<const juce::uint8*> (bytes.getData())[0], 0xef);    // no byte-order mark
}

TEST (CrashLog, AnEmptyBackTraceKeepsTheOlderLog)
{
    const TemporaryAppData appData;
    const auto log = appData.getRoot().getChildFile ("crashLog");
    ASSERT_TRUE (log.replaceWithText ("older crash"));

    // The second text is not empty as passed, but nothing is left of it after trimming, so it has
    // to count as empty too.
    for (const auto* empty : { "", "  \r\n\t " })
    {
        EXPECT_FALSE (CrashLog::write (empty, log));
        EXPECT_EQ (log.loadFileAsString(), "older crash");
    }
}

TEST (CrashLog, AnUnwritableFolderIsSkipped)
{
    // A file where the folder should be: no write can succeed there, even for the super-user.
    const TemporaryAppData appData;
    const auto notAFolder = appData.getRoot().getChildFile ("blocked");
    ASSERT_TRUE (notAFolder.replaceWithText ("a file"));

    EXPECT_FALSE (CrashLog::write ("trace", notAFolder.getChildFile ("crashLog")));
    EXPECT_EQ (notAFolder.loadFileAsString(), "a file");
}
