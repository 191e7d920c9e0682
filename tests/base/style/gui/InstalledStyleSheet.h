#pragma once

#include "base/style/StyleSheet.h"

#include <gtest/gtest.h>

/** Installs a fresh style sheet as the default look-and-feel for one test. */
class InstalledStyleSheet  : public testing::Test
{
protected:
    void SetUp() override       { juce::LookAndFeel::setDefaultLookAndFeel (&sheet); }
    void TearDown() override    { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    /** The user area of the display the tests place their components on. */
    static juce::Rectangle<int> displayArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    StyleSheet sheet;
};
