#include "StoreFixture.h"

#include "plugin/presets/Preset_Scanner.h"
#include "support/MessagePump.h"
#include "support/TemporaryHome.h"

/** A desktop in the test's folders for the rescanner's files. */
class PackPresetDownloadTest  : public StoreFixture
{
protected:
    PackPresetDownloadTest()  { home.getChildFile ("Desktop").createDirectory(); }

    juce::File home = userSupportFolder.getParentDirectory().getChildFile ("home");
    TemporaryHome movedHome { home };
};

TEST_F (PackPresetDownloadTest, EveryListedPresetIsLoadedAndMissingOnesAreAskedFor)
{
    const auto warm = pluginFolder().getChildFile ("Core").getChildFile ("Warm.fx");
    warm.getParentDirectory().createDirectory();
    ASSERT_TRUE (warm.replaceWithText (presetText ("Warm", 0.25f)));
    server.setAnswer ("/presets/list_packs/", R"({"packs":[{"name":"Core","presets":["Warm","Missing"]}]})");

    Preset_Scanner rescanner (*processor);
    rescanner.pollIntervalMs = 5;
    rescanner.startChecks = 10;
    rescanner.settleChecks = 3;
    rescanner.job = Preset_Scanner::downloadPackPresetsJob;
    rescanner.startThread();
    ASSERT_TRUE (pumpMessagesUntil ([&rescanner] { return ! rescanner.isThreadRunning(); }, 60000));

    // The library asks for the program's own pack list too, in no fixed order.
    juce::StringArray products;

    for (const auto& request : server.requestsFor ("/presets/list_packs/"))
        products.add (request.field ("product"));

    EXPECT_TRUE (products.contains ("Reverb")) << products.joinIntoString (", ");

    EXPECT_NEAR (processor->size->getUnitValue(), 0.25f, 1.0e-3f);
    // Loading "Warm" also asks for its newest version; "Missing" has no file at all.
    server.waitForRequests ("/presets/download_preset/", 2);
    juce::StringArray asked;

    for (const auto& request : server.requestsFor ("/presets/download_preset/"))
        asked.add (request.field ("preset_name"));

    EXPECT_TRUE (asked.contains ("Missing")) << asked.joinIntoString (", ");
}
