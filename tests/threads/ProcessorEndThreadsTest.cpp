#include "host/chain/EffectsHost.h"
#include "plugin/frame/TestProcessor.h"
#include "ui/host/PluginWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
    /** Deletes the processor on a thread of its own and returns how long the deletion took. */
    double deleteOnWorker (std::unique_ptr<TestProcessor> processor)
    {
        double seconds = 0.0;

        std::thread worker ([&]
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            processor.reset();
            seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        });

        worker.join();
        return seconds;
    }

    // The message thread is busy (a long paint, a modal loop of the host's) while a worker ends a
    // processor whose window is open.
    TEST (ProcessorEndThreads, AnEndOnAWorkerDoesNotWaitForABusyMessageThreadNorLeavesItsWindow)
    {
        auto processor = std::make_unique<TestProcessor>();
        PluginWindow::showWindowFor (*processor);
        ASSERT_EQ (PluginWindow::getOpenWindows().size(), 1);

        // The test's own thread is the message thread: while it waits here it is busy.
        std::atomic<double> seconds { -1.0 };

        std::thread ender ([&] { seconds = deleteOnWorker (std::move (processor)); });

        std::this_thread::sleep_for (std::chrono::seconds (3));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return seconds.load() >= 0.0; }, 10000));
        ender.join();

        EXPECT_LT (seconds.load(), 0.1);
        EXPECT_TRUE (PluginWindow::getOpenWindows().isEmpty());

        // The window that let go of the processor closes with the next messages, touching nothing.
        pumpMessages (100);
    }

    // A host ending the module: the quit message is posted before a worker ends the processor.
    // The loop takes no message after that, so the check runs in a process of its own.
    TEST (ProcessorEndThreadsDeathTest, AnEndAfterTheQuitMessageLeavesNoWindowOpen)
    {
        GTEST_FLAG_SET (death_test_style, "threadsafe");

        EXPECT_EXIT (
        {
            auto processor = std::make_unique<TestProcessor>();
            PluginWindow::showWindowFor (*processor);
            juce::MessageManager::getInstance()->stopDispatchLoop();

            deleteOnWorker (std::move (processor));
            std::_Exit (PluginWindow::getOpenWindows().isEmpty() ? 0 : 1);
        }, testing::ExitedWithCode (0), "");
    }

    /** A view that checks its processor through a weak reference every millisecond. */
    struct WatchingView  : public juce::Timer
    {
        explicit WatchingView (InternalPlugin& processor) : plugin (&processor)    { startTimer (1); }
        ~WatchingView() override                                                    { stopTimer(); }

        void timerCallback() override
        {
            if (auto* p = plugin.get())
                names += p->getName().length() + p->getParameters().size();
        }

        juce::WeakReference<InternalPlugin> plugin;
        int names = 0;
    };

    TEST (ProcessorEndThreads, AViewCheckingItsWeakReferenceNeverMeetsAHalfEndedProcessor)
    {
        for (int round = 0; round < 40; ++round)
        {
            auto processor = std::make_unique<TestProcessor>();
            WatchingView view (*processor);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return view.names > 0; }));

            std::atomic<bool> ended { false };

            std::thread worker ([&]
            {
                InternalPlugin::end (std::move (processor));
                ended = true;
            });

            EXPECT_TRUE (pumpMessagesUntil ([&] { return ended.load() && view.plugin.get() == nullptr; }));
            worker.join();
            EXPECT_GT (view.names, 0);
        }
    }

    /** A chain effect whose own part (its name) is torn down before the frame's. */
    struct NamedEffect  : public TestProcessor
    {
        const juce::String getName() const override    { return name; }

        juce::String name { "Chain effect" };
    };

    // A chain's node lets go of its internal effect on the load-save thread (a slot's end, a
    // restored chain, an unload) while a view checks the effect every millisecond.
    TEST (ProcessorEndThreads, AViewNeverMeetsAnEffectThatAChainNodeLetsGoOfOnAWorker)
    {
        using LetGo = std::function<void (PluginEffect::Ptr&)>;

        const std::pair<const char*, LetGo> ways[] {
            { "the node ends",     [] (PluginEffect::Ptr& node) { node = nullptr; } },
            { "the node unloads",  [] (PluginEffect::Ptr& node) { node->unloadPlugin(); } }
        };

        EffectsHost chain;

        for (const auto& [way, letGo] : ways)
        {
            SCOPED_TRACE (way);

            for (int round = 0; round < 20; ++round)
            {
                PluginEffect::Ptr node (new PluginEffect (&chain));
                auto effect = std::make_unique<NamedEffect>();
                WatchingView view (*effect);
                node->hostInternalPlugin (std::move (effect));
                ASSERT_TRUE (pumpMessagesUntil ([&] { return view.names > 0; }));

                std::atomic<bool> letGoOf { false };

                std::thread worker ([&, &letGo = letGo]
                {
                    letGo (node);
                    letGoOf = true;
                });

                EXPECT_TRUE (pumpMessagesUntil ([&] { return letGoOf.load() && view.plugin.get() == nullptr; }));
                worker.join();
                EXPECT_GT (view.names, 0);
            }
        }
    }
}
