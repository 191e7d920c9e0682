/*
 * Checks the plugin list from its built-in catalogue to its file on disk. Opening the shared data
 * fills the list from the catalogue and from a usable saved file, and the list is written back
 * while messages are pumped, so the tests pump before they read. Other tests use a bare
 * KnownPluginList to see how outdated entries are replaced, or call the functions that split types
 * into instruments and effects. Order matters in several of them, because a new type goes to the
 * front of the list.
 */
#include "SharedDataFixture.h"

#include "appdata/InternalEffectCatalogue.h"
#include "support/MessagePump.h"

namespace
{
    struct Expected { const char* name; int id; };

    // Kept in the order in which the entries are added. Saved lists refer to an effect by its name
    // and id, so a change to either here means that older files no longer match.
    const Expected catalogue[] = {
        { "AutoFilter", 2 }, { "Multi Band EQ", 5 }, { "Compressor", 37 }, { "Reverb", 10 },
        { "Flanger", 8 }, { "Tremolo", 34 }, { "Vibrato", 35 }, { "Grivelle", 36 },
        { "BitCrusher", 17 }, { "Chorus", 15 }, { "Limiter", 16 }, { "Delay", 4 },
        { "Tolvex", 20 }, { "Radide Zidorid", 11 }, { "RingMod", 32 }, { "Overdrive 5", 18 },
        { "Gain", 40 }, { "Graphic Equalizer", 39 }, { "Sarvoni", 38 }, { "Stutter", 49 },
    };

    void expectExactlyTheCatalogue (const juce::Array<juce::PluginDescription>& types)
    {
        // Has to be an ASSERT, because the loop below reads 20 entries by index without another
        // look at the size.
        ASSERT_EQ (types.size(), 20);

        for (int i = 0; i < 20; ++i)
        {
            // Each entry went to the front, so the list reads the table backwards.
            const auto& e = catalogue[19 - i];
            const auto& d = types.getReference (i);
            SCOPED_TRACE (e.name);
            EXPECT_EQ (d.name, e.name);
            EXPECT_EQ (d.descriptiveName, e.name);
            EXPECT_EQ (d.fileOrIdentifier, e.name);
            EXPECT_EQ (d.uniqueId, e.id);
            EXPECT_EQ (d.deprecatedUid, 0);
            EXPECT_EQ (d.pluginFormatName, "custom");
            EXPECT_EQ (d.category, "Native");
            EXPECT_EQ (d.manufacturerName, "Velmora Software");
            EXPECT_TRUE (d.version.isEmpty());
            EXPECT_FALSE (d.isInstrument);
            EXPECT_EQ (d.numInputChannels, 2);
            EXPECT_EQ (d.numOutputChannels, 2);
            EXPECT_EQ (d.lastFileModTime, juce::Time());
            EXPECT_FALSE (d.hasSharedContainer);
            EXPECT_FALSE (d.hasARAExtension);
        }
    }

    // Makes a description from the name alone: path and id both follow from it, so two calls with
    // the same name describe the same plugin to the list.
    juce::PluginDescription externalPlugin (const juce::String& name, bool instrument)
    {
        juce::PluginDescription d;
        d.name = name;
        d.fileOrIdentifier = "/plugins/" + name + ".vst3";
        d.pluginFormatName = "VST3";
        d.uniqueId = name.hashCode();
        d.isInstrument = instrument;
        return d;
    }

    // Change messages are delivered later and several may be merged into one, so the count means
    // something only after messages were pumped, and only as zero or not zero.
    struct ChangeCounter : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };
}

class PluginList : public SharedDataFixture
{
protected:
    static juce::File file() { return MySharedData::getPluginListFile(); }

    static std::unique_ptr<juce::XmlElement> writtenList()
    {
        // Returns at once if the file already has content, for instance what a test put there
        // before open. The further 50 then give the list time to write its own version over it. A
        // file that cannot be parsed comes back as null.
        pumpMessagesUntil ([] { return file().getSize() > 0; });
        pumpMessages (50);
        return juce::XmlDocument::parse (file());
    }
};

TEST_F (PluginList, FirstStartHoldsTheCatalogueAndWritesIt)
{
    auto& s = open();
    expectExactlyTheCatalogue (s.knownPluginList.getTypes());

    const auto xml = writtenList();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("KNOWNPLUGINS"));
    EXPECT_EQ (xml->getNumChildElements(), 20);
    EXPECT_TRUE (file().loadFileAsString().startsWith ("<?xml"));
}

TEST_F (PluginList, ScannedPluginsAndTheBlacklistSurviveARestart)
{
    {
        auto& s = open();
        s.knownPluginList.addType (externalPlugin ("Synth", true));
        s.knownPluginList.addToBlacklist ("/plugins/Broken.vst3");
        // Called for the wait alone: the additions should reach the disk before close.
        writtenList();
        close();
    }

    auto& s = open();
    // The 20 of the catalogue and the one added. The saved catalogue entries must not show up a
    // second time next to the built-in ones.
    EXPECT_EQ (s.knownPluginList.getNumTypes(), 21);
    EXPECT_NE (s.knownPluginList.getTypeForFile ("/plugins/Synth.vst3"), nullptr);
    EXPECT_TRUE (s.knownPluginList.getBlacklistedFiles().contains ("/plugins/Broken.vst3"));
}

TEST_F (PluginList, AnOutdatedCatalogueEntryIsReplacedSilently)
{
    juce::KnownPluginList list;
    addInternalEffectTypes (list);

    auto outdated = list.getTypes();

    // Changes the maker only. Name and id stay, so the list still takes each for the same plugin
    // as its catalogue entry.
    for (auto& d : outdated)
        d.manufacturerName = "Old Maker";

    list.clear();

    for (const auto& d : outdated)
        list.addType (d);

    // Clears away the change messages from filling the list, which would otherwise reach the
    // counter and look like a result of the call under test.
    pumpMessages (20);
    ChangeCounter counter;
    list.addChangeListener (&counter);
    addInternalEffectTypes (list);
    pumpMessages (50);
    list.removeChangeListener (&counter);

    EXPECT_EQ (counter.count, 0);
    EXPECT_EQ (list.getNumTypes(), 20);

    for (const auto& d : list.getTypes())
        EXPECT_EQ (d.manufacturerName, "Velmora Software");
}

TEST_F (PluginList, SavedOutdatedEntriesAreRefreshedAtLoad)
{
    juce::KnownPluginList old;
    addInternalEffectTypes (old);
    auto types = old.getTypes();
    old.clear();

    for (auto& d : types)
    {
        d.manufacturerName = "Old Maker";
        old.addType (d);
    }

    // Written before open, so the outdated entries come in through the normal loading of the file.
    writeFile (file(), old.createXml()->toString());

    auto& s = open();
    EXPECT_EQ (s.knownPluginList.getNumTypes(), 20);

    for (const auto& d : s.knownPluginList.getTypes())
        EXPECT_EQ (d.manufacturerName, "Velmora Software");
}

TEST_F (PluginList, ResetLeavesTheCatalogueAndTheBlacklist)
{
    auto& s = open();
    s.knownPluginList.addType (externalPlugin ("Synth", true));
    s.knownPluginList.addType (externalPlugin ("Echo", false));
    s.knownPluginList.addToBlacklist ("/plugins/Broken.vst3");

    s.resetPluginList();
    expectExactlyTheCatalogue (s.knownPluginList.getTypes());
    // Compares the whole blacklist, so a reset that dropped the entry or added others would fail.
    EXPECT_EQ (s.knownPluginList.getBlacklistedFiles(), juce::StringArray ("/plugins/Broken.vst3"));
}

TEST_F (PluginList, TypeListsSplitInstrumentsFromEffectsWithoutDuplicates)
{
    auto& s = open();
    EXPECT_TRUE (s.getInstrumentTypes().isEmpty());
    EXPECT_EQ (s.getEffectTypes().size(), 20);

    s.knownPluginList.addType (externalPlugin ("Synth", true));
    s.knownPluginList.addType (externalPlugin ("Echo", false));
    s.knownPluginList.addType (externalPlugin ("Organ", true));

    // The list now runs Organ, Echo, Synth and then the catalogue from the back. Read from its
    // end, it gives Synth before Organ, and for the effects the catalogue in table order with Echo
    // last.
    const auto instruments = s.getInstrumentTypes();
    ASSERT_EQ (instruments.size(), 2);
    EXPECT_EQ (instruments[0].name, "Synth");     // reverse order of the source list
    EXPECT_EQ (instruments[1].name, "Organ");

    const auto effects = s.getEffectTypes();
    ASSERT_EQ (effects.size(), 21);
    EXPECT_EQ (effects.getLast().name, "Echo");
    EXPECT_EQ (getEffectTypes (s.knownPluginList).size(), effects.size());
}

TEST (PluginTypes, IdenticalInstrumentsAreListedOnceAndTheLaterCopyWins)
{
    auto first = externalPlugin ("Synth", true);
    auto second = first;
    // The version is no part of what makes two descriptions duplicates; file and id are, and those
    // are equal here.
    second.version = "2.0";
    const juce::Array<juce::PluginDescription> types { first, externalPlugin ("Organ", true), second };

    const auto instruments = getInstrumentTypes (types);
    ASSERT_EQ (instruments.size(), 2);
    // The expected order is what results if each type goes to the front and a duplicate takes the
    // place of its twin: Synth, then Organ and Synth, then Organ and Synth 2.0.
    EXPECT_EQ (instruments[0].name, "Organ");
    EXPECT_EQ (instruments[1].name, "Synth");
    EXPECT_EQ (instruments[1].version, "2.0");
    EXPECT_TRUE (getEffectTypes (types).isEmpty());
}

TEST_F (PluginList, DamagedOrForeignFilesLeaveOnlyTheCatalogue)
{
    // Counts the root as one level: nested (3) is KNOWNPLUGINS with two PLUGIN elements, one
    // inside the other.
    const auto nested = [] (int levels)
    {
        return "<KNOWNPLUGINS>" + juce::String::repeatedString ("<PLUGIN>", levels - 1)
                                + juce::String::repeatedString ("</PLUGIN>", levels - 1) + "</KNOWNPLUGINS>";
    };

    // In turn: a file cut off in the middle, a wrong root element, bytes that are no XML, a
    // processing instruction with loose text, a document type declaration, and three depths of
    // nesting.
    for (const juce::String content : { juce::String ("<KNOWNPLUGINS><PLUGIN name="), juce::String ("<OTHER><PLUGIN name=\"x\"/></OTHER>"),
                                        juce::String ("\x01\x02 binary"), juce::String ("<KNOWNPLUGINS><?x?>y</KNOWNPLUGINS>"),
                                        juce::String ("<!DOCTYPE a><KNOWNPLUGINS/>"), nested (257), nested (5000), nested (200000) })
    {
        // The deepest content runs to about 3.4 million characters, so only its start goes into a
        // failure message.
        SCOPED_TRACE (content.substring (0, 60));
        writeFile (file(), content);
        auto& s = open();
        // Bad content must neither stop the start nor cost a catalogue entry, and the file is then
        // written anew with a proper root.
        expectExactlyTheCatalogue (s.knownPluginList.getTypes());
        const auto xml = writtenList();
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("KNOWNPLUGINS"));
        close();
    }

    // Checked once after the loop, so it shows that a damaged file was kept under this name, not
    // which of the contents it came from.
    EXPECT_TRUE (file().getSiblingFile ("plugins.xml.bad").existsAsFile());
}
