#include "ServiceTestFixture.h"

#include "service/CancellableTransfer.h"
#include "service/MediaDownloadTask.h"
#include "service/ServiceConnection.h"
#include "support/ConnectionPhases.h"
#include "support/ProgramSources.h"
#include "support/SilentServer.h"
#include "support/ThreadCallCounter.h"

#include <functional>
#include <iostream>
#include <memory>

namespace
{
    using Outcome = CancellableTransfer::Outcome;

    // A sanitizer's build runs everything several times slower; a connection left to its
    // time-out would still take seconds.
    constexpr double sanitizerSlowdown = QUORLANE_SANITIZER_BUILD ? 5.0 : 1.0;

    // A cancelled connection's thread must have left the network code within this.
    constexpr double leaveWithinMs = 100.0 * sanitizerSlowdown;

    // A destructor on the message thread may take this long with its transfers under way.
    constexpr double destructorWithinMs = 50.0 * sanitizerSlowdown;

    double now()    { return juce::Time::getMillisecondCounterHiRes(); }

    /** Runs one function on a framework thread of its own and notes when it returned. */
    class WorkThread  : public juce::Thread
    {
    public:
        explicit WorkThread (std::function<void()> workToDo) : juce::Thread ("Transfer test"), work (std::move (workToDo))
        {
            startThread();
        }

        ~WorkThread() override      { stopThread (-1); }

        /** Milliseconds from `since` until the work returned, or -1 when it has not within the wait. */
        double returnedAfter (double since, int waitMs = 3000)
        {
            return done.wait (waitMs) ? returnedAt - since : -1.0;
        }

    private:
        void run() override
        {
            work();
            returnedAt = now();
            done.signal();
        }

        std::function<void()> work;
        juce::WaitableEvent done;
        std::atomic<double> returnedAt { 0.0 };
    };

    /** A large body, of which the loopback server sends the first half and then holds the rest. */
    LoopbackServer::Answer halfSentBody()
    {
        LoopbackServer::Answer answer;
        answer.body = juce::String::repeatedString ("0123456789", 20000);
        answer.contentType = "application/octet-stream";
        answer.behaviour = LoopbackServer::Behaviour::halfThenHold;
        return answer;
    }

    using Phase = ConnectionPhase;

    class CancelTest  : public ServiceTest
    {
    protected:
        /** The address for the phase; with the silent server made for it. */
        juce::URL addressFor (const Phase& phase)
        {
            if (phase.halfSentBody)
            {
                server.setAnswer ("/half", halfSentBody());
                return at ("half");
            }

            silent = std::make_unique<SilentServer> (phase.kind);
            return juce::URL (silent->getAddress (phase.scheme) + "held");
        }

        /** Waits until the connection is where the phase says. */
        bool reached (const Phase& phase, const std::atomic<size_t>& bodyBytes)
        {
            if (phase.halfSentBody)
                return waitUntil ([&] { return bodyBytes > 0; });

            if (phase.kind == SilentServer::Kind::neverAccepts)
            {
                juce::Thread::sleep (300);
                return true;
            }

            // The request, or in a handshake the client's greeting, has been sent: the
            // connection now waits for the server.
            return silent->waitForConnections (1) && silent->waitForBytes();
        }

        /** True when the other side of the connection saw it closed within the bound. */
        bool connectionClosedAtOnce (const Phase& phase) const
        {
            return silent == nullptr || phase.kind == SilentServer::Kind::neverAccepts
                   || silent->waitUntilAllClosed ((int) leaveWithinMs);
        }

        static bool waitUntil (const std::function<bool()>& condition)
        {
            for (int waited = 0; waited < 5000 && ! condition(); waited += 2)
                juce::Thread::sleep (2);

            return condition();
        }

        std::unique_ptr<SilentServer> silent;
    };
}

// A cancel and a stop request to the thread each end a transfer at once in every phase it can
// hang in, and the transfer reports itself cancelled.
TEST_F (CancelTest, ATransferEndsAtOnceInEveryPhase)
{
    for (const auto& phase : connectionPhases)
    {
        for (const bool byStopRequest : { false, true })
        {
            SCOPED_TRACE (juce::String (phase.name) + (byStopRequest ? ", thread told to stop" : ", cancelled"));
            const auto address = addressFor (phase);
            CancellableTransfer transfer;
            std::atomic<Outcome> outcome { Outcome::complete };
            std::atomic<size_t> bodyBytes { 0 };

            WorkThread thread ([&]
            {
                outcome = transfer.perform ({ address, false, {}, {}, 20000 }, [&] (const auto&, const char*, size_t size)
                {
                    bodyBytes += size;
                    return true;
                }).outcome;
            });

            ASSERT_TRUE (reached (phase, bodyBytes));
            const auto stoppedAt = now();

            if (byStopRequest)
                thread.signalThreadShouldExit();
            else
                transfer.cancel();

            const auto took = thread.returnedAfter (stoppedAt);
            std::cout << phase.name << (byStopRequest ? ", thread told to stop: " : ", cancelled: ") << took << " ms\n";
            EXPECT_GE (took, 0.0);
            EXPECT_LT (took, leaveWithinMs);
            EXPECT_EQ (outcome.load(), Outcome::cancelled);
            EXPECT_TRUE (connectionClosedAtOnce (phase));
        }
    }
}

TEST_F (CancelTest, ACancelBeforeTheStartRefusesTheTransfer)
{
    silent = std::make_unique<SilentServer>();
    CancellableTransfer transfer;
    transfer.cancel();

    const auto result = transfer.perform ({ juce::URL (silent->getAddress() + "x"), true, {}, {}, 20000 },
                                          [] (const auto&, const char*, size_t) { return true; });

    EXPECT_EQ (result.outcome, Outcome::cancelled);
    juce::Thread::sleep (50);
    EXPECT_EQ (silent->getConnectionsTaken(), 0);
}

// A service request whose thread is told to stop gives no answer, and its connection is closed
// at once rather than left to the service's time-out.
TEST_F (CancelTest, AStoppedRequestGivesNoAnswerAndClosesItsConnection)
{
    for (const auto* scheme : { "http", "https" })
    {
        SCOPED_TRACE (scheme);
        silent = std::make_unique<SilentServer>();
        std::atomic<bool> answered { false };

        WorkThread thread ([&]
        {
            answered = ServiceConnection::post (juce::URL (silent->getAddress (scheme) + "x").withParameter ("a", "1"), 20000)
                           .has_value();
        });

        ASSERT_TRUE (silent->waitForConnections (1) && silent->waitForBytes());
        const auto stoppedAt = now();
        thread.signalThreadShouldExit();

        const auto took = thread.returnedAfter (stoppedAt);
        EXPECT_GE (took, 0.0);
        EXPECT_LT (took, leaveWithinMs);
        EXPECT_FALSE (answered.load());
        EXPECT_TRUE (silent->waitUntilAllClosed ((int) leaveWithinMs));
    }
}

// Ending a download under way returns at once, whether the server is silent or stopped halfway
// through the body, and leaves neither the target nor its partial temporary file.
TEST_F (CancelTest, EndingADownloadUnderWayReturnsAtOnceAndRemovesItsPartialFile)
{
    struct NoListener  : public juce::URL::DownloadTaskListener
    {
        void finished (juce::URL::DownloadTask*, bool) override     { ++calls; }
        std::atomic<int> calls { 0 };
    };

    for (const auto& phase : { connectionPhases[2], connectionPhases[3] })
    {
        SCOPED_TRACE (phase.name);
        const auto target = appData.getRoot().getChildFile ("media").getChildFile ("clip.wav");
        ASSERT_TRUE (target.getParentDirectory().createDirectory());
        const auto partial = MediaDownloadTask::temporaryFileFor (target);

        NoListener listener;
        auto task = std::make_unique<MediaDownloadTask> (addressFor (phase), target, listener);
        task->start();

        if (phase.halfSentBody)
            ASSERT_TRUE (waitUntil ([&] { return partial.getSize() > 0; }));
        else
            ASSERT_TRUE (silent->waitForConnections (1));

        const auto startedAt = now();
        task.reset();
        EXPECT_LT (now() - startedAt, destructorWithinMs);

        EXPECT_FALSE (partial.exists());
        EXPECT_FALSE (target.exists());
        EXPECT_EQ (listener.calls.load(), 0);
        EXPECT_TRUE (connectionClosedAtOnce (phase));
    }
}

// A client's end returns at once with a queued request and a download under way, and announces
// nothing of either.
TEST_F (CancelTest, AClientsEndReturnsAtOnceWithItsRequestsUnderWay)
{
    LoopbackServer::Answer held;
    held.behaviour = LoopbackServer::Behaviour::hold;
    held.body = "{\"late\": 1}";
    server.setAnswer ("/held/", held);
    server.setAnswer ("/media/half.wav", halfSentBody());

    auto client = std::make_unique<API_Adaptor>();
    ChangeCounter changes;
    client->addChangeListener (&changes);
    client->queueRequest (at ("held/"), QueuedRequest::ordinary);
    client->downloadMedia (at ("media/half.wav"));
    ASSERT_TRUE (server.waitForRequests ("/held/", 1));
    ASSERT_TRUE (server.waitForRequests ("/media/half.wav", 1));
    const auto target = API_Adaptor::localFileForUrl (at ("media/half.wav"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return MediaDownloadTask::temporaryFileFor (target).getSize() > 0; }));

    const auto startedAt = now();
    client.reset();
    EXPECT_LT (now() - startedAt, destructorWithinMs);

    server.releaseHeldAnswers();
    pumpMessages (300);
    EXPECT_EQ (changes.count.load(), 0);
    EXPECT_FALSE (target.exists());
    EXPECT_FALSE (MediaDownloadTask::temporaryFileFor (target).exists());
}

TEST (CancellableTransfer, NoOtherSourceOpensAWebConnectionItself)
{
    // Every way into the framework's web connections (its streams, a link's own readers and
    // downloads, its sockets), the system's on Windows, and libcurl: any of them would wait for
    // the network in a way no cancel and no shut-down can end. (The framework's download task
    // is only an interface here: a download given its options is what opens a connection.)
    const juce::StringArray connectionCalls { "WebInputStream", "InputStreamOptions", "createInputStream (false", "createInputStream (true",
                                              "readEntireTextStream", "readEntireBinaryStream", "readEntireXmlStream",
                                              "DownloadTaskOptions", "StreamingSocket",
                                              "WinHttpOpen", "InternetOpen", "URLDownloadToFile", "curl_", "curl/curl.h" };

    const juce::File root (QUORLANE_SOURCE_ROOT);
    const auto sources = programSources (root, "service/CancellableTransfer");
    EXPECT_GT (sources.size(), 100);

    const auto offenders = sourcesHolding (root, sources, connectionCalls);
    EXPECT_TRUE (offenders.isEmpty()) << offenders.joinIntoString ("\n");
}
