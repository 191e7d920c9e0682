#include "AudioPlayerFixture.h"

#include "service/CancellableTransfer.h"
#include "service/net/LoopbackServer.h"
#include "support/ConnectionPhases.h"
#include "support/MessageLoopWatchdog.h"
#include "support/MessagePump.h"
#include "support/ThreadCallCounter.h"

#include <iostream>
#include <memory>

namespace
{
    // A sanitizer's build runs everything several times slower.
    constexpr double sanitizerSlowdown = QUORLANE_SANITIZER_BUILD ? 5.0 : 1.0;

    // The message thread may be held this long when a read under way is given up.
    constexpr double returnWithinMs = 50.0 * sanitizerSlowdown;

    // A given-up read's thread must be gone within this.
    constexpr double threadGoneWithinMs = 100.0 * sanitizerSlowdown;

    // The framework's shut-down waits this long at most for the connections to end.
    constexpr double shutdownWithinMs = CancellableTransfer::shutdownWaitMs * sanitizerSlowdown;

    // The longest the message loop may go without a callback while reads are given up.
    constexpr double longestGapMs = 500.0;

    double now()    { return juce::Time::getMillisecondCounterHiRes(); }

    juce::StringArray readThreads()     { return threadIdsNamed ({ WebSourceRead::threadName }); }

    using Phase = ConnectionPhase;

    /** How the player gives a read under way up. */
    enum class Ending { stopped, newerLink, playerDeleted };

    const char* nameOf (Ending ending)
    {
        switch (ending)
        {
            case Ending::stopped:       return "stopped";
            case Ending::newerLink:     return "a newer link";
            case Ending::playerDeleted: return "player deleted";
        }

        return "";
    }

    /** Counts the player's change messages: each answer a read gives brings one. */
    class ChangeCount  : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override     { ++count; }

        int count = 0;
    };

    /** Players reading links from servers that stop answering. */
    class AudioPlayerSilentSourcesTest  : public AudioPlayerTest
    {
    protected:
        void TearDown() override
        {
            server.releaseHeldAnswers();
            AudioPlayerTest::TearDown();
        }

        /** A prepared player that tells `changes` of its answers. */
        std::unique_ptr<AudioPlayer> makePlayer()
        {
            auto made = std::make_unique<AudioPlayer>();
            made->prepareToPlay (blockSize, outputRate);
            made->addChangeListener (&changes);
            return made;
        }

        /** The link for the phase; with the silent server made for it. */
        juce::URL linkFor (const Phase& phase)
        {
            if (! phase.halfSentBody)
            {
                silent = std::make_unique<SilentServer> (phase.kind);
                return juce::URL (silent->getAddress (phase.scheme) + "clips/held.wav");
            }

            // Less than the budget, so the read waits for the rest.
            LoopbackServer::Answer answer;
            answer.body = juce::String::repeatedString ("0123456789", 20000);
            answer.contentType = "audio/wav";
            answer.behaviour = LoopbackServer::Behaviour::halfThenHold;
            server.setAnswer ("/clips/half.wav", answer);
            ++halfSentLinks;
            return juce::URL (server.getBaseAddress() + "clips/half.wav");
        }

        /** Waits until the read is where the phase says. */
        bool reached (const Phase& phase)
        {
            if (phase.halfSentBody)
            {
                const auto requested = server.waitForRequests ("/clips/half.wav", halfSentLinks);
                juce::Thread::sleep (200);
                return requested;
            }

            if (phase.kind == SilentServer::Kind::neverAccepts)
            {
                juce::Thread::sleep (300);
                return true;
            }

            return silent->waitForConnections (1) && silent->waitForBytes();
        }

        /** A short clip served at once. */
        juce::URL servedClip()
        {
            LoopbackServer::Answer answer;
            answer.contentType = "audio/wav";
            writeAudio (constantBlock (0.5f, 2, 4 * blockSize), outputRate).loadFileAsData (answer.data);
            server.setAnswer ("/clips/short.wav", answer);
            return juce::URL (server.getBaseAddress() + "clips/short.wav");
        }

        /** Milliseconds from `since` until none of these read threads is left, or -1 when one
            stays a second. A newer link's read, started meanwhile, is not among them.
        */
        static double threadsGoneAfter (double since, const juce::StringArray& threads)
        {
            for (int waited = 0; waited < 1000 && anyThreadLeft (threads); ++waited)
                juce::Thread::sleep (1);

            return anyThreadLeft (threads) ? -1.0 : now() - since;
        }

        LoopbackServer server;
        std::unique_ptr<SilentServer> silent;
        size_t halfSentLinks = 0;
        ChangeCount changes;
    };
}

// However the player gives up a read that hangs, the message thread goes on at once, the read's
// thread is gone at once, and the given-up read's answer never comes.
TEST_F (AudioPlayerSilentSourcesTest, AReadGivenUpEndsAtOnceInEveryPhaseAndGivesNoAnswer)
{
    const auto newer = servedClip();

    for (const auto& phase : connectionPhases)
    {
        for (const auto ending : { Ending::stopped, Ending::newerLink, Ending::playerDeleted })
        {
            SCOPED_TRACE (juce::String (phase.name) + ", " + nameOf (ending));
            auto reader = makePlayer();
            changes.count = 0;
            const auto link = linkFor (phase);

            reader->playFromUrl (link);
            ASSERT_TRUE (reached (phase));
            ASSERT_TRUE (reader->isReadingLink());

            const MessageLoopWatchdog watchdog;
            pumpMessages (20);
            const auto givenUp = readThreads();
            ASSERT_EQ (givenUp.size(), 1);
            const auto endedAt = now();

            if (ending == Ending::stopped)
                reader->stop();
            else if (ending == Ending::newerLink)
                reader->playFromUrl (newer);
            else
                reader.reset();

            const auto returned = now() - endedAt;
            const auto gone = threadsGoneAfter (endedAt, givenUp);
            std::cout << phase.name << ", " << nameOf (ending) << ": returned in " << returned << " ms, thread gone in " << gone << " ms\n";
            EXPECT_LT (returned, returnWithinMs);
            EXPECT_GE (gone, 0.0);
            EXPECT_LT (gone, threadGoneWithinMs);

            pumpMessages (100);
            EXPECT_LT (watchdog.getLongestGapMs(), longestGapMs);

            if (ending == Ending::newerLink)
            {
                // Only the newer link's answer arrives, and it plays.
                ASSERT_TRUE (pumpMessagesUntil ([&] { return ! reader->isReadingLink(); }));
                EXPECT_EQ (changes.count, 1);
                EXPECT_EQ (reader->currentPreviewSource(), newer.toString (true));
                EXPECT_TRUE (reader->isPreviewing());
            }
            else
            {
                EXPECT_EQ (changes.count, 0);
            }

            if (reader != nullptr)
                EXPECT_NE (reader->currentPreviewSource(), link.toString (true));
        }
    }
}

// The framework's shut-down (a host letting go of the plug-in's last instance) ends a read under
// way within its bound: the shut-down returns and the read's thread is gone within it, and no
// answer comes.
TEST_F (AudioPlayerSilentSourcesTest, TheFrameworkShutdownEndsAReadUnderWay)
{
    for (const auto kind : { SilentServer::Kind::acceptsAndNeverAnswers, SilentServer::Kind::neverAccepts })
    {
        SCOPED_TRACE (kind == SilentServer::Kind::neverAccepts ? "never accepts" : "never answers");
        CancellableTransfer::watchFrameworkShutdown();
        auto reader = makePlayer();
        changes.count = 0;
        const Phase phase { "", kind, "http", false };

        reader->playFromUrl (linkFor (phase));
        ASSERT_TRUE (reached (phase));
        const auto underWay = readThreads();
        ASSERT_EQ (underWay.size(), 1);

        const auto shutdownAt = now();
        juce::DeletedAtShutdown::deleteAll();
        const auto took = now() - shutdownAt;
        const auto gone = threadsGoneAfter (shutdownAt, underWay);
        std::cout << "framework shut-down with a read under way: " << took << " ms, thread gone in " << gone << " ms\n";

        EXPECT_LT (took, shutdownWithinMs);
        EXPECT_GE (gone, 0.0);
        EXPECT_LT (gone, shutdownWithinMs);

        // The read's end waits for no thread, and nothing comes after.
        const auto endedAt = now();
        reader.reset();
        EXPECT_LT (now() - endedAt, returnWithinMs);
        pumpMessages (100);
        EXPECT_EQ (changes.count, 0);
    }

    // Later tests' reads are accepted again.
    CancellableTransfer::watchFrameworkShutdown();
}
