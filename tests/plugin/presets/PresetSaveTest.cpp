/*
 * Checks where a save puts its file, what the file holds and what happens to other copies of the
 * same preset. An ordinary user's preset goes into User, while a content author's goes into the
 * pack named in presetInfo. Only after a successful write are copies with the same name in other
 * folders removed, so a failed save loses nothing. The saving flag may already be raised by the
 * caller, and savePreset() has to lower it on refusal and failure too.
 */
#include "PresetFixture.h"

#include <AccountSettings.h>

namespace
{
    using PresetSaveTest = PresetFixture;

    // Makes the account count as privileged, which lets the "pack" property decide the target
    // folder.
    void signInAsContentAuthor (InternalPlugin& processor)
    {
        processor.shared->userRecord.setProperty ("id", 5, nullptr);
        processor.shared->userRecord.setProperty ("email", AccountSettings::privilegedAccounts[0], nullptr);
    }
}

TEST_F (PresetSaveTest, OrdinaryUserSavesIntoUserInThePresetFileFormat)
{
    processor.presetInfo.setProperty ("name", "Warm", nullptr);
    processor.size->setUnitValue (0.2f);
    ASSERT_TRUE (processor.savePreset());

    const auto file = fileAt ("User/Warm.fx");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (filesOnDisk(), juce::StringArray ("User/Warm.fx"));

    const auto text = file.loadFileAsString();
    // Compared as text, because a parser would accept other line ends and a missing blank line
    // just as well.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Preset"));

    const auto xml = juce::XmlDocument::parse (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Preset");
    EXPECT_EQ (xml->getStringAttribute ("product_name"), "Reverb");
    EXPECT_EQ (xml->getStringAttribute ("product_version"), "8.09");
    EXPECT_EQ (xml->getStringAttribute ("preset_name"), "Warm");
    EXPECT_EQ (xml->getNumChildElements(), 1);
    EXPECT_NE (xml->getChildByName ("asset"), nullptr);

    const auto hex = xml->getStringAttribute ("state");
    EXPECT_TRUE (hex.containsOnly ("0123456789abcdef "));
    // The bytes are parted by single spaces, with none after the last one.
    EXPECT_FALSE (hex.contains ("  ") || hex.endsWith (" "));

    const auto state = PresetFiles::fromHexText (hex);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (state.getData()), 4), "VC2!");
    EXPECT_FALSE (processor.isSavingPreset.load());
}

TEST_F (PresetSaveTest, SavingAgainLeavesOneNewerFileAndNoCopiesElsewhere)
{
    processor.presetInfo.setProperty ("name", "Warm", nullptr);
    ASSERT_TRUE (processor.savePreset());
    // Set back by a minute, so the second save has a later time even where the file system stores
    // times coarsely.
    ageFile (fileAt ("User/Warm.fx"), 60);
    const auto first = fileAt ("User/Warm.fx").getLastModificationTime();

    // The two copies of Warm have to go once the new file is written. Other has a different name
    // and must stay.
    writePreset ("Core/Warm.fx");
    writePreset ("Warm.fx");
    writePreset ("Core/Other.fx");

    ASSERT_TRUE (processor.savePreset());
    EXPECT_GT (fileAt ("User/Warm.fx").getLastModificationTime(), first);
    EXPECT_EQ (filesOnDisk(), juce::StringArray ({ "Core/Other.fx", "User/Warm.fx" }));
}

TEST_F (PresetSaveTest, ContentAuthorSavesIntoThePresetsPack)
{
    signInAsContentAuthor (processor);
    ASSERT_TRUE (processor.shared->isPrivilegedAccount());

    writePreset ("User/Warm.fx");
    processor.presetInfo.setProperty ("name", "Warm", nullptr);
    processor.presetInfo.setProperty ("pack", "Drums", nullptr);
    ASSERT_TRUE (processor.savePreset());
    EXPECT_EQ (filesOnDisk(), juce::StringArray ("Drums/Warm.fx"));

    // A missing pack falls back to Core, whereas a pack that is present but empty is refused, as
    // the table of refused names shows. The copy in Drums is removed by this save.
    processor.presetInfo.removeProperty ("pack", nullptr);
    ASSERT_TRUE (processor.savePreset());
    EXPECT_EQ (filesOnDisk(), juce::StringArray ("Core/Warm.fx"));
}

TEST_F (PresetSaveTest, SaveWithoutANameOrDuringALoadWritesNothing)
{
    // There is no name yet, so this save is refused. The flag is raised by hand to see that the
    // refusal lowers it.
    processor.isSavingPreset = true;
    EXPECT_FALSE (processor.savePreset());
    EXPECT_FALSE (processor.isSavingPreset.load());

    processor.presetInfo.setProperty ("name", "Warm", nullptr);
    processor.isLoadingPreset = true;
    processor.isSavingPreset = true;
    EXPECT_FALSE (processor.savePreset());
    EXPECT_FALSE (processor.isSavingPreset.load());
    // A refused save does not even create the plug-in folder.
    EXPECT_FALSE (pluginFolder().exists());
}

TEST_F (PresetSaveTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    // A content author's save uses the pack property, so bad pack names really take part in the
    // path.
    signInAsContentAuthor (processor);
    writePreset ("User/Keep.fx");

    struct Case { const char* name; const char* pack; };
    const Case refused[] {
        { "../../Escape", "Core" }, { "a/b", "Core" }, { "a\\b", "Core" }, { "..", "Core" }, { ".", "Core" },
        { "/tmp/abs", "Core" }, { "   ", "Core" },
        { "Keep", "../Other" }, { "Keep", ".." }, { "Keep", "/tmp" }, { "Keep", "" }, { "Keep", "x/y" },
        { "~", "Core" }, { "~root", "Core" }, { "Keep", "~" }, { "Keep", "~Other" }
    };

    for (const auto& c : refused)
    {
        processor.presetInfo.setProperty ("name", c.name, nullptr);
        processor.presetInfo.setProperty ("pack", c.pack, nullptr);
        EXPECT_FALSE (processor.savePreset()) << c.name << " in " << c.pack;
    }

    EXPECT_EQ (filesOnDisk(), juce::StringArray ("User/Keep.fx"));
    // Counting below the whole presets root also finds a file written beside the plug-in folder,
    // such as in Other.
    EXPECT_EQ (userPresetsFolder.findChildFiles (juce::File::findFiles, true).size(), 1);
}

TEST_F (PresetSaveTest, ReservedCharactersAreDroppedFromTheFileName)
{
    processor.presetInfo.setProperty ("name", "Warm:Night?", nullptr);
    ASSERT_TRUE (processor.savePreset());
    EXPECT_EQ (filesOnDisk(), juce::StringArray ("User/WarmNight.fx"));
    // The lookup drops the same characters as the save, so the preset is found by its full name.
    EXPECT_EQ (processor.findPresetFile ("Warm:Night?"), fileAt ("User/WarmNight.fx"));
}

TEST_F (PresetSaveTest, FailedWriteKeepsTheOtherCopiesAndReportsFailure)
{
    // A successful save would remove this copy, so it has to survive the failed one unchanged.
    const auto copy = writePreset ("Core/Warm.fx");
    const auto before = copy.loadFileAsString();

    // A folder in the target's place cannot be replaced by the written file.
    ASSERT_TRUE (fileAt ("User/Warm.fx").getChildFile ("blocker").create());

    processor.presetInfo.setProperty ("name", "Warm", nullptr);
    processor.isSavingPreset = true;
    EXPECT_FALSE (processor.savePreset());
    EXPECT_FALSE (processor.isSavingPreset.load());
    EXPECT_EQ (copy.loadFileAsString(), before);
    EXPECT_TRUE (fileAt ("User/Warm.fx").isDirectory());
}
