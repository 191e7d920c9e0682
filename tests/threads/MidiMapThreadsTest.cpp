#include "params/model/MidiParam.h"
#include "support/MessagePump.h"
#include "support/ThreadCallCounter.h"

#include <gtest/gtest.h>

#include <iostream>
#include <thread>
#include <time.h>

namespace
{
    /** The calling thread's processor time: what an edit costs, whether or not the machine
        lets the thread run meanwhile. A wait that spins for readers costs it too.
    */
    double threadMilliseconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
    }

    std::unique_ptr<MidiParam> makeMappedParameter (const juce::String& name, int numMappings)
    {
        auto parameter = std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f));

        for (int i = 0; i < numMappings; ++i)
            parameter->addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1 + i / 128, i % 128, 64)));

        return parameter;
    }

    // A preset loading a MIDI map on the load-save thread while the user learns and clears.
    TEST (MidiMapThreads, MapsLoadOnAWorkerWhileTheMessageThreadAddsAndClears)
    {
        auto parameter = makeMappedParameter ("Cutoff", 4);
        const auto tree = parameter->getMapTree();
        std::atomic<bool> stop { false };

        std::thread loader ([&]
        {
            for (int i = 0; i < 3000 && ! stop.load(); ++i)
                parameter->loadMidiMap (tree);
        });

        for (int i = 0; i < 3000; ++i)
        {
            if (i % 10 == 9)
                parameter->clearMappings();
            else
                parameter->addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (2, i % 128, 1)));
        }

        stop = true;
        loader.join();
        pumpMessages (20);

        EXPECT_EQ (parameter->getNumMappings(), parameter->getMappings().size());
    }

    // Two audio threads walking a large map (two processors reading one shared parameter) while
    // the message thread edits it: no edit may wait for them.
    TEST (MidiMapThreads, EditsNeverWaitForReadersOfTheMap)
    {
        // A sanitizer slows every step of an edit; the bound is for the waiting.
        constexpr double longestEditMs = QUORLANE_SANITIZER_BUILD ? 25.0 : 1.0;

        auto parameter = makeMappedParameter ("Rate", 500);
        const auto unmapped = juce::MidiMessage::noteOn (16, 1, (juce::uint8) 100);
        std::atomic<bool> stop { false };

        const auto read = [&]
        {
            while (! stop.load())
                parameter->matchesMessage (unmapped, {}, true, true);
        };

        std::thread firstReader (read), secondReader (read);
        double longest = 0.0;

        for (int i = 0; i < 200; ++i)
        {
            const auto start = threadMilliseconds();
            parameter->setFine (juce::MidiMessage::controllerEvent (1, i % 128, 0), (i & 1) != 0);
            longest = juce::jmax (longest, threadMilliseconds() - start);
        }

        stop = true;
        firstReader.join();
        secondReader.join();
        pumpMessages (20);

        std::cout << "[ edits ] longest edit " << longest << " ms of processor time" << std::endl;
        EXPECT_LT (longest, longestEditMs);
    }
}
