#include "AudioPlayerFixture.h"

#include "service/net/LoopbackServer.h"
#include "support/MessagePump.h"

#include <algorithm>

namespace
{
    /** Audio files served by a loopback server. */
    class AudioPlayerWebSourcesTest  : public AudioPlayerTest
    {
    protected:
        /** Serves the file's bytes at the path; returns the link to them. */
        juce::URL serve (const juce::String& path, const juce::File& file, int status = 200)
        {
            LoopbackServer::Answer answer;
            answer.status = status;
            answer.contentType = "audio/wav";
            file.loadFileAsData (answer.data);
            server.setAnswer (path, answer);
            return link (path);
        }

        juce::URL link (const juce::String& path) const   { return juce::URL (server.getBaseAddress() + path.substring (1)); }

        /** Gives the player the link and runs the message loop until the player has read it. */
        void playLink (const juce::URL& address)
        {
            player.playFromUrl (address);
            EXPECT_TRUE (pumpMessagesUntil ([this] { return ! player.isReadingLink(); }));
        }

        /** Where the samples of a WAV file start: after the "data" tag and its size. */
        static int dataOffsetOf (const juce::File& file)
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            const auto* begin = static_cast<const char*> (bytes.getData());
            const auto* end = begin + bytes.getSize();
            const char tag[] = "data";
            const auto* found = std::search (begin, end, tag, tag + 4);
            return found == end ? -1 : (int) (found - begin) + 8;
        }

        LoopbackServer server;
    };
}

TEST_F (AudioPlayerWebSourcesTest, AShortClipPlaysWhole)
{
    const auto file = writeAudio (makeAudio (2, (int) outputRate / 2, [] (int c, int i) { return (c == 0 ? 0.001f : -0.001f) * (float) (i % 400); }),
                                  outputRate, ".wav", 16);
    const auto address = serve ("/clips/short_p.wav", file);

    playLink (address.withParameter ("id", "7"));
    ASSERT_TRUE (player.isPreviewing());
    EXPECT_EQ (player.currentPreviewSource(), address.withParameter ("id", "7").toString (true));
    EXPECT_TRUE (sameSamples (player.getPreviewBuffer(), readBack (file)));

    const auto& requests = server.requestsFor ("/clips/short_p.wav");
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests.front().method, "GET");
}

TEST_F (AudioPlayerWebSourcesTest, ALongClipIsReadOnlyAsFarAsTheDownloadBudget)
{
    // At 4 kHz the budget is 120000 bytes (less than the test server sends at once). The clip's
    // eight float channels at 8 kHz take 32 bytes a frame, so the budget ends long before the
    // 12000 frames the preview could hold; halved to the output rate, what was read shows.
    constexpr double rate = 4000.0;
    constexpr double fileRate = 8000.0;
    constexpr int bytesPerFrame = 8 * 4;
    player.prepareToPlay (blockSize, rate);
    ASSERT_EQ (player.getDownloadBytes(), 120000);

    const auto file = writeAudio (constantBlock (0.5f, 8, 5 * (int) fileRate), fileRate, ".wav", 32);
    const auto offset = dataOffsetOf (file);
    ASSERT_GT (offset, 0);

    playLink (serve ("/clips/long.wav", file));
    ASSERT_TRUE (player.isPreviewing());

    const auto& preview = player.getPreviewBuffer();
    ASSERT_EQ (preview.getNumChannels(), 2);
    ASSERT_EQ (preview.getNumSamples(), player.getMaxPreviewSamples() / 2);

    const auto* left = preview.getReadPointer (0);
    auto heard = preview.getNumSamples();

    while (heard > 0 && left[heard - 1] == 0.0f)
        --heard;

    // The interpolator spreads the edge over a few samples.
    constexpr int edgeSamples = 4;
    const auto withinBudget = (player.getDownloadBytes() - offset) / bytesPerFrame / 2;
    EXPECT_NEAR (heard, withinBudget, edgeSamples);
    EXPECT_NEAR (preview.getSample (0, withinBudget / 2), 0.5f, 1.0e-4f);
}

TEST_F (AudioPlayerWebSourcesTest, LinksOtherThanSecureOrLoopbackLeaveThePlayerAsItWas)
{
    const auto local = writeAudio (constantBlock (0.5f, 2, 4 * blockSize), outputRate);
    const auto servedAddress = serve ("/clips/short.wav", local).toString (false);

    const juce::StringArray refused {
        "http://192.0.2.1/clips/short.wav",
        juce::URL (local).toString (false),
        servedAddress.replace ("http://", "ftp://"),
        "https://",
        "clips/short.wav"
    };

    for (const auto& address : refused)
    {
        SCOPED_TRACE (address);
        player.setSource (local.getFullPathName());

        playLink (juce::URL (address));
        EXPECT_TRUE (player.isPreviewing());
        EXPECT_EQ (player.currentPreviewSource(), local.getFullPathName());
    }

    EXPECT_TRUE (server.allRequests().empty());
}

TEST_F (AudioPlayerWebSourcesTest, AnswersThatAreNoAudioLeaveThePlayerSilent)
{
    const auto clip = writeAudio (constantBlock (0.5f, 2, 4 * blockSize), outputRate);

    LoopbackServer::Answer json;
    json.body = "{ \"error\": \"no such clip\" }";
    LoopbackServer::Answer dropped;
    dropped.behaviour = LoopbackServer::Behaviour::drop;

    server.setAnswer ("/json", json);
    server.setAnswer ("/dropped", dropped);
    serve ("/missing", clip, 404);

    for (const auto* path : { "/json", "/dropped", "/missing", "/unset" })
    {
        SCOPED_TRACE (path);

        // The file plays again after the failed link took the player over.
        player.setSource (clip.getFullPathName());
        ASSERT_TRUE (player.isPreviewing());

        playLink (link (path));
        EXPECT_FALSE (player.isPreviewing());
        EXPECT_EQ (playBlock().getMagnitude (0, blockSize), 0.0f);
    }
}

TEST_F (AudioPlayerWebSourcesTest, LinksWaitForTheFirstPreparation)
{
    AudioPlayer unprepared;
    unprepared.playFromUrl (serve ("/clips/short.wav", writeAudio (constantBlock (0.5f, 2, blockSize), outputRate)));

    EXPECT_FALSE (unprepared.isPreviewing());
    EXPECT_TRUE (server.allRequests().empty());
}
