/*
 * Checks the searcher, which brings a processor's preset list in line with the files on disk. One
 * pass drops stale entries and another indexes the files, and both can be stopped by an exit check
 * and are tested here directly on plain lists. The other tests go through the processor: a scan
 * adopts the library's list at once, works in a thread and hands its result over on the message
 * thread. That makes the order of waiting, pumping and destroying the owner important. Lists are
 * ValueTrees, so variables that refer to the same node see each other's changes.
 */
#include "PresetFixture.h"

#include "library/LibraryManager.h"
#include "plugin/presets/PresetSearcher.h"

#include <thread>

namespace
{
    using Searcher = InternalPlugin::PresetSearcher;

    // The passes stop and return false as soon as their exit check returns true, so this one lets
    // them run to the end.
    const Searcher::ExitCheck never = [] { return false; };

    juce::ValueTree entry (const juce::NamedValueSet& properties)
    {
        juce::ValueTree tree ("Preset");

        for (const auto& p : properties)
            tree.setProperty (p.name, p.value, nullptr);

        return tree;
    }

    // Keeps the order of the list, so a test either expects that order or sorts the names first.
    juce::StringArray namesIn (const juce::ValueTree& list)
    {
        juce::StringArray names;

        for (const auto& child : list)
            names.add (child["name"].toString());

        return names;
    }

    class PresetSearcherTest  : public PresetFixture
    {
    protected:
        LibraryManager& library()                   { return *processor.shared->getLibraryManager(); }
        // Returns a handle to the library's own branch, not a copy: entries appended through it
        // are in the library straight away.
        juce::ValueTree libraryList()               { return library().getPresetsBranch ("Reverb"); }

        /** Waits until the processor's list is the library's and holds an entry of that name. */
        bool handedOver (const juce::String& name)
        {
            return pumpMessagesUntil ([&]
            {
                return ! processor.presetSearcher->isThreadRunning()
                    && processor.presetList.getChildWithProperty ("name", name).isValid();
            });
        }
    };
}

TEST_F (PresetSearcherTest, CleanUpDropsStaleRepeatedAndNamelessEntries)
{
    const auto keep = writePreset ("Core/Keep.fx").getFullPathName();
    const auto first = writePreset ("Core/Warm.fx").getFullPathName();
    const auto last = writePreset ("User/Warm.fx").getFullPathName();
    const auto twin = writePreset ("Core/Twin.fx").getFullPathName();
    const auto missing = fileAt ("Core/Missing.fx").getFullPathName();

    juce::ValueTree list ("Reverb");

    for (const auto& properties : {
             // An entry needs a name and either an id or the path of an existing file. NoRef has
             // neither, Gone points nowhere and Dir points to a folder. Of two entries with the
             // same name and pack the later one counts, even if its own file is missing: Warm
             // keeps the second path, and both Twins disappear.
             juce::NamedValueSet { { "name", "Keep" },   { "pack", "Core" }, { "path", keep } },
             juce::NamedValueSet { { "name", "" },       { "id", 1 } },
             juce::NamedValueSet { { "name", "Warm" },   { "pack", "Core" }, { "path", first } },
             juce::NamedValueSet { { "name", "NoRef" },  { "pack", "Core" } },
             juce::NamedValueSet { { "name", "Gone" },   { "path", missing } },
             juce::NamedValueSet { { "name", "Warm" },   { "pack", "Core" }, { "path", last }, { "state", "00 01" } },
             juce::NamedValueSet { { "name", "Online" }, { "id", 7 } },
             juce::NamedValueSet { { "name", "Twin" },   { "pack", "Core" }, { "path", twin } },
             juce::NamedValueSet { { "name", "Twin" },   { "pack", "Core" }, { "path", missing } },
             juce::NamedValueSet { { "name", "Dir" },    { "path", pluginFolder().getFullPathName() } } })
        list.appendChild (entry (properties), nullptr);

    ASSERT_TRUE (Searcher::removeStaleEntries (list, never));

    EXPECT_EQ (namesIn (list), juce::StringArray ({ "Keep", "Warm", "Online" }));
    EXPECT_EQ (list.getChild (1)["path"].toString(), last);
    // The entry that stays loses its state.
    EXPECT_FALSE (list.getChild (1).hasProperty ("state"));
}

TEST_F (PresetSearcherTest, FilePassIndexesEveryPresetFileOnce)
{
    // The name and pack attributes deliberately disagree with the file's place: the entry is
    // called Warm after the file and gets Core from its folder. The state is left out of the list.
    writeFile ("Core/Warm.fx", "<Preset name=\"Warm pad\" tags=\"pad\" comments=\"soft\" pack=\"Other\" state=\"aa bb\">"
                               "<asset image=\"warm.png\"/></Preset>");
    writeFile ("Core/Named.fx", "<Preset tags=\"new\" rating=\"5\"><asset image=\"named.png\"/></Preset>");
    // Unreadable and zero-length files are deleted by the pass, while the temporary file below is
    // neither listed nor touched.
    const auto bad = writeFile ("Core/Bad.fx", "not xml at all");
    const auto empty = fileAt ("Core/Empty.fx");
    ASSERT_TRUE (empty.create().wasOk());
    const auto loose = writeFile ("Loose.fx", "<Preset tags=\"bought\"/>");
    const auto temporary = writeFile ("Core/Warm_temp1a2b3c.fx", "<Preset/>");

    juce::ValueTree list ("Reverb");
    // An entry that is already listed is completed, not replaced: its tags stay "old", the missing
    // rating and pack are added, and the stale asset child gives way to the one in the file.
    auto named = entry ({ { "name", "Named" }, { "preset_name", "Named" }, { "tags", "old" }, { "id", 9 } });
    named.appendChild (juce::ValueTree ("asset", { { "stale", 1 } }), nullptr);
    list.appendChild (named, nullptr);

    ASSERT_TRUE (Searcher::indexPresetFiles (list, pluginFolder(), never));

    auto names = namesIn (list);
    // Sorted because the order in which a folder's files are found is not fixed.
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Loose", "Named", "Warm" }));
    EXPECT_FALSE (bad.exists());
    EXPECT_FALSE (empty.exists());
    EXPECT_TRUE (temporary.existsAsFile());

    const auto warm = list.getChildWithProperty ("name", "Warm");
    EXPECT_EQ (warm["preset_name"].toString(), "Warm");
    EXPECT_EQ (warm["path"].toString(), fileAt ("Core/Warm.fx").getFullPathName());
    EXPECT_EQ (warm["pack"].toString(), "Core");
    EXPECT_EQ (warm["tags"].toString(), "pad");
    EXPECT_EQ (warm["comments"].toString(), "soft");
    EXPECT_FALSE (warm.hasProperty ("state"));
    EXPECT_EQ (warm.getChildWithName ("asset")["image"].toString(), "warm.png");

    EXPECT_EQ (named["tags"].toString(), "old");
    // The rating arrives as the text "5", since XML attributes are read as strings.
    EXPECT_TRUE (named["rating"].isString());
    EXPECT_EQ (named["pack"].toString(), "Core");
    EXPECT_FALSE (named.hasProperty ("path"));
    const auto asset = named.getChildWithName ("asset");
    EXPECT_EQ (asset.getNumProperties(), 1);
    EXPECT_EQ (asset["image"].toString(), "named.png");

    // A file waiting in the processor's own folder is kept and listed under it.
    EXPECT_TRUE (loose.existsAsFile());
    EXPECT_EQ (list.getChildWithProperty ("name", "Loose")["pack"].toString(), "Reverb");
}

TEST_F (PresetSearcherTest, PassesStopAtAnExitRequest)
{
    writePreset ("Core/A.fx");
    writePreset ("Core/B.fx");

    juce::ValueTree list ("Reverb");
    list.appendChild (entry ({ { "name", "Gone" }, { "path", fileAt ("Core/Gone.fx").getFullPathName() } }), nullptr);
    const auto before = list.createCopy();

    EXPECT_FALSE (Searcher::removeStaleEntries (list, [] { return true; }));
    // The first question is already answered with yes, so even the entry whose file is missing
    // stays.
    EXPECT_TRUE (list.isEquivalentTo (before));

    int asked = 0;
    // The check allows one file and stops before the second: the entry Gone and one indexed preset
    // make two.
    EXPECT_FALSE (Searcher::indexPresetFiles (list, pluginFolder(), [&] { return ++asked > 1; }));
    EXPECT_EQ (list.getNumChildren(), 2);
}

TEST_F (PresetSearcherTest, AScanMakesTheLibrarysListTheProcessorsOne)
{
    writePreset ("Core/Warm.fx");
    auto stored = libraryList();
    // This entry has an id, so it survives the clean-up without a path and receives one from the
    // scan.
    stored.appendChild (entry ({ { "name", "Warm" }, { "pack", "Core" }, { "id", 4 }, { "state", "00" } }), nullptr);
    stored.appendChild (entry ({ { "name", "Stale" }, { "path", fileAt ("Core/Stale.fx").getFullPathName() } }), nullptr);

    processor.scanPresetFiles (false);

    // The processor refers to the library's node as soon as the call returns, before the job's
    // result has arrived.
    EXPECT_EQ (processor.presetList, libraryList());
    // The result is handed over in a message, so Stale disappears only while messages are pumped.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! stored.getChildWithProperty ("name", "Stale").isValid(); }));

    EXPECT_EQ (processor.presetList, libraryList());
    EXPECT_EQ (namesIn (processor.presetList), juce::StringArray ("Warm"));
    EXPECT_FALSE (processor.presetList.getChild (0).hasProperty ("state"));
    EXPECT_EQ (processor.presetList.getChild (0)["path"].toString(), fileAt ("Core/Warm.fx").getFullPathName());
    EXPECT_TRUE (processor.shownPresetNames.contains ("Warm"));

    // Without its job the scan leaves the library's list alone.
    stored.appendChild (entry ({ { "name", "Stale" } }), nullptr);
    processor.scanPresetFiles (true);
    // Long enough for a job started by mistake to finish and remove the entry.
    pumpMessages (300);
    EXPECT_TRUE (stored.getChildWithProperty ("name", "Stale").isValid());
}

TEST_F (PresetSearcherTest, EntriesRegisteredBeforeTheLibraryMoveOver)
{
    const auto loose = writePreset ("Warm.fx");
    // No scan is started here: the entry made by registering has to turn up in the library's list
    // by itself.
    processor.registerPresetFile (loose);

    EXPECT_EQ (processor.presetList, libraryList());
    EXPECT_TRUE (processor.presetList.getChildWithProperty ("name", "Warm").isValid());
}

TEST_F (PresetSearcherTest, AGoneOwnerGetsNothingHandedOver)
{
    // A SharedResourcePointer keeps the shared data alive while it exists, so the list can still
    // be examined after the other processor is gone.
    juce::SharedResourcePointer<MySharedData> keepLibrary;
    auto other = std::make_unique<PresetTestProcessor> ("Delay");
    auto list = library().getPresetsBranch ("Delay");
    // The id keeps this entry through a clean-up, but its state would be stripped. That makes the
    // state the sign of whether a result was handed over.
    list.appendChild (entry ({ { "name", "Old" }, { "id", 1 }, { "state", "00" } }), nullptr);

    other->scanPresetFiles (false);

    // Sleeps instead of pumping, because pumping would deliver the result while its owner still
    // exists. The owner is destroyed first, and only then may messages run.
    while (other->presetSearcher->isThreadRunning())
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    other.reset();
    pumpMessages (200);
    EXPECT_TRUE (list.getChild (0).hasProperty ("state"));
}

TEST_F (PresetSearcherTest, TheSearcherIsDeletedOnceWhenShutdownComesFirst)
{
    auto other = std::make_unique<PresetTestProcessor> ("Delay");

    // What the framework's shut-down does to every object registered with it.
    delete other->presetSearcher.get();
    // The processor's pointer turns null when the object is deleted elsewhere, which keeps its
    // destructor from deleting it again.
    EXPECT_EQ (other->presetSearcher.get(), nullptr);

    // A scan has to cope without a searcher, and so does the destruction that follows.
    other->scanPresetFiles (false);
    other.reset();
}

TEST_F (PresetSearcherTest, ABuildWithoutPacksTakesTheLibrarysPackList)
{
    writePreset ("Drums/Kick.fx");
    const auto tree = processor.buildPackTree();

    // The same node is expected, not an equal one, so the packs that were built belong to the
    // library as well.
    EXPECT_EQ (tree, library().getPacksBranch ("Reverb"));
    EXPECT_TRUE (tree.getChildWithName ("Drums").isValid());
}

TEST_F (PresetSearcherTest, OnlyASavesTemporarySiblingIsPassedOver)
{
    // A temporary name needs some text before "_temp" and at least one lowercase hex digit after
    // it, with nothing else following. So "_tempo" fails on the o, "_tempABC" on its capitals and
    // "_temp12" for having nothing in front.
    const struct { const char* name; bool temporary; } cases[] = {
        { "Warm_temp1a2b3c.fx", true },
        { "Warm_tempfffffff0.fx", true },
        { "Warm_temp.fx", false },
        { "Warm_tempo.fx", false },
        { "Warm_tempABC.fx", false },
        { "_temp12.fx", false },
        { "Warm.fx", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetFiles::isTemporarySibling (fileAt (c.name)), c.temporary) << c.name;

    writePreset ("Core/Warm.fx");
    // Even a complete, usable preset is left out of the names when its file name has the temporary
    // form.
    writePreset ("Core/Warm_temp9c.fx");
    EXPECT_EQ (processor.getPresetFileNames(), juce::StringArray ("Warm"));
}
