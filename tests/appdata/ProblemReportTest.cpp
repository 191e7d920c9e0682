/*
 * Checks that reports wait until a handler is set and then arrive, and that a folder which could
 * not be made is explained by the file in its path. The handler and the waiting reports are shared
 * by the whole process, so ReceivedReports sets the handler while it lives and removes it
 * afterwards. Order matters in the first test: drain, report, then receive.
 */
#include "appdata/ProblemReport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** Takes every report while it lives, those waiting for a handler first. */
    struct ReceivedReports
    {
        ReceivedReports()       { ProblemReport::setHandler ([this] (const juce::String& text) { texts.add (text); }); }
        ~ReceivedReports()      { ProblemReport::setHandler ({}); }

        juce::StringArray texts;
    };
}

TEST (ProblemReport, ReportsMadeBeforeAWindowReachItTogetherAndLaterOnesAtOnce)
{
    // Whatever earlier tests left waiting goes first.
    {
        // Ends with this block, so the handler is gone again and the reports below have to wait.
        const ReceivedReports drain;
    }

    // Two more than may wait, so numbers 0 and 1 fall out and the text starts at 2.
    for (int i = 0; i < ProblemReport::mostWaiting + 2; ++i)
        ProblemReport::report ("problem " + juce::String (i));

    ReceivedReports received;

    // The oldest beyond the limit are dropped; the rest come as one text, one a line.
    ASSERT_EQ (received.texts.size(), 1);
    const auto lines = juce::StringArray::fromLines (received.texts[0]);
    ASSERT_EQ (lines.size(), ProblemReport::mostWaiting);
    EXPECT_EQ (lines[0], "problem 2");
    EXPECT_EQ (lines[lines.size() - 1], "problem " + juce::String (ProblemReport::mostWaiting + 1));

    ProblemReport::report ("later");
    EXPECT_EQ (received.texts.size(), 2);
    EXPECT_EQ (received.texts[1], "later");

    // From another thread it arrives on the message thread.
    std::thread ([] { ProblemReport::report ("from a thread"); }).join();
    // The thread has ended by now, but its text is delivered by the message loop, which has to run
    // here.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return received.texts.size() == 3; }, 2000));
    EXPECT_EQ (received.texts[2], "from a thread");
}

TEST (ProblemReport, AFolderThatCannotBeMadeIsExplainedByWhatStandsInItsWay)
{
    const juce::TemporaryFile place;
    const auto root = place.getFile();
    ASSERT_TRUE (root.createDirectory());
    const auto blocker = root.getChildFile ("Settings");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));

    struct Case { juce::File target; const char* named; };

    for (const auto& c : { Case { blocker.getChildFile ("user"), "is a file where a folder should be" },
                           Case { blocker.getChildFile ("deeper").getChildFile ("user"), "is a file where a folder should be" },
                           Case { blocker, "is a file where a folder should be" } })
    {
        // For the second target even the parent is missing, so the search has to climb past it to
        // the blocking file.
        const auto failure = c.target.createDirectory();
        ASSERT_TRUE (failure.failed()) << c.target.getFullPathName();
        const auto why = ProblemReport::whyNotCreated (c.target, failure);
        EXPECT_TRUE (why.startsWith (blocker.getFullPathName())) << why;
        EXPECT_TRUE (why.contains (c.named)) << why;
    }

    // Nothing in the way: the system's own words.
    EXPECT_EQ (ProblemReport::whyNotCreated (root.getChildFile ("free"), juce::Result::fail ("No space left on device")),
               "No space left on device");
    EXPECT_EQ (blocker.loadFileAsString(), "a file, not a folder");
    // TemporaryFile would not delete a folder that still has content.
    root.deleteRecursively();
}
