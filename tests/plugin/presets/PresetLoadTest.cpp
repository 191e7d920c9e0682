/*
 * Checks what happens to a preset file from the request to the restored state, and which files are
 * deleted, moved or left alone on the way. A load starts in the calling thread, where a file can
 * be refused at once, and ends on the message thread, so the tests of a successful load pump
 * messages until the processor is idle. The tests of refused files pump as well, to give a wrongly
 * queued restore the chance to show itself. Registering a file follows its own rules, which are
 * stricter about where a file lies and milder about what it holds.
 */
#include "PresetFixture.h"

#include "base/text/XmlTextCheck.h"
#include "support/SmallStackThread.h"

namespace
{
    using PresetLoadTest = PresetFixture;
}

TEST_F (PresetLoadTest, MissingFileIsRequestedNotLoaded)
{
    // The name is kept as a request, which lets a file that arrives later be loaded by
    // handleDownloadedPreset().
    processor.loadPreset ("Nowhere");
    EXPECT_EQ (processor.requestedPresetName, "Nowhere");
    EXPECT_FALSE (processor.isLoadingPreset.load());
    EXPECT_EQ (processor.getCurrentPresetName(), "");
}

TEST_F (PresetLoadTest, BrokenFilesAreDeletedAndTheFlagDropped)
{
    struct Case { const char* what; juce::String text; };
    // Three of these are well-formed XML and still count as broken, because they lack attributes
    // or a state with at least one hex digit.
    const Case broken[] {
        { "empty", "" },
        { "not XML", "this is no preset" },
        { "root without attributes", "<Preset/>" },
        { "empty state", "<Preset name=\"Warm\" state=\"\"/>" },
        { "state without hex digits", "<Preset name=\"Warm\" state=\"xyz-qq\"/>" }
    };

    for (const auto& c : broken)
    {
        // Each round writes the same path again, since the load before it has deleted the file.
        const auto file = writeFile ("User/Warm.fx", c.text);
        processor.loadPreset ("Warm");
        EXPECT_FALSE (file.exists()) << c.what;
        EXPECT_FALSE (processor.isLoadingPreset.load()) << c.what;
    }

    // A restore that had been queued by mistake would run here and raise the count.
    pumpMessages (20);
    EXPECT_EQ (processor.restores.load(), 0);
}

namespace
{
    /** A preset whose element holds children nested to `levels` in all. */
    std::string nestedPreset (int levels)
    {
        std::string text ("<Preset name=\"x\" state=\"56 43\">");

        // Starts at 1 because the Preset element is the first level: nestedPreset (257) writes 256
        // children.
        for (int i = 1; i < levels; ++i)
            text += "<a>";

        for (int i = 1; i < levels; ++i)
            text += "</a>";

        return text + "</Preset>";
    }
}

TEST_F (PresetLoadTest, HostileTextIsRefusedAtOnceAndKeptAsItIs)
{
    // Unlike the broken files above, these are refused without being deleted. The literal after
    // \xf1 is split because a hex escape takes in every hex digit that follows, and A is one. The
    // bytes c0 80 are an overlong form of zero, which UTF-8 forbids.
    const std::string hostile[] {
        "<Preset name=\"x\" state=\"56 43\"><?x?>y</Preset>",
        "<Preset name=\"x\">\xf1" "A",
        "<!DOCTYPE\xfd 4>cior?si?>n",
        "<Preset name=\"\xc0\x80\" state=\"56 43\"/>",
        nestedPreset (257),
        nestedPreset (5000),
        nestedPreset (200000)
    };

    // A good preset goes in first, so that there is a name, a state and a restore count which the
    // refused files must leave as they are.
    writePreset ("User/Warm.fx", 0.8f);
    processor.loadPreset ("Warm");
    // The load ends on the message thread, which marks the preset clean.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! processor.isBusyLoading() && processor.presetInfo.hasProperty ("dirty"); }));
    const auto restoresBefore = processor.restores.load();
    const auto stateBefore = processor.state();

    for (const auto& text : hostile)
    {
        const auto file = fileAt ("User/Cold.fx");
        // Written as raw bytes, because some samples are not valid UTF-8 and might not survive a
        // trip through a juce::String.
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

        // The second covers both loading and registering, so neither may spend long on the deeply
        // nested samples.
        const auto started = juce::Time::getMillisecondCounterHiRes();
        processor.loadPreset ("Cold");
        processor.registerPresetFile (file);
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0) << text;

        EXPECT_FALSE (processor.isLoadingPreset.load()) << text;
        juce::MemoryBlock onDisk;
        ASSERT_TRUE (file.loadFileAsData (onDisk)) << text;
        // A byte comparison also catches a file that was rewritten, not just one that was deleted
        // or moved.
        EXPECT_EQ (onDisk, juce::MemoryBlock (text.data(), text.size())) << text;
        pumpMessages (20);
        EXPECT_EQ (processor.restores.load(), restoresBefore) << text;
        EXPECT_EQ (processor.getCurrentPresetName(), "Warm") << text;
        EXPECT_EQ (processor.state(), stateBefore) << text;
    }
}

TEST_F (PresetLoadTest, HugeFileIsSkippedAndKept)
{
    const auto file = fileAt ("User/Huge.fx");
    ASSERT_TRUE (file.create());
    {
        juce::FileOutputStream out (file);
        // Moving past the limit and writing one byte gives a file two bytes larger than the limit
        // without producing its content. The inner scope closes the stream before the file is
        // loaded.
        ASSERT_TRUE (out.setPosition (PresetFiles::largestPresetFileBytes + 1));
        out.writeByte ('x');
    }

    processor.loadPreset ("Huge");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (processor.isLoadingPreset.load());
}

TEST_F (PresetLoadTest, GoodFileIsAppliedBecomesCurrentAndTellsTheHost)
{
    writePreset ("User/Warm.fx", 0.8f);
    CountingHostListener host;
    processor.addListener (&host);
    ChangeCounter changes (processor);

    processor.loadPreset ("Warm");
    // loadPreset() returns before the state has been applied, so the processor still has to be
    // busy at this point.
    EXPECT_TRUE (processor.isBusyLoading());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! processor.isBusyLoading() && processor.restores.load() == 1; }));

    EXPECT_FLOAT_EQ (processor.size->getUnitValue(), 0.8f);
    EXPECT_EQ (processor.getCurrentPresetName(), "Warm");
    // Comparing two ValueTrees with == asks whether they refer to the same node, so an equal copy
    // of the list's entry would fail here.
    EXPECT_TRUE (processor.presetInfo == processor.getPresetNode ("Warm"));
    EXPECT_GT (changes.count, 0);

    const auto reports = host.get();
    ASSERT_FALSE (reports.isEmpty());
    EXPECT_TRUE (reports.getFirst().programChanged);
    EXPECT_FALSE (reports.getFirst().latencyChanged);
    // The listener is a local object and the processor outlives it, so it has to be taken off
    // before the test returns.
    processor.removeListener (&host);
}

TEST_F (PresetLoadTest, ClearedPresetInfoHasNoNameAndIsDirty)
{
    processor.presetInfo.setProperty ("name", "Warm", nullptr);
    processor.clearPresetInfo();
    EXPECT_EQ (processor.getCurrentPresetName(), "");
    EXPECT_TRUE ((bool) processor.presetInfo["dirty"]);
}

TEST_F (PresetLoadTest, CurrentNameFallsBackThroughTheThreeNameProperties)
{
    auto& info = processor.presetInfo;
    // The properties are added from the weakest to the strongest, so each new one takes over from
    // the one before: "name" beats "preset_name", which beats "presetName".
    info.setProperty ("presetName", "Third", nullptr);
    EXPECT_EQ (processor.getCurrentPresetName(), "Third");
    info.setProperty ("preset_name", "Second", nullptr);
    EXPECT_EQ (processor.getCurrentPresetName(), "Second");
    info.setProperty ("name", "First", nullptr);
    EXPECT_EQ (processor.getCurrentPresetName(), "First");
}

//==============================================================================
TEST_F (PresetLoadTest, RegisteringMovesALooseFileIntoUser)
{
    // The file starts directly in the plug-in folder, outside any pack. With no pack set,
    // registering moves it to User instead of copying it.
    const auto loose = writePreset ("Warm.fx");
    processor.registerPresetFile (loose);

    EXPECT_EQ (filesOnDisk(), juce::StringArray ("User/Warm.fx"));
    EXPECT_TRUE (processor.presetList.getChildWithProperty ("name", "Warm").hasProperty ("state"));
    EXPECT_TRUE (processor.getPresetFileNames().contains ("Warm"));
}

TEST_F (PresetLoadTest, RegisteringDeletesOnlyWhatTheRulesCallBroken)
{
    processor.getPresetNode ("Junk");
    const auto junk = writeFile ("User/Junk.fx", "not xml at all");
    processor.registerPresetFile (junk);
    EXPECT_FALSE (junk.exists());
    EXPECT_FALSE (processor.presetList.getChildWithProperty ("name", "Junk").isValid());

    // This text parses as XML, so registering keeps the file, although loadPreset() deletes a file
    // with the same content.
    const auto bare = writeFile ("User/Bare.fx", "<Preset/>");
    processor.registerPresetFile (bare);
    EXPECT_TRUE (bare.existsAsFile());

    // The same kind of unreadable text is left alone here, because the file lies outside this
    // processor's folder.
    const auto outside = userPresetsFolder.getChildFile ("Other/Junk.fx");
    outside.getParentDirectory().createDirectory();
    outside.replaceWithText ("not xml");
    processor.registerPresetFile (outside);
    EXPECT_TRUE (outside.existsAsFile());
}

TEST_F (PresetLoadTest, RegisteringRefusesAPackNameThatLeavesTheFolder)
{
    // The pack decides where a loose file is moved. From the plug-in folder this one climbs two
    // levels and would end beside the presets root, so the file has to stay where it is.
    processor.presetInfo.setProperty ("pack", "../../Escape", nullptr);
    const auto loose = writePreset ("Warm.fx");
    processor.registerPresetFile (loose);
    EXPECT_EQ (filesOnDisk(), juce::StringArray ("Warm.fx"));
    EXPECT_FALSE (userPresetsFolder.getSiblingFile ("Escape").exists());
}

TEST_F (PresetLoadTest, DownloadedPresetThatWasAskedForIsLoaded)
{
    // The order matters: the request has to be made while the file is missing, so that the
    // arriving file matches a name still waited for.
    processor.loadPreset ("Warm");
    const auto arrived = writePreset ("Warm.fx", 0.3f);

    processor.handleDownloadedPreset (arrived);
    EXPECT_EQ (processor.requestedPresetName, "Warm");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! processor.isBusyLoading() && processor.restores.load() == 1; }));
    EXPECT_FLOAT_EQ (processor.size->getUnitValue(), 0.3f);
    // The arriving file was also registered, which moved it from the plug-in folder into User.
    EXPECT_TRUE (fileAt ("User/Warm.fx").existsAsFile());
}

TEST_F (PresetLoadTest, TheDeepestAcceptedPresetIsLoadedOnASmallStack)
{
    // A usable preset with a chain of children below its element, as deep as is accepted.
    auto xml = juce::parseXML (writePreset ("User/Deep.fx", 0.8f));
    ASSERT_NE (xml, nullptr);
    auto* link = xml.get();

    // The Preset element is level 1, so the loop adds one child fewer than the limit and the last
    // child sits exactly on it.
    for (int level = 1; level < XmlTextCheck::maxNestingDepth; ++level)
        link = link->createNewChildElement ("chain");

    ASSERT_TRUE (fileAt ("User/Deep.fx").replaceWithText (xml->toString()));

    // Reading and checking the file happen on the small stack, where costly recursion for each
    // level would run out of room. The load is then finished by the messages pumped below.
    runOnSmallStack ([&] { processor.loadPreset ("Deep"); });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! processor.isBusyLoading() && processor.getCurrentPresetName() == "Deep"; }));
    EXPECT_FLOAT_EQ (processor.size->getUnitValue(), 0.8f);
}

TEST_F (PresetLoadTest, AStoreItemLoadsThePresetItNamesAndNothingOfItsOwnState)
{
    writePreset ("User/Warm.fx", 0.8f);

    // The item's own "state" is not applied: the file on disk is.
    auto item = juce::ValueTree ("object");
    item.setProperty ("preset_name", "Warm", nullptr);
    item.setProperty ("state", "56 43 32 21", nullptr);
    processor.loadPresetFromTree (item);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! processor.isBusyLoading() && processor.restores.load() == 1; }));
    EXPECT_FLOAT_EQ (processor.size->getUnitValue(), 0.8f);
    EXPECT_EQ (processor.getCurrentPresetName(), "Warm");

    // An item naming no preset loads nothing.
    processor.loadPresetFromTree (juce::ValueTree ("object"));
    // The request still names the preset from the first item, so the nameless item did not
    // overwrite it with an empty name.
    EXPECT_EQ (processor.requestedPresetName, "Warm");
    EXPECT_FALSE (processor.browserFlag);
}

TEST_F (PresetLoadTest, ThePresetListCopyIsDeepAndTakenWhole)
{
    processor.presetList.appendChild (juce::ValueTree ("preset", { { "name", "Warm" } }), nullptr);
    auto copy = processor.copyPresetList();
    ASSERT_EQ (copy.getNumChildren(), 1);
    // Copying a ValueTree object only shares its node. This change would show up in the
    // processor's list if the copy were not a deep one.
    copy.getChild (0).setProperty ("name", "Changed", nullptr);
    EXPECT_EQ (processor.presetList.getChild (0)["name"].toString(), "Warm");
}
