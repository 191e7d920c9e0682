#include "support/TemporaryAppData.h"
#include "support/TemporaryHome.h"
#include "support/TolerantXErrors.h"
#include "ui/editor/ProgramViews.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Everything the tests write lands in one temporary folder, never in the user's own; that
    // holds for the plug-in modules they load too, and for what the framework's shut-down
    // deletes last, so the folder outlives the framework.
    const TemporaryAppData processWideAppData;
    const TemporaryHome processWideHome (processWideAppData.getRoot().getChildFile ("home"));

    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    installTolerantXErrorHandler();

    // The views every deliverable installs at start-up.
    installProgramViews();

    return RUN_ALL_TESTS();
}
