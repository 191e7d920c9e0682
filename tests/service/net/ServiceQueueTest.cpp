/*
 * Checks how the client queues requests, stores their answers and copes with a server that fails.
 * Requests wait for one thread, answers are stored by path without parameters, and change
 * listeners hear of a new one through the message loop, so the tests pump messages before they
 * look. Where a test needs the thread busy, it has the server hold an answer until
 * releaseHeldAnswers. The purge test sets the fixture's clock by hand.
 */
#include "ServiceTestFixture.h"

namespace
{
    // Returns the request's own fields as the answer, so a stored answer shows which request it
    // belongs to.
    LoopbackServer::Answer echoAnswer()
    {
        LoopbackServer::Answer answer;
        answer.echoFields = true;
        return answer;
    }

    // The request is recorded but its answer waits for releaseHeldAnswers, which keeps the
    // client's thread occupied.
    LoopbackServer::Answer held()
    {
        LoopbackServer::Answer answer;
        answer.behaviour = LoopbackServer::Behaviour::hold;
        answer.body = "{}";
        return answer;
    }
}

TEST_F (ServiceTest, EqualWaitingRequestsAreSentOnceAndTheNewerAnswerIsKept)
{
    server.setAnswer ("/hold/", held());
    server.setAnswer ("/same/", echoAnswer());
    server.setAnswer ("/other/", echoAnswer());

    API_Adaptor client;
    client.queueRequest (at ("hold/"), QueuedRequest::ordinary);
    // The queue has to fill while the thread is occupied; without this wait the requests below
    // could be sent before their equals arrive.
    ASSERT_TRUE (server.waitForRequests ("/hold/", 1));

    // The thread is busy with the held request: these all wait in the queue.
    client.queueRequest (at ("same/").withParameter ("q", "1"), QueuedRequest::ordinary);
    client.queueRequest (at ("same/").withParameter ("q", "1"), QueuedRequest::ordinary);
    client.queueRequest (at ("other/").withParameter ("q", "1"), QueuedRequest::ordinary);
    client.queueRequest (at ("other/").withParameter ("q", "2"), QueuedRequest::ordinary);
    server.releaseHeldAnswers();

    ASSERT_TRUE (server.waitForRequests ("/other/", 2));
    // The q=1 answer comes first and is replaced, since both share one path; waiting for 2 makes
    // sure the later one has landed.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return client.getResponse (at ("other/")).tree["q"].toString() == "2"; }));
    // Leaves time for an unwanted second /same/ request to show up before the counts are taken.
    pumpMessages (300);

    EXPECT_EQ (server.requestsFor ("/same/").size(), 1u);
    EXPECT_EQ (server.requestsFor ("/other/").size(), 2u);
    EXPECT_EQ (server.requestsFor ("/other/")[0].field ("q"), "1");

    int otherAnswers = 0;
    // toString (false) leaves the parameters out, so q=1 and q=2 would both count here if both
    // were stored.
    for (const auto& r : client.snapshotResponses())
        otherAnswers += r.request.toString (false) == at ("other/").toString (false) ? 1 : 0;
    EXPECT_EQ (otherAnswers, 1);
}

TEST_F (ServiceTest, StoringKeepsOneAnswerPerPathAndSkipsFileAnswers)
{
    API_Adaptor client;

    client.storeResponse (at ("a/").withParameter ("x", "1"), R"({"n":1})");
    client.storeResponse (at ("a/").withParameter ("x", "2"), R"({"n":2})");
    EXPECT_EQ (client.snapshotResponses().size(), 1);
    EXPECT_EQ ((int) client.getResponse (at ("a/")).tree["n"], 2);

    // An answer that names a file is not stored and does not disturb the one already there: n
    // stays 2.
    client.storeResponse (at ("a/"), "file:///tmp/x.wav");
    EXPECT_EQ ((int) client.getResponse (at ("a/")).tree["n"], 2);
    EXPECT_EQ (client.snapshotResponses().size(), 1);

    // Text that is not JSON is kept as it came, while the tree is an empty one of type response,
    // so callers can read the tree without testing it first.
    for (auto* text : { "", "<html><body>Hello</body></html>" })
    {
        client.storeResponse (at ("b/"), text);
        const auto response = client.getResponse (at ("b/"));
        EXPECT_EQ (response.text, text);
        EXPECT_EQ (response.tree.getType().toString(), "response");
        EXPECT_EQ (response.tree.getNumProperties() + response.tree.getNumChildren(), 0);
    }

    const auto missing = client.getResponse (at ("never/"));
    EXPECT_EQ (missing.tree.getType().toString(), "response");
    EXPECT_EQ (missing.tree.getNumChildren(), 0);
    EXPECT_TRUE (missing.text.isEmpty());

    client.removeResponsesFor (client.getResponse (at ("b/")));
    EXPECT_TRUE (client.getResponse (at ("b/")).text.isEmpty() && client.getResponse (at ("b/")).receivedAt == 0);
}

TEST_F (ServiceTest, AnswersOlderThanFiveSecondsArePurged)
{
    API_Adaptor client;

    clock = 1000;
    client.storeResponse (at ("old/"), "{}");
    clock = 1001;
    client.storeResponse (at ("young/"), "{}");

    // The limit is strict: the first answer is 6001 - 1000 = 5001 ms old and goes, the second is
    // exactly 5000 ms old and stays.
    clock = 6001;
    client.purgeOldResponses();

    EXPECT_EQ (client.getResponse (at ("old/")).receivedAt, 0u);
    EXPECT_EQ (client.getResponse (at ("young/")).receivedAt, 1001u);

    // The clock wraps around like the framework's millisecond counter.
    clock = 0xfffffff0u;
    client.storeResponse (at ("wrap/"), "{}");
    // Unsigned subtraction gives 0x100 - 0xfffffff0 = 0x110, an age of 272 ms; comparing the raw
    // times would make the answer look like one from the future.
    clock = 0x100u;
    client.purgeOldResponses();
    EXPECT_EQ (client.getResponse (at ("wrap/")).receivedAt, 0xfffffff0u);
}

TEST_F (ServiceTest, FetchWithoutWaitReturnsAtOnceAndAnnouncesTheAnswer)
{
    server.setAnswer ("/fetch/", R"({"ok":true})");
    API_Adaptor client;
    ChangeCounter changes;
    client.addChangeListener (&changes);

    const auto immediate = client.fetchResponse (at ("fetch/"), false);
    EXPECT_EQ (immediate.tree.getNumProperties(), 0);
    EXPECT_TRUE (immediate.text.isEmpty());

    ASSERT_TRUE (pumpMessagesUntil ([&] { return changes.count > 0; }));
    EXPECT_TRUE ((bool) client.getResponse (at ("fetch/")).tree["ok"]);

    client.removeChangeListener (&changes);
}

TEST_F (ServiceTest, WaitedFetchReturnsTheAnswerOfThisCall)
{
    server.setAnswer ("/mine/", R"({"mine":1})");
    API_Adaptor client;

    // An unrelated answer is already stored, so returning whatever is in the store would fail
    // here.
    client.storeResponse (at ("later/"), R"({"other":1})");
    const auto response = client.fetchResponse (at ("mine/"), true);

    EXPECT_EQ ((int) response.tree["mine"], 1);
    EXPECT_EQ (response.request.toString (false), at ("mine/").toString (false));
}

TEST_F (ServiceTest, NoUsableBaseAddressSendsNothing)
{
    server.setAnswer ("/pack/get_pack_info/", "{}");

    // Blank, a foreign host and a scheme other than http are each refused, even with the server's
    // own host in the last.
    for (auto* address : { "", "http://example.invalid/", "ftp://127.0.0.1/" })
    {
        ServiceSession::setBaseAddress (address);
        API_Adaptor client;

        EXPECT_TRUE (client.fetchResponse (at ("pack/get_pack_info/"), true).text.isEmpty());
        client.getPackInfo (3);
        client.searchAudio ({});
        EXPECT_FALSE (client.getAudioInfo ("x.wav", {}).hasProperty ("id"));
        EXPECT_TRUE (nothingSentWithin (300)) << address;
        EXPECT_FALSE (client.isThreadRunning());
    }
}

TEST_F (ServiceTest, BadAnswersGiveAnEmptyTreeAndNoStaleAnswer)
{
    using B = LoopbackServer::Behaviour;
    struct Case { const char* name; int status; const char* body; B behaviour; };

    // Nothing in this test releases the stalled answer, so the waited fetch has to give up by
    // itself.
    const Case cases[] = {
        { "empty",     200, "",                            B::answer },
        { "html",      200, "<html><b>maintenance</b>",    B::answer },
        { "truncated", 200, "{\"id\":1,\"items\":[1,",     B::truncate },
        { "error",     500, "<html>Server Error</html>",   B::answer },
        { "dropped",   200, "",                            B::drop },
        { "stalled",   200, "{}",                          B::hold },
    };

    API_Adaptor client;

    for (const auto& c : cases)
    {
        const auto path = juce::String ("bad/") + c.name + "/";
        LoopbackServer::Answer answer;
        answer.status = c.status;
        answer.body = c.body;
        answer.behaviour = c.behaviour;
        server.setAnswer ("/" + path, answer);

        // The older answer must not survive a failed fetch, or a caller would take it for the new
        // result.
        client.storeResponse (at (path), R"({"stale":1})");
        const auto response = client.fetchResponse (at (path), true);

        EXPECT_EQ (response.tree.getNumProperties() + response.tree.getNumChildren(), 0) << c.name;
        EXPECT_FALSE (client.getResponse (at (path)).tree.hasProperty ("stale")) << c.name;
    }
}

TEST_F (ServiceTest, ARefusedConnectionGivesAnEmptyTree)
{
    ServiceSession::setBaseAddress ("http://127.0.0.1:" + juce::String (closedPort()) + "/");
    API_Adaptor client;

    const auto response = client.fetchResponse (juce::URL (ServiceSession::getBaseAddress() + "x/"), true);
    EXPECT_TRUE (response.text.isEmpty());
    EXPECT_EQ (response.tree.getNumProperties(), 0);
}

TEST_F (ServiceTest, StoppingTheThreadDropsTheAnswerInFlight)
{
    server.setAnswer ("/pack/search/", held());
    server.setAnswer ("/audioclip/search_audio/", R"({"clips":[]})");
    API_Adaptor client;
    ChangeCounter changes;
    client.addChangeListener (&changes);

    client.searchSamplePacks ({});
    ASSERT_TRUE (server.waitForRequests ("/pack/search/", 1));

    // Stops the thread while the pack search waits for its answer, then sends the pack's clips.
    client.searchAudioInPack (7, 1);
    server.releaseHeldAnswers();

    ASSERT_TRUE (server.waitForRequests ("/audioclip/search_audio/", 1));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return client.getResponse (at ("audioclip/search_audio/")).receivedAt != 0; }));
    // If the pack search's answer were still delivered, this pause gives it time to raise the
    // change count above 1.
    pumpMessages (200);

    EXPECT_EQ (client.getResponse (at ("pack/search/")).receivedAt, 0u);
    EXPECT_EQ (changes.count.load(), 1);

    client.removeChangeListener (&changes);
}
