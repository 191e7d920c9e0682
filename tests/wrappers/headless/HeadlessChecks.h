#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

/** Whether the test runs as it must: with no DISPLAY in its environment and no display found. */
inline testing::AssertionResult noDisplay()
{
    if (std::getenv ("DISPLAY") != nullptr)
        return testing::AssertionFailure() << "DISPLAY is set; run these tests through CTest, which removes it";

    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return testing::AssertionFailure() << "an X server answers on the default display";

    return testing::AssertionSuccess();
}
