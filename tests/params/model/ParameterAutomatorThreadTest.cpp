/*
 * Runs automator blocks on a separate thread, once counting allocations and once while the test
 * thread changes settings, host value and tempo. In both tests the automator is created and
 * enabled before the thread starts, and results are read only after the join.
 */
#include "AutomatorTestSupport.h"

#include "support/AllocationCounter.h"

#include <thread>

namespace
{
    using AutomatorThreadTest = AutomatorFixture;

    // Blocks at a steady size, as the audio thread runs them, on a thread of their own: with the
    // host listening and a tempo change on the way, nothing is allocated.
    TEST_F (AutomatorThreadTest, ProcessAllocatesNothingAtASteadyBlockSize)
    {
        TestProcessor processor;
        auto& registered = processor.add (makeParameter ("Registered", 0.0f, 100.0f));
        registered.setTransportSource (&transport);
        HostRecorder host;
        // The recorder's vector gets its space up front, since growing it during the 400 blocks
        // would count as an allocation.
        host.values.reserve (1000);
        registered.addListener (&host);

        auto& registeredAutomator = registered.getOrCreateAutomator();
        registeredAutomator.setBaseValue (0.5f);
        registeredAutomator.setEnabled (true);
        // A first block outside the count lets one-time set-up work happen beforehand.
        registeredAutomator.process (blockSize, &playHead);

        // Starts at 1, so the check for 0 fails unless the thread has really stored its count.
        std::size_t allocations = 1;

        std::thread audio ([&]
        {
            // Created inside the thread, so the allocations needed to start that thread are not
            // included.
            const AllocationCounter counter;

            for (int i = 0; i < 400; ++i)
            {
                if (i == 200)
                    setTempo (90.0);

                registeredAutomator.process (blockSize, &playHead);
            }

            allocations = counter.getCount();
        });

        audio.join();
        EXPECT_EQ (allocations, 0u);
        // Proves that the host was notified at all; without this the zero could come from blocks
        // that did nothing.
        EXPECT_GT (host.values.size(), 0u);
        registered.removeListener (&host);
    }

    // Run under ThreadSanitizer: the editor and the host move every setting while blocks run.
    TEST_F (AutomatorThreadTest, SettingsAndHostWritesMeetRunningBlocks)
    {
        auto& running = automator();
        running.setEnabled (true);
        std::atomic<bool> stop { false };
        std::atomic<int> badValues { 0 };

        std::thread audio ([&]
        {
            while (! stop.load())
            {
                running.process (blockSize, &playHead);
                parameter->setValue (0.6f);

                const auto v = parameter->getUnitValue();

                // Written as a negated range test so that NaN, for which both comparisons are
                // false, is counted too.
                if (! (v >= 0.0f && v <= 1.0f))
                    ++badValues;
            }
        });

        for (int i = 0; i < 1000; ++i)
        {
            running.getRate().setValue ((i & 1) != 0 ? 0.25f : 1.0f);
            // The settings sweep nearly their whole ranges: skew -100..99, phase -180..179 and
            // range 0..100.
            running.getSkew().setValue ((float) (i % 200 - 100));
            running.getPhase().setValue ((float) (i % 360 - 180));
            running.getRange().setValue ((float) (i % 101));
            parameter->setValue ((float) (i % 100) / 100.0f);
            transport.bpm = (i & 2) != 0 ? 120.0 : 140.0;

            // A new tree for each pass keeps the automator as the shared object; a ValueTree is
            // not meant for use from several threads.
            juce::ValueTree tree ("Automator");
            running.writeState (tree);
        }

        stop = true;
        audio.join();
        EXPECT_EQ (badValues.load(), 0);
    }
}
