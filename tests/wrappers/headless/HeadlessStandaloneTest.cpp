#include "HeadlessChecks.h"

#include <gtest/gtest.h>

namespace
{
    // The program ends at once; this only bounds a program that would wait for ever.
    constexpr int exitTimeoutSeconds = 60;

    // The status `timeout` gives when it had to end the program, and the first of the statuses a
    // shell gives a program that a signal ended (128 + the signal's number).
    constexpr int timedOutStatus = 124;
    constexpr int firstSignalStatus = 128;

    struct ProgramEnd
    {
        int status = -1;
        juce::String errorOutput;
    };

    /** Starts the built program with this process's environment (no DISPLAY) and waits for it. */
    ProgramEnd runProgram()
    {
        const juce::TemporaryFile errors ("stderr");
        const auto command = "timeout " + juce::String (exitTimeoutSeconds) + " '" QUORLANE_STANDALONE_PROGRAM "' 2>'"
                           + errors.getFile().getFullPathName() + "' >/dev/null; echo $?";

        juce::ChildProcess shell;

        if (! shell.start (juce::StringArray { "sh", "-c", command }, juce::ChildProcess::wantStdOut))
            return {};

        const auto status = shell.readAllProcessOutput().trim();
        return { status.containsOnly ("0123456789") && status.isNotEmpty() ? status.getIntValue() : -1,
                 errors.getFile().loadFileAsString() };
    }
}

TEST (HeadlessStandalone, EndsWithAMessageOnStandardErrorAndAFailingStatus)
{
    ASSERT_TRUE (noDisplay());

    const auto end = runProgram();
    std::cout << "status " << end.status << ", standard error: " << end.errorOutput << std::endl;

    EXPECT_NE (end.status, timedOutStatus) << "the program did not end";
    EXPECT_GT (end.status, 0);
    EXPECT_LT (end.status, firstSignalStatus) << "a signal ended the program";
    EXPECT_TRUE (end.errorOutput.containsIgnoreCase ("display")) << end.errorOutput;
}
