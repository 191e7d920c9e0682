/*
 * Checks how a processor finds, names, orders and steps through the preset files on disk. The disk
 * tests lay out small files below a fresh plug-in folder, call the processor directly and compare
 * the names or files that result. Some of these calls tidy the disk while they read it, so a few
 * tests also look at what is left afterwards. A load ends on the message thread, so the tests that
 * step between presets pump messages until the processor is idle before they rely on the current
 * name.
 */
#include "PresetFixture.h"

namespace
{
    using PresetListsTest = PresetFixture;

    /** Processes one block holding a program change (as the host would send it). */
    void sendProgramChange (InternalPlugin& processor, int program)
    {
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (1, program), 0);
        processor.processBlock (block, midi);
    }

    // A play head that is present but reports a position with none of its optional fields filled
    // in.
    struct NoTransport  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override   { return PositionInfo(); }
    };
}

TEST_F (PresetListsTest, ListsEveryNameOnceByCharacterCodeAndKeepsDeletedOnes)
{
    // "A" lies in two packs but is one name, while "a" is another one. Character codes put
    // capitals first: A is 65, B is 66 and a is 97.
    writePreset ("User/A.fx");
    writePreset ("Core/a.fx");
    writePreset ("Core/B.fx");
    writePreset ("Drums/A.fx");

    EXPECT_EQ (processor.getPresetFileNames(), juce::StringArray ({ "A", "B", "a" }));
    EXPECT_EQ (processor.shownPresetNames, juce::StringArray ({ "A", "B", "a" }));

    // Names pile up across scans: B stays listed after its file is gone.
    fileAt ("Core/B.fx").deleteFile();
    processor.scanPresetFiles (false);
    EXPECT_EQ (processor.presetFileNames, juce::StringArray ({ "A", "B", "a" }));
}

TEST_F (PresetListsTest, NoPluginFolderCreatesTheRootAndStillNotifies)
{
    // With a plain file in the root's place, creating the directory can only succeed once that
    // file is out of the way.
    userPresetsFolder.deleteRecursively();
    ASSERT_TRUE (userPresetsFolder.replaceWithText ("a file in the folder's place"));

    // Without the searcher, whose hand-over sends a message of its own.
    ChangeCounter changes (processor);
    processor.scanPresetFiles (true);
    pumpMessagesUntil ([&] { return changes.count > 0; });

    EXPECT_TRUE (userPresetsFolder.isDirectory());
    EXPECT_TRUE (processor.presetFileNames.isEmpty());
    EXPECT_TRUE (processor.shownPresetNames.isEmpty());
    EXPECT_EQ (changes.count, 1);
}

TEST_F (PresetListsTest, PackListingsAreNatural)
{
    // Natural order compares digit runs as numbers and ignores case, giving 2, 3, 10. Plain text
    // order would put "Pad 10" first.
    writePreset ("Pads/Pad 10.fx");
    writePreset ("Pads/Pad 2.fx");
    writePreset ("Pads/pad 3.fx");
    writePreset ("Loose.fx");

    EXPECT_EQ (processor.getPresetNamesInPack ("Pads"), juce::StringArray ({ "Pad 2", "pad 3", "Pad 10" }));
    // An empty pack name stands for the files directly in the plug-in folder. "../Reverb" leads
    // back to that same folder, yet must list nothing instead of "Loose".
    EXPECT_EQ (processor.getPresetNamesInPack (""), juce::StringArray ("Loose"));
    EXPECT_TRUE (processor.getPresetNamesInPack ("Missing").isEmpty());
    EXPECT_TRUE (processor.getPresetNamesInPack ("../Reverb").isEmpty());
}

TEST_F (PresetListsTest, PackNamesDropTheStrayPackFolderAndAddTheTreesPacks)
{
    // Asking for the pack names also deletes the folder called "pack", together with the preset in
    // it.
    writePreset ("Drums/Kick.fx");
    writePreset ("pack/Left.fx");
    writePreset ("Pack 10/X.fx");
    writePreset ("Pack 2/X.fx");
    juce::ValueTree stored ("Stored");
    stored.setProperty ("name", "Stored", nullptr);
    processor.packTree.appendChild (stored, nullptr);

    EXPECT_EQ (processor.getPackNames(), juce::StringArray ({ "Drums", "Pack 2", "Pack 10", "Stored" }));
    EXPECT_FALSE (fileAt ("pack").exists());
}

TEST_F (PresetListsTest, PackTreeListsEachPresetOnceAcrossRebuilds)
{
    writePreset ("Drums/Kick.fx");
    writePreset ("Drums/Snare.fx");

    // The first build leaves its nodes behind, so a second one that only appended would show four
    // presets instead of two.
    processor.buildPackTree();
    const auto tree = processor.buildPackTree();
    const auto drums = tree.getChildWithName ("Drums");

    EXPECT_EQ (drums["name"].toString(), "Drums");
    EXPECT_EQ (drums.getChildWithName ("presets").getNumChildren(), 2);
}

TEST_F (PresetListsTest, FindKeepsTheNewestCopyAndDeletesTheOthers)
{
    const auto older = writePreset ("User/Warm.fx");
    const auto newer = writePreset ("Core/Warm.fx");
    // Two minutes of difference keep the choice clear even where file times are coarse.
    ageFile (older, 120);

    EXPECT_EQ (processor.findPresetFile ("Warm"), newer);
    EXPECT_FALSE (older.exists());
    EXPECT_EQ (processor.findPresetFile ("Cold"), juce::File());
    // Joined to the plug-in folder this path would reach the copy that still exists, and "W*"
    // would match it as a wildcard. Both are refused as names.
    EXPECT_EQ (processor.findPresetFile ("../Reverb/Core/Warm"), juce::File());
    EXPECT_EQ (processor.findPresetFile ("W*"), juce::File());
}

TEST_F (PresetListsTest, SteppingWrapsBothWays)
{
    for (const auto* name : { "A", "B", "C" })
        writePreset ("User/" + juce::String (name) + ".fx");

    processor.getPresetFileNames();

    const auto step = [this] (bool next)
    {
        next ? processor.loadNextPreset() : processor.loadPreviousPreset();
        // Without this wait the name read below could still be that of the preset before the step.
        pumpMessagesUntil ([this] { return ! processor.isBusyLoading(); });
        return processor.getCurrentPresetName();
    };

    processor.presetInfo.setProperty ("name", "Unknown", nullptr);
    EXPECT_EQ (step (true), "A");
    EXPECT_EQ (step (true), "B");
    EXPECT_EQ (step (true), "C");
    EXPECT_EQ (step (true), "A");
    EXPECT_EQ (step (false), "C");

    processor.clearPresetInfo();
    // C was loaded last and the current name is now empty. Arriving at B shows that the place in
    // the list outlives the cleared name.
    EXPECT_EQ (step (false), "B");

    // B was loaded last, so a step from there would give C. Arriving at A means that "c" was not
    // passed over in favour of B.
    processor.presetInfo.setProperty ("name", "c", nullptr);
    EXPECT_EQ (step (true), "A");
}

TEST_F (PresetListsTest, ProgramChangeOnTheRootStepsToTheNextPreset)
{
    for (const auto* name : { "A", "B", "C" })
        writePreset ("User/" + juce::String (name) + ".fx");

    processor.setRootProcessor();
    NoTransport playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 64);
    processor.defaultPresetRequested = true;
    processor.getPresetFileNames();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! processor.isBusyLoading(); }));

    processor.presetInfo.setProperty ("name", "A", nullptr);
    // Only three presets exist, so 5 and 6 cannot be places in the list: the step goes from the
    // current A to B.
    sendProgramChange (processor, 5);
    sendProgramChange (processor, 6);

    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.getCurrentPresetName() == "B" && ! processor.isBusyLoading(); }));
}

TEST_F (PresetListsTest, QuickLaunchSlotsAppendAndFallBack)
{
    processor.setQuickLaunchName (0, "Warm");
    // Slot 5 does not exist yet, so the name is appended after slot 0 and is read back from slot
    // 1.
    processor.setQuickLaunchName (5, "Cold");
    EXPECT_EQ (processor.getQuickLaunchName (0), "Warm");
    EXPECT_EQ (processor.getQuickLaunchName (1), "Cold");
    EXPECT_EQ (processor.getQuickLaunchName (2), "");
    EXPECT_EQ (processor.getQuickLaunchName (-1), "");
}

TEST_F (PresetListsTest, HexStateReadsBackWhateverItsSpacingAndCase)
{
    const juce::uint8 bytes[] { 0x56, 0x43, 0x32, 0x21, 0x00, 0xff, 0x0a };
    const juce::MemoryBlock block (bytes, sizeof (bytes));

    EXPECT_EQ (PresetFiles::toHexText (block), "56 43 32 21 00 ff 0a");

    // Characters that are not hex digits are skipped before the digits are paired, so spaces, line
    // breaks, dashes and stray letters change nothing.
    for (const auto* text : { "56 43 32 21 00 ff 0a", "56 43 32 21 00 FF 0A", "564332\r\n2100\nFF0a", "5643322100ff0a", "zz56-43:32 21 00 ff 0a q" })
        EXPECT_EQ (PresetFiles::fromHexText (text), block) << text;
}
