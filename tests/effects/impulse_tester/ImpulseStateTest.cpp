/*
 * Checks how an impulse response effect saves its current file and finds it again on restore,
 * through two fixtures over one shared base. The first swaps the effect's clip request callback
 * for a recorder, so a restore ends in a current file, a recorded request or neither. The second
 * leaves the callback alone and points the service session at a loopback server, so a request goes
 * out, its answer is downloaded and the file becomes current. The service clock and base address
 * are shared settings, so whoever sets one clears it again at the end.
 */
#include "ImpulseFixture.h"

#include "base/shell/ProgramConstants.h"
#include "service/ServiceSession.h"
#include "service/net/LoopbackServer.h"

#include <atomic>

namespace
{
    /** Records the clip requests of the effect in place of the store. */
    class ImpulseStateTest  : public ImpulseFixture
    {
    protected:
        ImpulseStateTest()
        {
            // Set in the constructor, so the recorder is in place before a test body restores
            // anything. Clip and pack become one string, such as "Small Room|Grivelle", which lets
            // a test compare both at once.
            effect->requestClip = [this] (const juce::String& clip, const juce::String& pack)
            {
                requests.add (clip + "|" + pack);
            };
        }

        // Hands the effect a tree with just these properties, so a property that a row leaves out
        // is really missing and not empty.
        void restore (const juce::NamedValueSet& properties)
        {
            juce::ValueTree tree ("ImpulseTester");

            for (const auto& property : properties)
                tree.setProperty (property.name, property.value, nullptr);

            effect->restoreExtraState (tree);
        }

        juce::StringArray requests;
    };

    // Keeps the order of the list, which matters because the first value serves as the label of a
    // failing row.
    juce::NamedValueSet stateOf (std::initializer_list<std::pair<const char*, juce::String>> properties)
    {
        juce::NamedValueSet set;

        for (const auto& [name, value] : properties)
            set.set (name, value);

        return set;
    }
}

TEST_F (ImpulseStateTest, TheCurrentFileIsSavedOnlyWhileItExists)
{
    const auto file = temporaryResponse (sampleRate, 64, { { 0, 1.0f } });

    juce::ValueTree tree ("ImpulseTester");
    // Nothing has been loaded yet, so the save must leave the property out rather than write an
    // empty one.
    effect->saveExtraState (tree);
    EXPECT_FALSE (tree.hasProperty ("file"));

    effect->loadImpulseFile (file.getFullPathName());
    effect->saveExtraState (tree);
    EXPECT_EQ (tree["file"].toString(), file.getFullPathName());

    // After a reset nothing is current.
    effect->reset();
    EXPECT_TRUE (effect->currentImpulseFile().isEmpty());
    // A fresh tree is needed here: the first one still holds "file" from the save above and would
    // hide whether this save wrote it.
    juce::ValueTree afterReset ("ImpulseTester");
    effect->saveExtraState (afterReset);
    EXPECT_FALSE (afterReset.hasProperty ("file"));

    // A deleted current file is not written.
    effect->loadImpulseFile (file.getFullPathName());
    // Stops the test if the file cannot be deleted, since the check below means nothing while it
    // still exists.
    ASSERT_TRUE (file.deleteFile());
    juce::ValueTree afterDelete ("ImpulseTester");
    effect->saveExtraState (afterDelete);
    EXPECT_FALSE (afterDelete.hasProperty ("file"));
}

TEST_F (ImpulseStateTest, StoredPathsAreFoundInTheirPlaceOrInThePackFolder)
{
    const auto absolute = temporaryResponse (sampleRate, 64, { { 0, 1.0f } });
    // Found below through the preset name "Big Hall": the space in the name matches an underscore
    // in the file name.
    const auto bigHall = packFile ("Big_Hall.wav");
    const auto inSub = packFile ("rooms/small.wav");
    ASSERT_TRUE (writeResponse (bigHall, sampleRate, 64, { { 0, 1.0f } }));
    ASSERT_TRUE (writeResponse (inSub, sampleRate, 64, { { 0, 1.0f } }));

    // Outside the pack folder, where a crafted relative path or preset name would lead.
    const auto outside = ConvolutionProcessor::getImpulseFolder().getSiblingFile ("outside.wav");
    // The file really exists, so a row that leaves nothing current shows that the path was refused
    // and not merely missing.
    ASSERT_TRUE (writeResponse (outside, sampleRate, 64, { { 0, 1.0f } }));

    struct Case
    {
        juce::NamedValueSet state;
        juce::String loaded;        // empty: nothing becomes current
        juce::String request;       // empty: nothing is requested
    };

    // The rows follow the order of the search. An existing absolute path is taken with its
    // spelling unchanged, doubled slashes included. A relative one is looked up in the pack
    // folder, with either kind of slash, and after it the preset name. If both fail, the clip is
    // requested by preset name, or by the legacy name when the preset name is empty or missing.
    // Without a file name, as with no "file" at all or with "rooms/", there is neither search nor
    // request.
    const Case cases[] {
        { stateOf ({ { "file", absolute.getFullPathName() } }), absolute.getFullPathName(), {} },
        { stateOf ({ { "file", absolute.getFullPathName().replace ("/", "//") } }), absolute.getFullPathName().replace ("/", "//"), {} },
        { stateOf ({ { "file", "rooms/small.wav" } }), inSub.getFullPathName(), {} },
        { stateOf ({ { "file", "rooms\\\\small.wav" } }), inSub.getFullPathName(), {} },
        { stateOf ({ { "file", "hall.wav" }, { "preset_name", "Big Hall" } }), bigHall.getFullPathName(), {} },
        { stateOf ({ { "file", "hall.wav" }, { "preset_name", "Small Room" } }), {}, "Small Room|Grivelle" },
        { stateOf ({ { "file", "hall.wav" }, { "presetName", "Old Name" } }), {}, "Old Name|Grivelle" },
        { stateOf ({ { "file", "hall.wav" }, { "preset_name", "" }, { "presetName", "Old Name" } }), {}, "Old Name|Grivelle" },
        { stateOf ({ { "file", "hall.wav" } }), {}, {} },
        { stateOf ({ { "preset_name", "Big Hall" } }), {}, {} },
        { stateOf ({ { "file", "rooms/" }, { "preset_name", "Small Room" } }), {}, {} },
        // Absolute paths that are missing here, Windows ones among them: no search, no request.
        { stateOf ({ { "file", "/nowhere/hall.wav" }, { "preset_name", "Big Hall" } }), {}, {} },
        { stateOf ({ { "file", "C:\\\\IRs\\\\hall.wav" }, { "preset_name", "Big Hall" } }), {}, {} },
        { stateOf ({ { "file", "\\\\\\\\server\\\\hall.wav" }, { "preset_name", "Big Hall" } }), {}, {} },
        // Nothing resolves outside the pack folder.
        { stateOf ({ { "file", "../outside.wav" } , { "preset_name", "X" } }), {}, "X|Grivelle" },
        { stateOf ({ { "file", "rooms/../../outside.wav" } }), {}, {} },
        { stateOf ({ { "file", "hall.wav" }, { "preset_name", "../outside" } }), {}, "../outside|Grivelle" },
        { stateOf ({ { "file", "hall.wav" }, { "preset_name", "rooms/small" } }), {}, "rooms/small|Grivelle" },
        { stateOf ({ { "file", "rooms/~small.wav" } }), {}, {} },
        { stateOf ({ { "file", "hall.wav" }, { "preset_name", "~root" } }), {}, "~root|Grivelle" },
        { stateOf ({ { "file", juce::String::repeatedString ("a", 5000) + ".wav" } }), {}, {} },
    };

    for (const auto& testCase : cases)
    {
        // Both are cleared for each row, or the file or request of the row before would be counted
        // for this one.
        effect->reset();
        requests.clear();
        restore (testCase.state);

        // Cut to 60 characters because one row holds a name of more than 5000.
        const auto description = testCase.state.size() > 0 ? testCase.state.getValueAt (0).toString().substring (0, 60) : juce::String();
        EXPECT_EQ (effect->currentImpulseFile(), testCase.loaded) << description;
        // An empty expectation must become an array without entries. An array built from an empty
        // string would hold one entry and never match.
        EXPECT_EQ (requests, testCase.request.isEmpty() ? juce::StringArray() : juce::StringArray (testCase.request)) << description;
    }
}

TEST_F (ImpulseStateTest, FinishedDownloadsLoadNewestFirstSoTheOldestStaysCurrent)
{
    // Moves only when the test adds to it, so the age of a stored answer does not depend on how
    // fast the test runs.
    std::atomic<juce::uint32> clock { 100000 };
    ServiceSession::setClock ([&clock] { return clock.load(); });

    const auto older = temporaryResponse (sampleRate, 64, { { 0, 1.0f } });
    const auto newer = temporaryResponse (sampleRate, 64, { { 0, 1.0f } });
    // createTempFile only picks an unused name and creates nothing, so this stands for a download
    // whose file is gone.
    const auto vanished = juce::File::createTempFile (".wav");

    // Stores an answer under the file's own URL with its path as the text, which is how the effect
    // learns where a download ended up.
    const auto finish = [this] (const juce::File& file)
    {
        effect->serviceClient.storeResponse (juce::URL (file), file.getFullPathName());
    };

    // Calls the listener directly instead of waiting for the asynchronous message, so the result
    // can be read as soon as it returns.
    const auto announce = [this]
    {
        effect->changeListenerCallback (&effect->serviceClient);
        return effect->currentImpulseFile();
    };

    finish (older);
    finish (newer);
    // The walk loads newer first and then older, and the last one loaded stays current.
    EXPECT_EQ (announce(), older.getFullPathName());

    // A vanished newest download ends the walk before the older ones.
    effect->reset();
    finish (older);
    finish (vanished);
    EXPECT_EQ (announce(), juce::String());

    // An existing newest with a vanished older one: the newest is loaded, then the walk ends.
    effect->reset();
    finish (vanished);
    finish (newer);
    EXPECT_EQ (announce(), newer.getFullPathName());

    // With ten answers or more the stale ones go before the walk.
    effect->reset();
    finish (older);
    // The clock read 100000 when older was stored and reads 106000 for the nine others and newer.
    // If older were still there, the walk could reach it and make it current in place of newer.
    clock += 6000;

    for (int i = 0; i < 9; ++i)
        effect->serviceClient.storeResponse (juce::URL ("https://example.com/other/" + juce::String (i) + "/"), "{}");

    finish (newer);
    // Checks that the count is high enough for stale answers to be dropped at all.
    ASSERT_GE (effect->serviceClient.getNumResponses(), 10);
    EXPECT_EQ (announce(), newer.getFullPathName());

    // The installed clock refers to a local variable, so it has to be removed before the test
    // returns.
    ServiceSession::setClock ({});
}

TEST_F (ImpulseStateTest, NoClientMessageReachesADestroyedEffect)
{
    // The message is only queued here. The effect is gone before the message loop runs, and
    // pumping then gives a leftover message its chance to arrive. Getting to the end without a
    // crash is the whole check.
    effect->serviceClient.sendChangeMessage();
    effect.reset();
    pumpMessages (50);
    SUCCEED();
}

//==============================================================================
namespace
{
    /** The effect's own clip request against the loopback service. */
    class ImpulseStoreTest  : public ImpulseFixture
    {
    protected:
        // The server is a member and so already exists when this body asks for its address.
        ImpulseStoreTest()      { ServiceSession::setBaseAddress (server.getBaseAddress()); }
        ~ImpulseStoreTest() override
        {
            // The effect goes first, while the server still exists: members are destroyed only
            // after this body has run. The address is cleared next, so later tests do not reach
            // for a closed server.
            effect.reset();
            ServiceSession::setBaseAddress ({});
            downloadsFolder.deleteRecursively();
        }

        // Writes all three properties every time, so an empty name is stored as empty and not left
        // out.
        void restore (const juce::String& file, const juce::String& presetName, const juce::String& legacyName = {})
        {
            juce::ValueTree tree ("ImpulseTester");
            tree.setProperty ("file", file, nullptr);
            tree.setProperty ("preset_name", presetName, nullptr);
            tree.setProperty ("presetName", legacyName, nullptr);
            effect->restoreExtraState (tree);
        }

        LoopbackServer server;
    };
}

TEST_F (ImpulseStoreTest, AMissingResponseIsFetchedFromTheStoreAndBecomesCurrent)
{
    // The file the store hands out.
    const auto source = temporaryResponse (sampleRate, 400, { { 0, 1.0f }, { 100, 0.5f } });
    juce::MemoryBlock wave;
    ASSERT_TRUE (source.loadFileAsData (wave));

    LoopbackServer::Answer audio;
    audio.data = wave;
    audio.contentType = "audio/wav";
    // Both answers are set before the restore, because the restore itself sends the request. The
    // first is the file, the second the JSON whose link leads to it.
    server.setAnswer ("/media/Big_Hall.wav", audio);
    server.setAnswer ("/audioclip/get_audio_info/",
                      juce::String (R"({"download_link":")") + server.getBaseAddress() + R"(media/Big_Hall.wav"})");

    restore ("hall.wav", "Big Hall");

    // Read without pumping messages first, so the request must have reached the server by the time
    // the restore returns.
    const auto requests = server.requestsFor ("/audioclip/get_audio_info/");
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].field ("file"), "Big Hall");
    EXPECT_EQ (requests[0].field ("pack"), "Grivelle");

    // The link is mapped to a local path by the adaptor's own function, so the test does not
    // repeat the naming rule.
    const auto expected = API_Adaptor::localFileForUrl (juce::URL (server.getBaseAddress() + "media/Big_Hall.wav"));
    // The download and the load finish while messages are pumped, hence the wait with a timeout
    // instead of a direct check.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return effect->currentImpulseFile() == expected.getFullPathName(); }, loadTimeoutMs));
    EXPECT_TRUE (expected.existsAsFile());

    // The legacy name stands in for an empty preset name; with both empty nothing is asked.
    restore ("other.wav", "", "Old Name");
    // The server keeps counting over the whole test: one request from the first restore and one
    // from this. The assertion also guards the index 1 used next.
    ASSERT_EQ (server.requestsFor ("/audioclip/get_audio_info/").size(), 2u);
    EXPECT_EQ (server.requestsFor ("/audioclip/get_audio_info/")[1].field ("file"), "Old Name");

    restore ("other.wav", "", "");
    EXPECT_EQ (server.requestsFor ("/audioclip/get_audio_info/").size(), 2u);
}

TEST_F (ImpulseStoreTest, FailedAnswersKeepTheCurrentResponse)
{
    // Loaded first, so that each failure has something it could wrongly replace or clear.
    const auto current = temporaryResponse (sampleRate, 64, { { 0, 1.0f } });
    effect->loadImpulseFile (current.getFullPathName());

    struct Case
    {
        int status;
        const char* body;
        LoopbackServer::Behaviour behaviour;
    };

    // None of these yields a usable link: the field is missing, the status is an error, the body
    // is not JSON, the connection is dropped, or the link is empty.
    const Case cases[] {
        { 200, R"({"name":"no link"})", LoopbackServer::Behaviour::answer },
        { 500, R"({"error_message":"Server error"})", LoopbackServer::Behaviour::answer },
        { 200, "not json", LoopbackServer::Behaviour::answer },
        { 200, "{}", LoopbackServer::Behaviour::drop },
        { 200, R"({"download_link":""})", LoopbackServer::Behaviour::answer },
    };

    for (const auto& testCase : cases)
    {
        LoopbackServer::Answer answer;
        answer.status = testCase.status;
        answer.body = testCase.body;
        answer.behaviour = testCase.behaviour;
        server.setAnswer ("/audioclip/get_audio_info/", answer);

        restore ("hall.wav", "Big Hall");
        // A failure gives no signal to wait for, so messages are pumped for a fixed time to let a
        // late change show itself.
        pumpMessages (100);
        EXPECT_EQ (effect->currentImpulseFile(), current.getFullPathName()) << testCase.body;
    }
}
