/*
 * Checks the activity notice drawn over a layout by driving its timer callback by hand and reading
 * back its text, visibility, bounds and pixels. A loopback server that sends half a file and then
 * holds keeps a download running for as long as a test needs it, while uploads and preset work are
 * simulated by setting flags on the test processor. A tick is what carries that state into the
 * screen, so the tests change the state first, call the callback next and look at the result last.
 * Work that crosses to the download needs the message loop pumped until the client reports the
 * expected state.
 */
#include "WindowsFixture.h"

#include "ui/windows/NotificationScreen.h"
#include "service/net/LoopbackServer.h"
#include "support/presets/PresetTestProcessor.h"

#include <functional>
#include <memory>

namespace
{
    /** A notification screen over a 300 × 120 layout of one button, watching a test processor. */
    class NotificationScreenTest  : public WindowsFixture
    {
    protected:
        void SetUp() override
        {
            layout.setSize (300, 120);
            // Hit testing finds nothing in a component that is not visible, so the click test
            // depends on this even though the layout is never put on the desktop.
            layout.setVisible (true);
            layout.addAndMakeVisible (beneath);
            beneath.setBounds (0, 0, 300, 120);
            // Added after the button, the notice lies in front of it, and it stays hidden until a
            // tick makes it visible.
            layout.addChildComponent (notice);
        }

        void TearDown() override
        {
            // A held answer would keep the download running for good, so it is released first. The
            // wait then lets the download end while the server and the plug-in still exist.
            server.releaseHeldAnswers();
            pumpMessagesUntil ([this] { return ! plugin->serviceClient.isDownloading ({}); });
        }

        /** Starts a download of a file the server sends half of and then holds. */
        void startHeldDownload (int bodyBytes = 65536)
        {
            // The answer must be in place before the request goes out. With the default size,
            // 32768 of the 65536 bytes arrive and the rest waits for releaseHeldAnswers().
            LoopbackServer::Answer file;
            file.body = juce::String::repeatedString ("x", bodyBytes);
            file.contentType = "application/octet-stream";
            file.behaviour = LoopbackServer::Behaviour::halfThenHold;
            server.setAnswer ("/media/clip.wav", file);

            plugin->serviceClient.downloadToFile (juce::URL (server.getBaseAddress() + "media/clip.wav"),
                                                  appData.getRoot().getChildFile ("downloads").getChildFile ("clip.wav"));
            ASSERT_TRUE (server.waitForRequests ("/media/clip.wav", 1));
            // The request reaching the server does not yet mean that the client reports a
            // download, so both are awaited.
            ASSERT_TRUE (pumpMessagesUntil ([this] { return plugin->serviceClient.isDownloading ({}); }));
        }

        /** The fill of the progress bar along its middle row, in pixels from its left end. */
        static int barFillWidth (const juce::Image& image, juce::Colour fill)
        {
            // For the 300 × 120 layout the row is y = 70 and the scan starts at x = 92. It counts
            // pixels that match the fill exactly and stops at the first other one, so a fill of 67
            // ends before x = 159.
            const auto y = image.getHeight() / 2 + 10;
            int width = 0;

            for (int x = image.getWidth() / 2 - 58; x < image.getWidth() && image.getPixelAt (x, y) == fill; ++x)
                ++width;

            return width;
        }

        std::unique_ptr<PresetTestProcessor> plugin = std::make_unique<PresetTestProcessor>();
        LoopbackServer server;
        juce::Component layout;
        juce::TextButton beneath;
        // Declared last because it takes the plug-in's pointer when it is built, and so that it is
        // destroyed before the plug-in and the layout.
        NotificationScreen notice { plugin.get() };
    };
}

TEST_F (NotificationScreenTest, ShowsTheFirstActivityThatRuns)
{
    struct Case
    {
        const char* name;
        bool downloading, uploading, loading, saving;
        const char* text;
    };

    // The cases with a download run while one is held open, the others after it has ended.
    const Case cases[] = {
        { "download",            true,  false, false, false, ".. Downloading .." },
        { "download and upload", true,  true,  false, false, ".. Downloading .." },
        { "download and load",   true,  false, true,  false, ".. Downloading .." },
        { "nothing",             false, false, false, false, "" },
        { "upload",              false, true,  false, false, ".. Uploading .." },
        { "upload and load",     false, true,  true,  false, ".. Uploading .." },
        { "preset load",         false, false, true,  false, ".. Loading .." },
        { "preset save",         false, false, false, true,  ".. Loading .." },
    };

    startHeldDownload();

    for (const auto& c : cases)
    {
        // The first case without a download releases the server, and later ones find the download
        // already over. Releasing cannot be undone within the loop, so a download case placed
        // after this point would fail.
        if (! c.downloading && plugin->serviceClient.isDownloading ({}))
        {
            server.releaseHeldAnswers();
            ASSERT_TRUE (pumpMessagesUntil ([this] { return ! plugin->serviceClient.isDownloading ({}); }));
        }

        plugin->serviceClient.busy = c.uploading;
        plugin->isLoadingPreset = c.loading;
        plugin->isSavingPreset = c.saving;

        // A new screen for each case starts its dots afresh, so one tick gives two dots. A reused
        // screen would show a different number from case to case.
        NotificationScreen fresh (plugin.get());
        layout.addChildComponent (fresh);
        fresh.timerCallback();

        EXPECT_EQ (fresh.isVisible(), juce::String (c.text).isNotEmpty()) << c.name;
        EXPECT_EQ (fresh.getMessage(), c.text) << c.name;
    }

    plugin->serviceClient.busy = false;
    plugin->isLoadingPreset = false;
    plugin->isSavingPreset = false;
}

TEST_F (NotificationScreenTest, HalfADownloadFillsHalfTheBarAndTheBoxStandsInTheCentre)
{
    startHeldDownload();
    // A download that has started may not have delivered its half yet, so the test waits until the
    // progress reads 50 per cent.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return plugin->serviceClient.downloadProgress.load() == 50; }));

    notice.timerCallback();
    ASSERT_TRUE (notice.isVisible());
    EXPECT_EQ (notice.getBounds(), layout.getLocalBounds());
    // Centred in 300 × 120, a 150 × 60 box leaves 75 pixels on the left and right and 30 above and
    // below.
    EXPECT_EQ (notice.getBoxBounds(), juce::Rectangle<int> (75, 30, 150, 60));

    const auto image = snapshotOf (notice);
    // The colour is taken from the bar's first pixel, so the test measures the fill without fixing
    // which colour the style gives it.
    const auto fill = image.getPixelAt (image.getWidth() / 2 - 58, image.getHeight() / 2 + 10);
    // Half way between the 18-pixel stub and the full 116 is 18 + 0.5 × 98 = 67.
    EXPECT_EQ (barFillWidth (image, fill), 67);
    EXPECT_NE (image.getPixelAt (10, 10), image.getPixelAt (150, 40));     // the box over the dimming

    // The rest arrives: the screen goes with the next tick.
    server.releaseHeldAnswers();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! plugin->serviceClient.isDownloading ({}); }));
    notice.timerCallback();
    EXPECT_FALSE (notice.isVisible());
}

TEST_F (NotificationScreenTest, BarFillRunsFromAStubToTheFullWidth)
{
    // The width grows as 18 + done × 98. Values below 0 or above 1 stop at the ends, and a
    // progress that is not a number counts as none. The first entry spells out std::pair because
    // the loop cannot deduce a type from bare braces.
    for (auto [done, width] : { std::pair { 0.0f, 18.0f }, { 0.5f, 67.0f }, { 1.0f, 116.0f },
                                { -1.0f, 18.0f }, { 2.0f, 116.0f }, { std::nanf (""), 18.0f } })
        EXPECT_FLOAT_EQ (NotificationScreen::progressFillWidth (done), width) << done;
}

TEST_F (NotificationScreenTest, DotsGrowOnlyWhileThereIsSomethingToShow)
{
    plugin->isLoadingPreset = true;
    juce::StringArray dots;

    for (int tick = 0; tick < 4; ++tick)
    {
        notice.timerCallback();
        // Keeps the leading dots only: ".. Loading .." becomes "..".
        dots.add (notice.getMessage().upToFirstOccurrenceOf (" ", false, false));
    }

    EXPECT_EQ (dots, juce::StringArray ({ "..", "...", "....", "." }));

    // The four ticks ended on one dot, so the next counted tick shows two. Had the two idle ticks
    // counted as well, the text would come back with four.
    plugin->isLoadingPreset = false;
    notice.timerCallback();
    notice.timerCallback();
    plugin->isLoadingPreset = true;
    notice.timerCallback();
    EXPECT_EQ (notice.getMessage(), ".. Loading ..");
    plugin->isLoadingPreset = false;
}

TEST_F (NotificationScreenTest, ClicksPassThroughToTheControlBeneath)
{
    plugin->isLoadingPreset = true;
    notice.timerCallback();
    ASSERT_TRUE (notice.isVisible());

    // One point lies inside the box and the other on the dimming around it; neither may catch the
    // mouse.
    EXPECT_EQ (layout.getComponentAt (150, 60), &beneath);
    EXPECT_EQ (layout.getComponentAt (5, 5), &beneath);
    plugin->isLoadingPreset = false;
}

TEST_F (NotificationScreenTest, WithoutAPluginItDoesNothing)
{
    // The pointers come from functions because the loop replaces the plug-in: the second must hand
    // out the one that exists in its own round.
    const std::function<InternalPlugin*()> plugins[] = {
        [] { return nullptr; },
        [this] { plugin->isLoadingPreset = true; return plugin.get(); },
    };

    for (const auto& makePlugin : plugins)
    {
        NotificationScreen orphan (makePlugin());
        layout.addChildComponent (orphan);
        orphan.setVisible (true);
        plugin.reset();                                         // the second case deletes its plug-in

        orphan.timerCallback();
        EXPECT_TRUE (orphan.getMessage().isEmpty());
        EXPECT_TRUE (isTransparent (snapshotOf (orphan)));
        // The second function and TearDown() both use the plug-in, so there has to be one again
        // after each round.
        plugin = std::make_unique<PresetTestProcessor>();
    }
}
