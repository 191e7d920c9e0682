/*
 * Checks the fields and the file that uploadPreset puts on the wire. Both tests write a preset
 * file, describe it in a property tree with an asset child, and read back the request that the
 * fixture's server recorded. The upload runs on its own, so waitForRequests has to succeed before
 * front() is read.
 */
#include "ServiceTestFixture.h"

namespace
{
    constexpr const char* uploadPreset = "/presets/upload_preset/";
}

TEST_F (ServiceTest, PresetUploadsSendTheFilledInPropertiesAndTheFile)
{
    server.setAnswer (uploadPreset, R"({"result":{"id":3}})");
    userDataTree.setProperty ("email", "dj@example.com", nullptr);

    const auto file = appData.getRoot().getChildFile ("Deep.fx");
    ASSERT_TRUE (file.replaceWithText ("<Preset name=\"Deep\"/>"));

    juce::ValueTree info ("Preset");
    info.setProperty ("name", "Deep", nullptr);
    // State and OWNED must be held back in this spelling too, and an empty value such as group is
    // dropped; of these properties just name, tags and product_version travel.
    info.setProperty ("State", "00 11", nullptr);
    info.setProperty ("OWNED", true, nullptr);
    info.setProperty ("group", "", nullptr);
    info.setProperty ("tags", "dub", nullptr);
    info.setProperty ("product_version", "1.00", nullptr);
    info.appendChild (juce::ValueTree ("asset").setProperty ("id", 42, nullptr), nullptr);

    API_Adaptor client;
    client.uploadPreset (info, file.getFullPathName());
    ASSERT_TRUE (server.waitForRequests (uploadPreset, 1));

    const auto request = server.requestsFor (uploadPreset).front();
    EXPECT_EQ (request.fieldNames, juce::StringArray ({ "name", "tags", "product_version", "audio_clip", "user_email" }));
    EXPECT_EQ (request.field ("product_version"), "8.09");
    EXPECT_EQ (request.field ("audio_clip"), "42");
    EXPECT_EQ (request.field ("user_email"), "dj@example.com");
    // The upload changes the caller's tree as well: the 1.00 set above has become 8.09.
    EXPECT_EQ (info["product_version"].toString(), "8.09");

    const auto* part = request.part ("preset_file");
    ASSERT_NE (part, nullptr);
    EXPECT_EQ (part->data.toString(), "<Preset name=\"Deep\"/>");
}

TEST_F (ServiceTest, APresetUploadWithoutAClipSendsNoClipField)
{
    const auto file = appData.getRoot().getChildFile ("Deep.fx");
    ASSERT_TRUE (file.replaceWithText ("<Preset name=\"Deep\"/>"));

    juce::ValueTree info ("Preset");
    info.setProperty ("name", "Deep", nullptr);
    // An id of -1 means no clip, so audio_clip is left out instead of being sent as -1.
    info.appendChild (juce::ValueTree ("asset").setProperty ("id", -1, nullptr), nullptr);

    API_Adaptor client;
    client.uploadPreset (info, file.getFullPathName());
    ASSERT_TRUE (server.waitForRequests (uploadPreset, 1));

    const auto request = server.requestsFor (uploadPreset).front();
    EXPECT_FALSE (request.hasField ("audio_clip"));
    EXPECT_NE (request.part ("preset_file"), nullptr);
    EXPECT_TRUE (request.hasField ("user_email"));
}
