/*
 * Checks the lookup of preset files by name and the installation of the default style sheet. The
 * lookup tests write empty files into a temporary data folder and compare the returned path, where
 * an empty string means nothing was found.
 */
#include "plugin/frame/HostSupport.h"

#include "base/shell/ProgramConstants.h"
#include "base/style/StyleSheet.h"
#include "support/SilentTestProcessor.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    class HostSupportTest  : public ::testing::Test
    {
    protected:
        juce::File writePreset (const juce::String& relativePath)
        {
            const auto file = userPresetsFolder.getChildFile ("Echoes").getChildFile (relativePath);
            // A non-fatal check, because the fatal kind cannot be used in a function that returns
            // a value. Creating the file also creates its missing parent folders.
            EXPECT_TRUE (file.create().wasOk());
            return file;
        }

        // Declared before the processor, so the temporary folder exists first and is removed last.
        TemporaryAppData appData;
        SilentTestProcessor processor { "Echoes" };  // preset folders are named after the processor
    };
}

TEST_F (HostSupportTest, FindsAPresetInAPackFolder)
{
    const auto inPack = writePreset ("Dub Pack/Long Tail.fx");
    writePreset ("Dub Pack/Short.fx");

    EXPECT_EQ (searchPresetFile (processor, "Long Tail"), inPack.getFullPathName());
}

TEST_F (HostSupportTest, MissingPresetsGiveAnEmptyPath)
{
    writePreset ("Dub Pack/Long Tail.fx");
    writePreset ("Dub Pack/Long Tail.txt");

    EXPECT_EQ (searchPresetFile (processor, "Missing"), "");
    EXPECT_EQ (searchPresetFile (processor, ""), "");
    // Taken as a relative path from the pack folder, this would lead to the file written above;
    // the search must not follow it.
    EXPECT_EQ (searchPresetFile (processor, "../Dub Pack/Long Tail"), "");
}

TEST_F (HostSupportTest, WithoutTheProcessorsFolderNothingIsFound)
{
    EXPECT_EQ (searchPresetFile (processor, "Long Tail"), "");
}

TEST_F (HostSupportTest, InstallingTheStyleSheetTwiceKeepsOne)
{
    installStyleSheet();
    auto* first = &juce::LookAndFeel::getDefaultLookAndFeel();

    installStyleSheet();
    // The same address shows that the second call kept the installed object and did not replace
    // it.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), first);
    EXPECT_NE (dynamic_cast<StyleSheet*> (first), nullptr);
}
