#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    // Everything the tests write lands in one temporary folder, never in the user's own.
    const TemporaryAppData processWideAppData;

    return RUN_ALL_TESTS();
}
