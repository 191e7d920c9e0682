/*
 * Checks that readResponseNow fills the caller's own ServiceResponse before it returns, while an
 * API_Adaptor alive at the same time stores no response and announces no change. Unusable answers
 * must clear what an earlier call left behind.
 */
#include "ServiceTestFixture.h"

#include "service/ReadResponseNow.h"

namespace
{
    using ReadResponseNowTest = ServiceTest;
}

TEST_F (ReadResponseNowTest, FillsTheResponseAndKeepsNothingInAnyClient)
{
    server.setAnswer ("/presets/list_packs/", R"({"packs":[{"id":3,"name":"Drums"}]})");
    API_Adaptor client;
    ChangeCounter changes;
    client.addChangeListener (&changes);

    ServiceResponse response;
    // Old content, to show that the call replaces it.
    response.text = "old";
    clock = 123456;
    readResponseNow (response, API_Adaptor::packListAddress ("VL Quorlane"));

    EXPECT_TRUE (response.text.contains ("Drums"));
    EXPECT_EQ (response.tree.getChildWithName ("packs").getChild (0)["name"].toString(), "Drums");
    EXPECT_EQ (response.receivedAt, 123456u);
    EXPECT_EQ (response.request.toString (false), at ("presets/list_packs/").toString (false));
    ASSERT_EQ (server.requestsFor ("/presets/list_packs/").size(), 1u);
    EXPECT_EQ (server.requestsFor ("/presets/list_packs/").at (0).method, "POST");
    // The "VL " in front of the name passed above is not sent.
    EXPECT_EQ (server.requestsFor ("/presets/list_packs/").at (0).field ("product"), "Quorlane");

    // Gives a queued change message time to arrive, so that the zero count below means something.
    pumpMessages (50);
    EXPECT_EQ (client.getNumResponses(), 0);
    EXPECT_EQ (changes.count.load(), 0);
    client.removeChangeListener (&changes);
}

TEST_F (ReadResponseNowTest, NoJsonGivesAnEmptyTreeAndNoServiceAnEmptyText)
{
    server.setAnswer ("/presets/list_packs/", "<html>");
    ServiceResponse response;
    readResponseNow (response, at ("presets/list_packs/"));
    EXPECT_EQ (response.text, "<html>");
    EXPECT_EQ (response.tree.getNumChildren() + response.tree.getNumProperties(), 0);

    // A leftover property shows that a failed connection empties the tree as well as the text.
    response.tree.setProperty ("left", "over", nullptr);
    readResponseNow (response, juce::URL ("http://127.0.0.1:" + juce::String (closedPort()) + "/presets/list_packs/"));
    EXPECT_TRUE (response.text.isEmpty());
    EXPECT_EQ (response.tree.getNumChildren() + response.tree.getNumProperties(), 0);
}
