/*
 * Checks a pack's tile by building a property tree, handing it to the tile and looking at what the
 * tile shows, paints and asks of a loopback server. Test and tile hold the same tree node, so a
 * property set after construction reaches the tile as well. Drawing is judged by the glyph numbers
 * a recording context collects, and network behaviour by the server's record of requests. Requests
 * finish outside the test's own calls, so the tests wait or pump messages before they read a
 * result. A tile needs its bounds before it is painted, because the canvas takes its size from
 * them.
 */
#include "SearchViewFixture.h"

#include "support/RecordingGraphics.h"
#include "ui/online/PackItem.h"

namespace
{
    class PackItemTest  : public SearchViewTest
    {
    protected:
        /** The glyphs a paint of the tile draws. */
        static std::vector<int> glyphsOf (PackItem& item)
        {
            juce::Image canvas (juce::Image::ARGB, item.getWidth(), item.getHeight(), true);
            RecordingContext recorder (canvas);
            {
                // The inner block ends the life of the Graphics before the recorder is read.
                juce::Graphics g (recorder);
                item.paint (g);
            }
            return recorder.glyphNumbers();
        }

        // Tells whether run occurs in glyphs as one unbroken stretch. An empty run counts as found
        // in any painting that has glyphs, so an expected text must not be empty.
        static bool contains (const std::vector<int>& glyphs, const std::vector<int>& run)
        {
            return std::search (glyphs.begin(), glyphs.end(), run.begin(), run.end()) != glyphs.end();
        }

        /** A tile whose pack's artwork the store serves at path with these bytes. */
        std::unique_ptr<PackItem> tileWithArtwork (const juce::String& path, const juce::MemoryBlock& bytes,
                                                   LoopbackServer::Behaviour behaviour)
        {
            // The answer is registered before the tile exists, so no request for the picture can
            // arrive ahead of it. The path comes without a leading slash, which is added here for
            // the server, while link takes it as it is.
            LoopbackServer::Answer picture;
            picture.data = bytes;
            picture.contentType = "image/png";
            picture.behaviour = behaviour;
            server.setAnswer ("/" + path, picture);

            auto tree = pack (1, "Drums", 1);
            tree.setProperty ("image_link", link (path), nullptr);
            auto item = std::make_unique<PackItem> (tree);
            item->setBounds (0, 0, 120, 120);
            return item;
        }

        /** A small opaque PNG. */
        static juce::MemoryBlock pngData()
        {
            juce::Image image (juce::Image::ARGB, 8, 8, true);
            image.clear (image.getBounds(), juce::Colours::orange);
            juce::MemoryOutputStream out;
            juce::PNGImageFormat().writeImageToStream (image, out);
            return out.getMemoryBlock();
        }
    };
}

TEST_F (PackItemTest, TilesShowCountAndPriceAndTheButtonsTheirPackAllows)
{
    struct Case { juce::ValueTree pack; const char* price; bool exploreAndUnlock, download, countAndPrice; };

    auto withInstaller = pack (2, "Basses", 2);
    withInstaller.setProperty ("price", 5, nullptr);
    withInstaller.setProperty ("installer_link_win", "https://example.org/basses.exe", nullptr);
    auto userWithInstaller = pack (0, "User", 1);
    userWithInstaller.setProperty ("installer_link_win", "https://example.org/user.exe", nullptr);

    // The two packs with id 0 show neither explore, unlock, count nor price, whatever else they
    // hold. The download button depends on the installer link alone, so "User" shows it and "All"
    // does not. priceText still answers "FREE" for both, although their tiles do not paint it.
    const Case cases[] = {
        { pack (1, "Drums", 3), "FREE", true, false, true },
        { withInstaller, "$5", true, true, true },
        { pack (0, "All", 4), "FREE", false, false, false },
        { userWithInstaller, "FREE", false, true, false },
    };

    // Glyph numbers belong to a typeface, so the expected texts are turned into glyphs with a font
    // of their own before they are compared with the painted ones.
    const juce::Font detail (14.0f);

    for (const auto& c : cases)
    {
        PackItem item (c.pack);
        item.setBounds (0, 0, 240, 240);
        EXPECT_EQ (item.priceText(), c.price);
        EXPECT_EQ (item.exploreButton.isVisible(), c.exploreAndUnlock);
        EXPECT_EQ (item.unlockButton.isVisible(), c.exploreAndUnlock);
        EXPECT_EQ (item.downloadButton.isVisible(), c.download);

        const auto glyphs = glyphsOf (item);
        // The run is built without a space, as "3presets" for "Drums", because only visible glyphs
        // are compared.
        const auto count = juce::String (c.pack.getChildWithName ("presets").getNumChildren()) + "presets";
        // Comparing with the flag checks both directions: for "All" the run "4presets" must be
        // absent from the painting, not merely unchecked.
        EXPECT_EQ (contains (glyphs, visibleGlyphsOf (detail, count)), c.countAndPrice) << c.pack["name"].toString();
        EXPECT_EQ (contains (glyphs, visibleGlyphsOf (detail, c.price)), c.countAndPrice) << c.pack["name"].toString();
    }
}

TEST_F (PackItemTest, AnInstallerLinkThatArrivesWithALaterAnswerShowsTheDownloadButtonAtOnce)
{
    // A ValueTree is a handle to a shared node. The tile built from drums therefore watches the
    // node that is changed below, and no new tile is needed.
    auto drums = pack (1, "Drums", 3);
    PackItem item (drums);
    item.setBounds (0, 0, 240, 240);
    ASSERT_FALSE (item.downloadButton.isVisible());

    // A later answer about the pack is merged into the same node, property by property.
    juce::ValueTree answer ("pack");
    answer.setProperty ("installer_link_win", "https://example.org/drums.exe", nullptr);
    answer.setProperty ("price", 3, nullptr);

    for (int i = 0; i < answer.getNumProperties(); ++i)
        drums.setProperty (answer.getPropertyName (i), answer[answer.getPropertyName (i)], nullptr);

    EXPECT_TRUE (item.downloadButton.isVisible());
    EXPECT_EQ (item.getWidth(), 240);

    // Taking the link away must hide the button again, so its visibility follows the property both
    // ways and is not merely switched on once.
    drums.removeProperty ("installer_link_win", nullptr);
    EXPECT_FALSE (item.downloadButton.isVisible());
}

TEST_F (PackItemTest, TheButtonRowSitsAtTheBottomOfASquareTile)
{
    PackItem item (pack (1, "Drums", 3));
    item.setBounds (0, 0, 120, 120);

    // s = 20, gap = 15, y = 120 - 20 - 4.
    EXPECT_EQ (item.exploreButton.getBounds(), juce::Rectangle<int> (15, 96, 20, 20));
    // Each button starts one size and one gap after the one before: 15 + 20 + 15 = 50, then 50 +
    // 20 + 15 = 85, which leaves 15 up to the right edge at 120. The download button keeps its
    // slot even though this pack has no installer link and hides it.
    EXPECT_EQ (item.downloadButton.getBounds(), juce::Rectangle<int> (50, 96, 20, 20));
    EXPECT_EQ (item.unlockButton.getBounds(), juce::Rectangle<int> (85, 96, 20, 20));
    EXPECT_EQ (item.exploreButton.getTooltip(), "Explore");
    EXPECT_EQ (item.unlockButton.getTooltip(), "Unlock");
    EXPECT_EQ (item.downloadButton.getTooltip(), "Download");
}

TEST_F (PackItemTest, TheButtonsExploreBuyAndDownloadThroughTheLibrarysClient)
{
    signIn (9);
    server.setAnswer ("/presets/purchase_pack/", R"({"balance": 4})");

    // This pack has a producer and no presets, and exploring it searches audio clips by "pack".
    // "Pads" below has a preset and is given no producer, and exploring it asks for presets by
    // "pack_id".
    auto producers = pack (31, "Breaks", 0);
    producers.setProperty ("producer", "Ada", nullptr);
    producers.setProperty ("installer_link_win", link ("files/breaks.exe"), nullptr);
    PackItem clips (producers);
    // The handler is called directly, with no mouse involved, so it runs whether or not the button
    // is visible.
    clips.exploreButton.onClick();
    // ASSERT ends the test here if nothing arrives, which keeps the [0] below from reading an
    // empty list.
    ASSERT_TRUE (server.waitForRequests ("/audioclip/search_audio/", 1));
    EXPECT_EQ (server.requestsFor ("/audioclip/search_audio/")[0].field ("pack"), "31");
    EXPECT_EQ (server.requestsFor ("/audioclip/search_audio/")[0].field ("page"), "1");

    PackItem presets (pack (32, "Pads", 1));
    presets.exploreButton.onClick();
    ASSERT_TRUE (server.waitForRequests ("/presets/get_presets/", 1));
    EXPECT_EQ (server.requestsFor ("/presets/get_presets/")[0].field ("pack_id"), "32");

    presets.unlockButton.onClick();
    ASSERT_TRUE (server.waitForRequests ("/presets/purchase_pack/", 1));
    EXPECT_EQ (server.requestsFor ("/presets/purchase_pack/")[0].field ("pack_id"), "32");

    clips.downloadButton.onClick();
    EXPECT_TRUE (server.waitForRequests ("/files/breaks.exe", 1));

    // An installer link that is no web address fetches nothing.
    auto odd = pack (33, "Odd", 0);
    odd.setProperty ("installer_link_win", "not a web address", nullptr);
    PackItem oddItem (odd);
    // Counted after the installer request above has arrived, so that request cannot be mistaken
    // for one from this click.
    const auto before = server.allRequests().size();
    oddItem.downloadButton.onClick();
    pumpMessages (200);
    EXPECT_EQ (server.allRequests().size(), before);
}

TEST_F (PackItemTest, ArtworkIsFetchedOnceThenShownWithHalvedAlphas)
{
    const auto picture = pngData();
    // With hold the server keeps its answer back, so the download is still under way during the
    // twenty paints and a repeated request would show in the count.
    auto tile = tileWithArtwork ("art/drums.png", picture, LoopbackServer::Behaviour::hold);
    auto& item = *tile;

    // Paints during the download ask for nothing more.
    for (int i = 0; i < 20; ++i)
        glyphsOf (item);

    ASSERT_TRUE (server.waitForRequests ("/art/drums.png", 1));
    server.releaseHeldAnswers();
    const auto file = API_Adaptor::localFileForUrl (juce::URL (link ("art/drums.png")));
    // Existing is not enough, since a file can be there before its last byte is written. Only the
    // full size shows that the download is complete.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return file.existsAsFile() && file.getSize() == (juce::int64) picture.getSize(); }));
    pumpMessages (100);

    glyphsOf (item);
    EXPECT_EQ (server.requestsFor ("/art/drums.png").size(), 1u);
    EXPECT_EQ (item.getArtworkPath(), file.getFullPathName());
    ASSERT_TRUE (item.getArtwork().isValid());
    // The PNG is opaque, so its alpha of 255 halves to 127.5. The tolerance of 1 accepts rounding
    // either way.
    EXPECT_NEAR (item.getArtwork().getPixelAt (3, 3).getAlpha(), 128, 1);
}

TEST_F (PackItemTest, ArtworkTheStoreServesBrokenIsFetchedTwiceAtMost)
{
    // A PNG cut short after its signature: the reader removes each copy from the cache.
    const juce::MemoryBlock cutShort ("\x89PNG\r\n\x1a\naa", 10);
    // The ten bytes are the eight of the PNG signature and two more, enough to look like a PNG and
    // too few to decode.
    auto tile = tileWithArtwork ("art/cut.png", cutShort, LoopbackServer::Behaviour::answer);
    auto& item = *tile;

    // Eighty rounds of 25 ms give about two seconds of painting and message handling, ample time
    // for a third request to appear if failed artwork were asked for without limit.
    for (int i = 0; i < 80; ++i)
    {
        glyphsOf (item);
        pumpMessages (25);
    }

    EXPECT_EQ (server.requestsFor ("/art/cut.png").size(), 2u);
    EXPECT_FALSE (item.getArtwork().isValid());
}

TEST_F (PackItemTest, ArtworkThatCannotBeReadIsLeftOrRetriedAndBadLinksFetchNothing)
{
    struct Case { const char* path; const char* content; };

    // A format no decoder takes, and a picture that does not decode.
    for (const auto& c : { Case { "art/cover.xyz", "??" }, Case { "art/broken.png", "not a png" } })
    {
        auto tree = pack (1, "Drums", 1);
        tree.setProperty ("artwork_link", link (c.path), nullptr);
        // The content is put in place as the link's local copy before the tile is built, so the
        // paint meets an unreadable file without a download having to come first.
        cache (link (c.path), c.content);
        PackItem item (tree);
        item.setBounds (0, 0, 120, 120);
        glyphsOf (item);
        EXPECT_TRUE (item.getArtworkPath().isEmpty()) << c.path;
        EXPECT_FALSE (item.getArtwork().isValid()) << c.path;
    }

    // The three links write the same climb differently: plainly, with %2E for each dot, and with
    // %5C for a backslash. Two steps up from "art" end above the root, so decoding the link must
    // not let the last two through.
    for (auto* bad : { "art/../../escape.png", "art/%2E%2E/%2E%2E/escape.png", "art/..%5C..%5Cescape.png" })
    {
        auto tree = pack (1, "Drums", 1);
        tree.setProperty ("image_link", link (bad), nullptr);
        PackItem item (tree);
        item.setBounds (0, 0, 120, 120);
        glyphsOf (item);
    }

    // The pause lets a wrongly started request reach the server before its list is searched.
    pumpMessages (300);
    for (const auto& request : server.allRequests())
        EXPECT_FALSE (request.path.contains ("escape")) << request.path;
}
