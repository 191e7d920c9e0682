/*
 * The tests follow packs from the service into the library: pack lists become records, lookups may
 * ask the service, and downloaded archives are installed and removed. Answers collect in the
 * manager's service client and are handled when its change callback runs, either through pumped
 * messages or by a direct call. Most tests hold back the pack list requested at start, so that it
 * does not mix with the answers they supply. Notices are captured and serve as the visible result
 * of an install.
 */
#include "LibraryFixture.h"

#include "service/ServiceSession.h"
#include "params/model/ParameterTestSupport.h"

#include <vector>

namespace
{
    using Entries = std::vector<std::pair<juce::String, juce::String>>;

    juce::MemoryBlock zipOf (const Entries& entries)
    {
        juce::ZipFile::Builder builder;

        for (const auto& [path, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true),
                              9, path, juce::Time::getCurrentTime());

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    // Several archives write this same path with different text, so the file's content tells which
    // of them was installed last.
    const juce::String presetEntry ("Presets/Grain Delay/Core/X.fx");

    juce::StringArray packNames (const juce::ValueTree& branch)
    {
        juce::StringArray names;

        // Joins name and id, as in "Core#1", so one comparison covers names, ids and order.
        for (const auto& pack : branch)
            names.add (pack["name"].toString() + "#" + pack["id"].toString());

        return names;
    }
}

/** A library manager with captured notices and downloads it can be handed directly. */
class PackStoreTest  : public LibraryTest
{
protected:
    /** Leaves the archive in "Downloads" as a finished download and lets the manager see it. */
    juce::File finishDownload (const juce::String& fileName, const juce::MemoryBlock& bytes)
    {
        // Needs an open manager. The response carries the archive's own file URL as its request,
        // and the direct callback handles it within this call, so callers can check the outcome at
        // once without pumping messages.
        const auto archive = downloadsFolder.getChildFile (fileName);
        store (archive, bytes);
        manager->serviceClient.storeResponse (juce::URL (archive), archive.getFullPathName());
        manager->changeListenerCallback (&manager->serviceClient);
        return archive;
    }

    int storedDownloads() const
    {
        int count = 0;

        // Downloads handed over by finishDownload() are recognised by their file URL, so answers
        // from the web service are not counted.
        for (const auto& response : manager->serviceClient.snapshotResponses())
            count += response.request.toString (false).startsWith ("file") ? 1 : 0;

        return count;
    }

    NoticeCapture capture;
    // Refers into the capture above and has to be declared after it, since members are initialised
    // in the order of declaration.
    juce::StringArray& shown = capture.notices;
};

TEST_F (PackStoreTest, AProductsPackListIsFiledUnderItsProduct)
{
    // The answer must be in place before open(), because the start itself sends the request.
    server.setAnswer (packListPath, R"({"packs":[{"id":1,"name":"Core","price":0},{"id":2,"name":"Dusty"}]})");
    auto& library = open();

    ASSERT_TRUE (pumpMessagesUntil ([&library] { return library.getPacksBranch ("Quorlane").getNumChildren() == 2; }));
    const auto branch = library.getPacksBranch ("Quorlane");
    EXPECT_EQ (packNames (branch), juce::StringArray ("Core#1", "Dusty#2"));
    EXPECT_EQ ((int) branch.getChild (0)["price"], 0);
}

TEST_F (PackStoreTest, PackRecordsFollowTheirIdThenTheirName)
{
    holdPackListAnswer();
    auto& library = open();
    const auto pack = [] (int id, const char* name)
    {
        juce::ValueTree description ("object");
        description.setProperty ("id", id, nullptr).setProperty ("name", name, nullptr);
        return description;
    };

    library.addOrUpdatePack ("Quorlane", pack (1, "Core"));
    library.addOrUpdatePack ("Quorlane", pack (2, "Dusty"));
    // The id 1 is already known, so its record takes the new name and keeps its first place.
    library.addOrUpdatePack ("Quorlane", pack (1, "Core Renamed"));
    EXPECT_EQ (packNames (library.getPacksBranch ("Quorlane")), juce::StringArray ("Core Renamed#1", "Dusty#2"));

    // No record has the id 7, but one has this name. It gives way to the new record, which stands
    // at the end, so there are still two packs and not three.
    library.addOrUpdatePack ("Quorlane", pack (7, "Core Renamed"));
    EXPECT_EQ (packNames (library.getPacksBranch ("Quorlane")), juce::StringArray ("Dusty#2", "Core Renamed#7"));
}

TEST_F (PackStoreTest, APackListWithoutItsProductLeavesOlderAnswersWaiting)
{
    holdPackListAnswer();
    auto& library = open();
    pumpMessages (100);
    const auto archive = downloadsFolder.getChildFile ("waiting.zip");
    store (archive, zipOf ({ { presetEntry, "preset" } }));
    // The archive is stored before the pack list, which makes it the older answer. The list's URL
    // names no product, so its packs cannot be filed.
    library.serviceClient.storeResponse (juce::URL (archive), archive.getFullPathName());
    library.serviceClient.storeResponse (ServiceSession::serviceUrl ("presets/list_packs/"), R"({"packs":[{"id":3,"name":"P"}]})");

    CountedChanges changes (library);
    library.changeListenerCallback (&library.serviceClient);
    pumpMessages (100);

    // The whole callback has no effect: no change is sent, the archive stays in place and no pack
    // branch appears.
    EXPECT_EQ (changes.count, 0);
    EXPECT_TRUE (archive.existsAsFile());
    EXPECT_EQ (library.packs.getNumChildren(), 0);
}

TEST_F (PackStoreTest, ManyStoredAnswersFirstLoseTheStaleOnes)
{
    holdPackListAnswer();
    auto& library = open();
    pumpMessages (100);

    for (int i = 0; i < 12; ++i)
    {
        // Answers 0 to 2 are stored before the clock moves on by 6000 and the other nine after it.
        // Of the twelve, the three old ones are dropped, which leaves 9.
        if (i == 3)
            clock += 6000;

        library.serviceClient.storeResponse (ServiceSession::serviceUrl ("test/answer" + juce::String (i) + "/"), "{}");
    }

    library.changeListenerCallback (&library.serviceClient);
    EXPECT_EQ (library.serviceClient.getNumResponses(), 9);
}

TEST_F (PackStoreTest, PackLookupsAskTheStoreAsEachCategoryNeeds)
{
    server.setAnswer (packListPath, "{}");
    auto& library = open();
    juce::ValueTree known ("object");
    known.setProperty ("id", 5, nullptr).setProperty ("name", "Known", nullptr);
    library.addOrUpdatePack ("Sample Player", known);
    library.addOrUpdatePack ("Grain Delay", known);

    // The first two lookups each ask for pack info although the pack is known. For "Grain Delay"
    // the known pack is answered from the library, and only the two misses below send a request.
    EXPECT_TRUE (library.getPackByName ("Sample Player", "Known").isValid());
    EXPECT_TRUE (library.getPackById ("Sample Player", 5).isValid());
    EXPECT_TRUE (library.getPackByName ("Grain Delay", "Known").isValid());
    EXPECT_TRUE (library.getPackById ("Grain Delay", 5).isValid());
    EXPECT_FALSE (library.getPackByName ("Grain Delay", "Missing").isValid());
    EXPECT_FALSE (library.getPackById ("Grain Delay", 6).isValid());

    ASSERT_TRUE (server.waitForRequests ("/pack/get_pack_info/", 2));
    ASSERT_TRUE (server.waitForRequests ("/presets/get_pack/", 2));
    // The waits above end once two requests have come. Pumping on lets a surplus one arrive, so
    // the sizes checked next are exact.
    pumpMessages (200);

    const auto info = server.requestsFor ("/pack/get_pack_info/");
    ASSERT_EQ (info.size(), 2u);
    // Requests are kept in the order of the lookups, by name first and then by id.
    EXPECT_EQ (info[0].field ("name"), "Known");
    EXPECT_EQ (info[1].field ("id"), "5");

    const auto presetPacks = server.requestsFor ("/presets/get_pack/");
    ASSERT_EQ (presetPacks.size(), 2u);
    EXPECT_EQ (presetPacks[0].field ("product_name"), "Grain Delay");
    EXPECT_EQ (presetPacks[0].field ("pack_name"), "Missing");
    EXPECT_EQ (presetPacks[1].field ("pack_id"), "6");
}

TEST_F (PackStoreTest, AServedPackArchiveIsInstalledAndForgotten)
{
    holdPackListAnswer();
    auto& library = open();
    LoopbackServer::Answer archive;
    archive.contentType = "application/zip";
    archive.data = zipOf ({ { presetEntry, "preset text" }, { "SampleBanks/Core/bank.txt", "bank" } });
    server.setAnswer ("/packs/core.zip", archive);

    // A text that is no web address goes first, and the real download after it must still work.
    library.fetchMediaForUrl (juce::URL ("not a web address"));
    library.fetchMediaForUrl (at ("packs/core.zip"));

    ASSERT_TRUE (pumpMessagesUntil ([this] { return shown.contains ("New Presets Installed"); }, 20000));
    EXPECT_EQ (userSupportFolder.getChildFile (presetEntry).loadFileAsString(), "preset text");
    EXPECT_EQ (userSupportFolder.getChildFile ("SampleBanks/Core/bank.txt").loadFileAsString(), "bank");
    EXPECT_EQ (server.requestsFor ("/packs/core.zip").size(), 1u);
    // After a successful install neither the stored response nor the zip file remains.
    EXPECT_EQ (storedDownloads(), 0);
    EXPECT_EQ (downloadsFolder.findChildFiles (juce::File::findFiles, true, "*.zip").size(), 0);
}

TEST_F (PackStoreTest, BadArchivesFailAndWriteNothingOutsideThePackFolders)
{
    holdPackListAnswer();
    open();

    auto damaged = zipOf ({ { presetEntry, juce::String::repeatedString ("preset ", 2000) } });
    // The entry's header takes 30 bytes and its name 29, so overwriting from byte 80 leaves both
    // readable and the damage lies behind them.
    for (size_t i = 80; i < 120; ++i)
        static_cast<char*> (damaged.getData())[i] = (char) 0xff;

    struct Case { const char* name; juce::MemoryBlock bytes; };
    // The cases cover content that cannot be unpacked and names that lead elsewhere: up through
    // "..", to an absolute path, into folders that are not for packs, or onto the Presets folder
    // itself.
    const Case cases[] {
        { "text", juce::MemoryBlock ("no archive", 10) },
        { "damaged", damaged },
        { "parent", zipOf ({ { presetEntry, "ok" }, { "Presets/../Library/Samples", "x" } }) },
        { "absolute", zipOf ({ { "/tmp/escaped.fx", "x" } }) },
        { "library", zipOf ({ { "Library/Samples", "x" } }) },
        { "settings", zipOf ({ { "Settings/Settings.xml", "x" } }) },
        { "bare folder name", zipOf ({ { "Presets", "x" } }) },
    };

    const auto librarySamples = libraryFolder.getChildFile ("Samples").loadFileAsString();

    for (const auto& c : cases)
    {
        // Cleared in each pass, so the comparison below demands exactly one notice per archive.
        shown.clear();
        const auto archive = finishDownload (juce::String (c.name) + ".zip", c.bytes);

        EXPECT_EQ (shown, juce::StringArray ("Install Failed")) << c.name;
        // A failed archive is deleted and its response dropped as well, so it is not waiting for
        // the next callback.
        EXPECT_FALSE (archive.exists()) << c.name;
        EXPECT_EQ (storedDownloads(), 0) << c.name;
    }

    EXPECT_EQ (libraryFolder.getChildFile ("Samples").loadFileAsString(), librarySamples);
    EXPECT_FALSE (userSupportFolder.getChildFile ("Settings/Settings.xml").exists());
    EXPECT_FALSE (juce::File ("/tmp/escaped.fx").exists());
    EXPECT_EQ (userSupportFolder.getChildFile (presetEntry).loadFileAsString(), "ok");  // extracted before the refusal

    shown.clear();
    // With the ending in capitals the file is not taken for a pack: no notice appears, the file
    // stays, and the preset keeps the text "ok" from the earlier case.
    const auto capitals = finishDownload ("capitals.ZIP", zipOf ({ { presetEntry, "capitals" } }));
    EXPECT_TRUE (shown.isEmpty());
    EXPECT_TRUE (capitals.existsAsFile());
    EXPECT_EQ (userSupportFolder.getChildFile (presetEntry).loadFileAsString(), "ok");
}
