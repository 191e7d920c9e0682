#include "service/ServiceSession.h"
#include "support/LoopbackOnlyNetwork.h"
#include "support/TemporaryAppData.h"
#include "support/TemporaryHome.h"
#include "support/TolerantXErrors.h"
#include "ui/editor/ProgramViews.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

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

    // No test reaches the service at its built-in address: a test that needs one points the
    // session at its loopback server and switches it off again at its end.
    ServiceSession::setBaseAddress ({});

    // The views every deliverable installs at start-up.
    installProgramViews();

    auto result = RUN_ALL_TESTS();

    // A test that reached beyond the loopback has failed already; what did so between the tests
    // (a fixture of the whole program, a thread left running) fails the program.
    for (const auto& refusal : LoopbackOnlyNetwork::takeRefusalsOutsideTests())
    {
        std::cerr << "Outside any test, the program reached beyond the loopback interface: " << refusal << std::endl;
        result = 1;
    }


    // An animation still running (a drag image flying back, a fading window) keeps a window of
    // its own on the desktop; it must go while the display is open, before the framework's
    // shut-down closes it, or deleting that window talks to a closed display.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    return result;
}
