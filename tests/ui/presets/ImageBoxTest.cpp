/*
 * Checks how a box loads, caches, scales and tiles a picture named by a web address or an absolute
 * path, with a loopback server in place of the web. setSource() shows a local or cached file at
 * once; otherwise the box's serviceClient downloads into the cache and a change message makes the
 * box load the file. Tests therefore set the server's answer before the source and pump messages
 * before they look. Setting the same source twice does nothing, so tests that want a reload set an
 * empty source in between.
 */
#include "service/net/ServiceTestFixture.h"

#include "ui/presets/ImageBox.h"
#include "base/style/StyleSheet.h"

namespace
{
    /** A picture of two halves, red left and blue right, so scaling and tiling show. */
    juce::Image halves (int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, w / 2, h);
        g.setColour (juce::Colours::blue);
        // The right half takes the remainder, so an odd width leaves no unpainted column: 5 px
        // gives 2 red and 3 blue.
        g.fillRect (w / 2, 0, w - w / 2, h);
        return image;
    }

    // The format is passed by non-const reference because JUCE's writeImageToStream() is not a
    // const method.
    juce::MemoryBlock encoded (const juce::Image& image, juce::ImageFileFormat& format)
    {
        juce::MemoryOutputStream out;
        format.writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock pngOf (const juce::Image& image)
    {
        juce::PNGImageFormat png;
        return encoded (image, png);
    }

    class ImageBoxTest  : public ServiceTest
    {
    protected:
        void SetUp() override
        {
            ServiceTest::SetUp();
            // The scaled sizes expected further down follow from this 400 by 100 box.
            box.setBounds (0, 0, 400, 100);
        }

        void servePicture (const juce::String& path, const juce::MemoryBlock& data,
                           LoopbackServer::Behaviour behaviour = LoopbackServer::Behaviour::answer)
        {
            LoopbackServer::Answer answer;
            answer.data = data;
            // The content type says nothing about a picture, so the box cannot depend on it to
            // recognise one.
            answer.contentType = "application/octet-stream";
            answer.behaviour = behaviour;
            server.setAnswer (path, answer);
        }

        // Drops the path's leading slash, as the base address has to end with one:
        // "/media/pics/a.png" is appended as "media/pics/a.png".
        juce::String addressOf (const juce::String& path) const   { return server.getBaseAddress() + path.substring (1); }

        // Uses the client's own mapping from address to file, so a test can plant a file where the
        // box will look or find what a download stored.
        static juce::File cacheFileOf (const juce::String& address)
        {
            return API_Adaptor::localFileForUrl (juce::URL (address));
        }

        // Only meaningful while the box is empty, since a picture already there satisfies the
        // condition at once.
        bool waitForPicture()
        {
            return pumpMessagesUntil ([this] { return box.getImage().isValid(); });
        }

        ImageBox box;
    };
}

TEST_F (ImageBoxTest, AFreshBoxShowsNothing)
{
    // Before any source is set the box already holds a valid image of 400 by 80, so
    // getImage().isValid() does not tell whether a source was loaded.
    EXPECT_EQ (box.getImage().getBounds(), juce::Rectangle<int> (0, 0, 400, 80));
    EXPECT_TRUE (box.getSource().isEmpty());

    // Both flags start as true so that the call has to write false for the checks to hold.
    bool self = true, children = true;
    box.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (ImageBoxTest, WebPicturesOfEachFormatAreDownloadedOnceAndShown)
{
    juce::JPEGImageFormat jpeg;
    const auto picture = halves (100, 50);

    struct Case { const char* path; juce::MemoryBlock data; };
    const Case cases[] = { { "/media/pics/a.png", pngOf (picture) }, { "/media/pics/b.jpg", encoded (picture, jpeg) },
                           { "/media/pics/c.jpeg", encoded (picture, jpeg) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        servePicture (c.path, c.data);
        box.setSource (addressOf (c.path));
        // From the second pass on the box still held the previous picture, so this also shows that
        // a new web source drops the old picture before the download ends.
        EXPECT_FALSE (box.getImage().isValid());

        ASSERT_TRUE (waitForPicture());
        EXPECT_EQ (box.getImage().getBounds(), picture.getBounds());
        EXPECT_TRUE (cacheFileOf (addressOf (c.path)).existsAsFile());

        // The taken download's answer is gone from the client.
        EXPECT_TRUE (box.serviceClient.getResponse (juce::URL (cacheFileOf (addressOf (c.path)))).text.isEmpty());

        // The same source again does nothing, and the cache serves it from now on.
        box.setSource (addressOf (c.path));
        // Without this step the next call would be ignored as a repeat; with it, the picture has
        // to be read from the cache file.
        box.setSource ({});
        box.setSource (addressOf (c.path));
        EXPECT_TRUE (box.getImage().isValid());
        // Gives an unwanted second request time to reach the server before the requests are
        // counted.
        pumpMessages (100);
        EXPECT_EQ (server.requestsFor (c.path).size(), 1u);
    }
}

TEST_F (ImageBoxTest, ACachedWebPictureShowsAtOnceWithoutARequest)
{
    const auto address = addressOf ("/media/pics/cached.png");
    const auto file = cacheFileOf (address);
    // No download has run yet, so the cache folder may not exist and has to be made here.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (pngOf (halves (40, 20)).getData(), pngOf (halves (40, 20)).getSize()));

    box.setSource (address);
    // No messages are pumped first: a cached file is loaded inside setSource() itself.
    EXPECT_EQ (box.getImage().getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
    EXPECT_TRUE (nothingSentWithin (200));
}

TEST_F (ImageBoxTest, ACachedPictureCutShortIsRemovedAndFetchedAgain)
{
    const auto whole = pngOf (halves (40, 20));
    const auto address = addressOf ("/media/pics/cut.png");
    const auto file = cacheFileOf (address);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // Half of the PNG's bytes leaves a file that exists but cannot be decoded in full.
    ASSERT_TRUE (file.replaceWithData (whole.getData(), whole.getSize() / 2));

    box.setSource (address);
    EXPECT_FALSE (box.getImage().isValid());
    EXPECT_FALSE (file.exists());
    // The call that finds the damaged file only removes it. The download starts when the address
    // is set again, which is why the server gets its answer only afterwards.
    EXPECT_TRUE (nothingSentWithin (100));

    servePicture ("/media/pics/cut.png", whole);
    box.setSource ({});
    box.setSource (address);
    ASSERT_TRUE (waitForPicture());
    EXPECT_EQ (box.getImage().getBounds(), juce::Rectangle<int> (0, 0, 40, 20));
    EXPECT_EQ (server.requestsFor ("/media/pics/cut.png").size(), 1u);
}

TEST_F (ImageBoxTest, AFailedDownloadLeavesTheBoxEmptyAndIsNotRetried)
{
    // The server was given no answer for this path, so the request fails.
    box.setSource (addressOf ("/media/pics/missing.png"));
    ASSERT_TRUE (server.waitForRequests ("/media/pics/missing.png", 1));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! box.serviceClient.isDownloading ({}); }));
    pumpMessages (100);

    // Makes the box look at its client again, the moment at which a retry would be started.
    box.serviceClient.sendChangeMessage();
    pumpMessages (200);

    EXPECT_FALSE (box.getImage().isValid());
    EXPECT_FALSE (box.getScaledImage().isValid());
    EXPECT_EQ (server.requestsFor ("/media/pics/missing.png").size(), 1u);
}

TEST_F (ImageBoxTest, UnlistedOrUpperCaseExtensionsAreNotShownAndTheirAnswerStays)
{
    // The bytes are a good picture: only the name decides.
    for (auto* path : { "/media/pics/anim.gif", "/media/pics/LOUD.PNG" })
    {
        SCOPED_TRACE (path);
        servePicture (path, pngOf (halves (10, 10)));
        box.setSource (addressOf (path));
        const auto file = cacheFileOf (addressOf (path));

        // The client files its answer under the URL of the cache file, with the file's full path
        // as text. The box removes an answer when it takes the picture, so one that remains shows
        // it was passed over.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return box.serviceClient.getResponse (juce::URL (file)).text.isNotEmpty(); }));
        pumpMessages (100);

        EXPECT_TRUE (file.existsAsFile());
        EXPECT_FALSE (box.getImage().isValid());
        EXPECT_EQ (box.serviceClient.getResponse (juce::URL (file)).text, file.getFullPathName());
    }
}

TEST_F (ImageBoxTest, ALateDownloadOfAnEarlierSourceDoesNotReplaceThePicture)
{
    // The server holds this answer until releaseHeldAnswers(), which fixes the order: the download
    // always ends after the local picture is shown.
    servePicture ("/media/pics/slow.png", pngOf (halves (30, 30)), LoopbackServer::Behaviour::hold);
    box.setSource (addressOf ("/media/pics/slow.png"));
    ASSERT_TRUE (server.waitForRequests ("/media/pics/slow.png", 1));

    const auto local = appData.getRoot().getChildFile ("local.png");
    ASSERT_TRUE (local.replaceWithData (pngOf (halves (60, 20)).getData(), pngOf (halves (60, 20)).getSize()));
    box.setSource (local.getFullPathName());
    ASSERT_EQ (box.getImage().getWidth(), 60);

    server.releaseHeldAnswers();
    // The file on disk shows that the late download really succeeded; the pumping after it lets
    // its change message reach the box. The widths, 30 against 60, tell the pictures apart.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return cacheFileOf (addressOf ("/media/pics/slow.png")).existsAsFile()
                                                 && ! box.serviceClient.isDownloading ({}); }));
    pumpMessages (200);

    EXPECT_EQ (box.getImage().getWidth(), 60);
}

TEST_F (ImageBoxTest, SourcesThatAreNeitherAddressNorAbsolutePathKeepThePicture)
{
    const auto local = appData.getRoot().getChildFile ("local.png");
    ASSERT_TRUE (local.replaceWithData (pngOf (halves (60, 20)).getData(), pngOf (halves (60, 20)).getSize()));

    box.setSource (local.getFullPathName());
    ASSERT_TRUE (box.getImage().isValid());

    box.setSource ("relative/picture.png");
    // A relative path is ignored and keeps the picture, whereas the empty source below clears it.
    EXPECT_EQ (box.getImage().getWidth(), 60);
    EXPECT_TRUE (box.getScaledImage().isValid());

    box.setSource ("");
    EXPECT_FALSE (box.getImage().isValid());
    EXPECT_FALSE (box.getScaledImage().isValid());
}

TEST_F (ImageBoxTest, UnsafeOrBrokenSourcesLeaveTheBoxEmpty)
{
    const auto corrupt = appData.getRoot().getChildFile ("corrupt.png");
    ASSERT_TRUE (corrupt.replaceWithText ("\x89PNG not really"));

    // The first three climb out of the media folder with plain, percent-encoded and
    // backslash-separated dots; the last two are absolute paths to an undecodable file and to one
    // that does not exist.
    const juce::String sources[] = {
        addressOf ("/media/../../escape.png"),
        addressOf ("/media/%2e%2e/%2e%2e/escape.png"),
        addressOf ("/media/a\\..\\..\\escape.png"),
        corrupt.getFullPathName(),
        appData.getRoot().getChildFile ("absent.png").getFullPathName(),
    };

    for (const auto& s : sources)
    {
        SCOPED_TRACE (s);
        box.setSource (s);
        EXPECT_FALSE (box.getImage().isValid());
        EXPECT_FALSE (box.getScaledImage().isValid());
    }

    // One check after the loop covers all the sources, since requests are sent asynchronously.
    EXPECT_TRUE (nothingSentWithin (300));
}

TEST_F (ImageBoxTest, ManyStoredAnswersArePurgedOfStaleOnesFirst)
{
    // Stale answers plus one fresh one: 9 in all are kept, 10 in all lose the stale ones.
    struct Case { int stale; int left; };

    for (const auto& c : { Case { 8, 9 }, Case { 9, 1 }, Case { 15, 1 } })
    {
        SCOPED_TRACE (c.stale);
        // A new box for each case brings its own client, so answers from an earlier case do not
        // add to the count.
        ImageBox fresh;

        for (int i = 0; i < c.stale; ++i)
            fresh.serviceClient.storeResponse (at ("old/" + juce::String (i)), "{}");

        // Ages the answers stored so far past their lifetime, while the one stored next counts as
        // fresh. With 9 stale ones that makes 10, and the purge leaves 1; with 8 it makes 9, and
        // all stay.
        clock += API_Adaptor::responseLifetimeMs + 1000;
        fresh.serviceClient.storeResponse (at ("new"), "{}");

        // Called directly, so the purge runs at once and needs no message loop.
        fresh.changeListenerCallback (&fresh.serviceClient);
        EXPECT_EQ (fresh.serviceClient.snapshotResponses().size(), c.left);
    }
}

TEST_F (ImageBoxTest, AWidePictureFillsTheBoxHeightAndTiles)
{
    const auto local = appData.getRoot().getChildFile ("wide.png");
    ASSERT_TRUE (local.replaceWithData (pngOf (halves (100, 50)).getData(), pngOf (halves (100, 50)).getSize()));
    box.setSource (local.getFullPathName());

    // The height sets the scale: 100 / 50 = 2, so 100 by 50 becomes 200 by 100 and two copies fill
    // the 400 px width.
    EXPECT_EQ (box.getScaledImage().getBounds(), juce::Rectangle<int> (0, 0, 200, 100));

    juce::Image shot (juce::Image::ARGB, 400, 100, true);
    {
        // The scope ends the Graphics context, and with it the drawing, before pixels are read.
        juce::Graphics g (shot);
        box.paint (g);
    }

    for (int y : { 30, 60, 90 })
    {
        EXPECT_EQ (shot.getPixelAt (50, y), shot.getPixelAt (250, y));
        EXPECT_EQ (shot.getPixelAt (150, y), shot.getPixelAt (350, y));
        // Points 200 px apart match because they lie on the same spot of neighbouring tiles. This
        // comparison of red with blue rules out a blank image, which would pass the other two.
        EXPECT_NE (shot.getPixelAt (50, y), shot.getPixelAt (150, y));
    }

    // The picture is written for viewing only; no check depends on it.
    const auto screenshot = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ImageBox.png");
    screenshot.replaceWithData (pngOf (shot).getData(), pngOf (shot).getSize());
}

TEST_F (ImageBoxTest, AnExtremeShapeIsScaledNoLargerThanTheBoxShows)
{
    const auto local = appData.getRoot().getChildFile ("strip.png");
    // The pixels are left uninitialised here because clear() fills all of them next.
    juce::Image strip (juce::Image::ARGB, 1, 4000, false);
    strip.clear (strip.getBounds(), juce::Colours::green);
    ASSERT_TRUE (local.replaceWithData (pngOf (strip).getData(), pngOf (strip).getSize()));

    box.setSource (local.getFullPathName());
    ASSERT_TRUE (box.getScaledImage().isValid());
    // Scaling 1 px to a width of 100 would make the strip 400000 px high, so the height has to be
    // capped at the box's instead of following the proportions.
    EXPECT_LE (box.getScaledImage().getWidth(), box.getWidth());
    EXPECT_LE (box.getScaledImage().getHeight(), box.getHeight());

    // The shorter side still fills the box's shorter side: 100 px wide columns.
    EXPECT_EQ (box.getScaledImage().getWidth(), 100);
}

TEST_F (ImageBoxTest, LoadingDotsGrowEveryThirdOfASecond)
{
    struct Case { juce::int64 ms; const char* dots; };
    // The cases fit steps of 334 ms within each second: 667 is still in the second step, 668
    // begins the third, and 1000 starts over. The last value ends in 334 and is too large for 32
    // bits.
    const Case cases[] = { { 0, ".." }, { 333, ".." }, { 334, "..." }, { 667, "..." }, { 668, "...." },
                           { 999, "...." }, { 1000, ".." }, { 1735689600334, "..." } };

    for (const auto& c : cases)
        EXPECT_EQ (ImageBox::loadingDotsFor (c.ms), c.dots) << c.ms;
}
