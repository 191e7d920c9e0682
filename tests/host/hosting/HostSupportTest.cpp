/*
 * Checks how a preset name is turned into a file path below the user's preset folder, and that
 * installing the style sheet again leaves the first one in place. Each test runs with its own
 * TemporaryAppData and writes the preset files it needs. Those files are empty, because the tests
 * look at names and places and not at contents.
 */
#include "host/hosting/HostSupport.h"

#include "app/shell/ProgramConstants.h"
#include "app/style/StyleSheet.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    /** Only its name matters: preset folders are named after the processor. */
    struct NamedProcessor  : public juce::AudioProcessor
    {
        // Must be the same as the folder name in writePreset, or the search would look elsewhere.
        const juce::String getName() const override                     { return "Echoes"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override                    { return 0.0; }
        bool acceptsMidi() const override                               { return false; }
        bool producesMidi() const override                              { return false; }
        juce::AudioProcessorEditor* createEditor() override             { return nullptr; }
        bool hasEditor() const override                                 { return false; }
        int getNumPrograms() override                                   { return 1; }
        int getCurrentProgram() override                                { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override                { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    class HostSupportTest  : public ::testing::Test
    {
    protected:
        // File::create also makes missing parent folders, so a pack folder in the path needs no
        // step of its own. The check is an EXPECT because a fatal assertion cannot be used in a
        // function that returns a value.
        juce::File writePreset (const juce::String& relativePath)
        {
            const auto file = userPresetsFolder.getChildFile ("Echoes").getChildFile (relativePath);
            EXPECT_TRUE (file.create().wasOk());
            return file;
        }

        TemporaryAppData appData;
        NamedProcessor processor;
    };
}

TEST_F (HostSupportTest, FindsAPresetInAPackFolder)
{
    const auto inPack = writePreset ("Dub Pack/Long Tail.fx");
    // A second preset in the same pack shows that the name decides and not the mere presence of a
    // file.
    writePreset ("Dub Pack/Short.fx");

    EXPECT_EQ (searchPresetFile (processor, "Long Tail"), inPack.getFullPathName());
}

TEST_F (HostSupportTest, MissingPresetsGiveAnEmptyPath)
{
    writePreset ("Dub Pack/Long Tail.fx");
    writePreset ("Dub Pack/Long Tail.txt");

    EXPECT_EQ (searchPresetFile (processor, "Missing"), "");
    EXPECT_EQ (searchPresetFile (processor, ""), "");
    // Seen from the pack folder, this name would lead back to the existing Long Tail.fx. A name
    // with path parts must find nothing even so.
    EXPECT_EQ (searchPresetFile (processor, "../Dub Pack/Long Tail"), "");
}

TEST_F (HostSupportTest, WithoutTheProcessorsFolderNothingIsFound)
{
    // No preset has been written, so this test has not created the processor's folder.
    EXPECT_EQ (searchPresetFile (processor, "Long Tail"), "");
}

TEST_F (HostSupportTest, InstallingTheStyleSheetTwiceKeepsOne)
{
    installStyleSheet();
    auto* first = &juce::LookAndFeel::getDefaultLookAndFeel();

    installStyleSheet();
    // The same address means that the second call kept the object. A replacement could leave the
    // pointer taken above dangling.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), first);
    EXPECT_NE (dynamic_cast<StyleSheet*> (first), nullptr);
}
