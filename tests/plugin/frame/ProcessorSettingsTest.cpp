/*
 * Checks how a processor's MIDI map and settings are written to a file named after the plugin and
 * read back. One group of tests lets a processor become root, which loads the file, and compares
 * it with what an earlier processor or a hand-written tree left there. The others call
 * loadSettings or saveSettings directly on damaged, missing or misplaced files and on unusable
 * names. Problems reach the user through a global ProblemReport handler, which these tests replace
 * and must put back.
 */
#include "appdata/ProblemReport.h"
#include "base/shell/ProgramConstants.h"
#include "params/model/MidiMapping.h"
#include "support/presets/PresetTestProcessor.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    class ProcessorSettingsTest  : public ::testing::Test
    {
    protected:
        static std::unique_ptr<PresetTestProcessor> makeRoot()
        {
            auto processor = std::make_unique<PresetTestProcessor>();
            processor->setRootProcessor();
            // Gives a load that is started by a message time to begin; without it the wait below
            // could find the processor idle too early.
            pumpMessages (10);
            // EXPECT and not ASSERT, because ASSERT can only be used in functions that return
            // void.
            EXPECT_TRUE (pumpMessagesUntil ([&] { return ! processor->isBusyLoading(); }));
            return processor;
        }

        static juce::File settingsFile()     { return midiMapsFolder.getChildFile ("Reverb"); }

        // Writes the tree in the binary ValueTree format, creating the folder first because
        // nothing else may have done so yet.
        static void writeSettingsFile (const juce::ValueTree& tree)
        {
            juce::MemoryOutputStream stream;
            tree.writeToStream (stream);
            ASSERT_TRUE (midiMapsFolder.createDirectory());
            ASSERT_TRUE (settingsFile().replaceWithData (stream.getData(), stream.getDataSize()));
        }

        TemporaryAppData appData;
    };
}

TEST_F (ProcessorSettingsTest, RoundTripRestoresEverySettingWhenTheProcessorBecomesRoot)
{
    {
        // Nothing in this block calls saveSettings; the file must be there once the processor has
        // gone out of scope.
        auto first = makeRoot();
        first->armToRec = true;

        // Slot 3 gets an empty name between filled ones, to show that an empty slot comes back
        // empty and does not shift its neighbours.
        for (int slot = 0; slot < 10; ++slot)
            first->setQuickLaunchName (slot, slot == 3 ? juce::String() : "Fav " + juce::String (slot));

        first->setLiveMode (true);
        first->size->addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 21, 64)));
    }

    ASSERT_TRUE (settingsFile().existsAsFile());

    auto second = makeRoot();
    EXPECT_TRUE (second->armToRec);
    EXPECT_EQ (second->getQuickLaunchName (0), "Fav 0");
    EXPECT_EQ (second->getQuickLaunchName (9), "Fav 9");
    EXPECT_EQ (second->getQuickLaunchName (3), "");
    EXPECT_FLOAT_EQ (second->liveParam.getUnitValue(), 1.0f);
    EXPECT_EQ (second->size->getNumMappings(), 1);
    // The mapping has to return to its own parameter and to no other.
    EXPECT_EQ (second->tone->getNumMappings(), 0);
}

TEST_F (ProcessorSettingsTest, MissingFavouriteLeavesItsSlotEmpty)
{
    juce::ValueTree stored ("settings");
    stored.setProperty ("pluginName", "Reverb", nullptr);
    // The number in the property is the slot index counted from 0, so "favorite2" fills slot 2.
    stored.setProperty ("favorite2", "Bright", nullptr);
    stored.setProperty ("favorite3", "Warm", nullptr);
    // Set and then removed, so the file holds no entry at all for slot 3, which differs from
    // holding an empty one.
    stored.removeProperty ("favorite3", nullptr);
    writeSettingsFile (stored);

    auto processor = makeRoot();
    EXPECT_EQ (processor->getQuickLaunchName (2), "Bright");
    EXPECT_EQ (processor->quickLaunchNames[3], "");
    // Names are stored by slot index, so a missing entry must not shorten the list.
    EXPECT_EQ (processor->quickLaunchNames.size(), 10);
}

TEST_F (ProcessorSettingsTest, FolderInTheFilesPlaceIsReplaced)
{
    // Creating a file below it makes "Reverb" a folder that is not empty, so a plain overwrite
    // would fail.
    ASSERT_TRUE (settingsFile().getChildFile ("inside").create());

    PresetTestProcessor processor;
    // The name is set by hand because loadSettings has not run, and a tree without a name is not
    // saved.
    processor.settingsTree.setProperty ("pluginName", "Reverb", nullptr);
    EXPECT_TRUE (processor.saveSettings());
    EXPECT_TRUE (settingsFile().existsAsFile());
}

TEST_F (ProcessorSettingsTest, TreeWithoutPluginNameOrWithAPathForANameWritesNothing)
{
    PresetTestProcessor processor;
    EXPECT_FALSE (processor.saveSettings());

    // The name becomes a file name, so a separator or a parent step could lead out of the folder:
    // a step up, a subfolder, the parent itself and a drive path.
    for (const auto* name : { "../escape", "a/b", "..", "C:\\x" })
    {
        processor.settingsTree.setProperty ("pluginName", name, nullptr);
        EXPECT_FALSE (processor.saveSettings()) << name;
    }

    EXPECT_EQ (midiMapsFolder.findChildFiles (juce::File::findFiles, true).size(), 0);
    // "../escape" would land next to the folder, where the search inside it could not find it.
    EXPECT_FALSE (midiMapsFolder.getSiblingFile ("escape").exists());
}

TEST_F (ProcessorSettingsTest, DamagedFilesGiveAFreshTreeQuickly)
{
    juce::MemoryOutputStream good;
    juce::ValueTree stored ("settings");
    stored.setProperty ("armToRec", true, nullptr);
    stored.writeToStream (good);

    // A tree type followed by a property count of two billion.
    juce::MemoryOutputStream hugeCount;
    // Follows the layout of a written tree, type name first and then the property count, but ends
    // there. A reader that believed the count would loop or allocate for properties that never
    // come.
    hugeCount.writeString ("settings");
    hugeCount.writeCompressedInt (2000000000);

    const juce::MemoryBlock truncated (good.getData(), good.getDataSize() - 3);
    juce::MemoryBlock garbage (300);
    // A fixed seed gives the same bytes on every run.
    juce::Random (7).fillBitsRandomly (garbage.getData(), garbage.getSize());

    // Kept in a variable because the loop below works with pointers, which need the block to
    // outlive them.
    const auto hugeBlock = hugeCount.getMemoryBlock();

    juce::StringArray reports;
    // The handler refers to a local list, so it has to be replaced before this function ends.
    ProblemReport::setHandler ([&] (const juce::String& text) { reports.add (text); });

    for (const auto* bytes : std::initializer_list<const juce::MemoryBlock*> { &truncated, &garbage, &hugeBlock })
    {
        ASSERT_TRUE (midiMapsFolder.createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithData (bytes->getData(), bytes->getSize()));
        // Cleared each round, so the count of 1 below belongs to this file alone.
        reports.clear();

        PresetTestProcessor processor;
        processor.loadSettings();
        EXPECT_EQ (processor.settingsTree.getType().toString(), "settings");
        EXPECT_EQ (processor.settingsTree["pluginName"].toString(), "Reverb");
        EXPECT_FALSE (processor.armToRec);

        // The user hears of it, and what the file held is kept beside it for the next save.
        ASSERT_EQ (reports.size(), 1);
        EXPECT_TRUE (reports[0].contains ("MIDI map and settings of Reverb")) << reports[0];
        EXPECT_TRUE (reports[0].contains ("kept as Reverb.bad")) << reports[0];
        juce::MemoryBlock kept;
        ASSERT_TRUE (settingsFile().getSiblingFile ("Reverb.bad").loadFileAsData (kept));
        // The name of the kept copy is the same in every round, so an older copy must be
        // overwritten for the bytes to match.
        EXPECT_EQ (kept, *bytes);
    }

    ProblemReport::setHandler ({});
}

TEST_F (ProcessorSettingsTest, AMissingFileGivesTheDefaultsWithoutAWord)
{
    juce::StringArray reports;
    ProblemReport::setHandler ([&] (const juce::String& text) { reports.add (text); });

    PresetTestProcessor processor;
    processor.loadSettings();
    EXPECT_EQ (processor.settingsTree["pluginName"].toString(), "Reverb");
    // A missing file is no damage but the normal case for new settings, so unlike the damaged ones
    // it is not reported.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    ProblemReport::setHandler ({});
}
