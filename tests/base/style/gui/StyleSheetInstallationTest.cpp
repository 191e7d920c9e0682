/*
 * Checks that getInstalled() puts a StyleSheet in place of a default look-and-feel of another type
 * and returns the same object on the next call.
 */
#include "base/style/StyleSheet.h"

#include <gtest/gtest.h>

TEST (StyleSheetInstallation, InstallsOnceWhenTheDefaultIsNotAStyleSheet)
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    ASSERT_EQ (dynamic_cast<StyleSheet*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    auto& installed = StyleSheet::getInstalled();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &installed);
    EXPECT_EQ (&StyleSheet::getInstalled(), &installed);

    // Components without a look-and-feel of their own draw with it.
    juce::Label label;
    EXPECT_EQ (label.findColour (juce::Label::textColourId), installed.findColour (StyleSheet::schemeTextId));

    // The default is reset first, so that it does not point at the deleted sheet.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    delete &installed;
}
