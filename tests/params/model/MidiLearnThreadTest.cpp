/*
 * Runs processMidi() on one thread while the main thread learns, marks fine, lists and clears
 * mappings on the same parameter. The checks at the end are light, as the overlap itself is the
 * point.
 */
#include "ParameterTestSupport.h"

#include "support/MessagePump.h"
#include "support/StartSignal.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // The message thread edits the map while the audio thread runs the parameter's MIDI; run
    // under ThreadSanitizer to show the sharing is race-free.
    TEST (MidiLearnThreads, MapEditsWhileTheAudioThreadMatches)
    {
        const NoticeCapture capture;
        auto parameter = makeParameter ("Shared", 0.0f, 1.0f);
        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        StartSignal running;

        std::thread audio ([&]
        {
            juce::MidiBuffer in, out;
            in.ensureSize (1024);
            out.ensureSize (1024);

            for (auto i = 0; ! stop.load(); ++i)
            {
                in.clear();
                in.addEvent (juce::MidiMessage::controllerEvent (1, 7, i % 128), 0);
                in.addEvent (juce::MidiMessage::controllerEvent (1, 39, (i * 7) % 128), 1);
                // Velocity runs from 1 to 127 and skips 0, because a note-on with velocity 0
                // counts as a note-off.
                in.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) (i % 127 + 1)), 2);
                out.clear();
                parameter->processMidi (in, out, (i & 1) != 0 ? "Dev A" : "", parameter->getValue());
                juce::ignoreUnused (parameter->isAnyEntryHeld());
                ++blocks;
                running.give();
            }
        });

        // Waits for the audio loop's signal, so the edits overlap with running blocks.
        running.await();

        for (auto round = 0; round < 200; ++round)
        {
            parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 7, 1));
            parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 39, 1));
            parameter->setFine (juce::MidiMessage::controllerEvent (1, 39, 1), (round & 1) != 0);
            juce::ignoreUnused (parameter->getMappings());

            // Lets the audio thread catch one of its own messages, so mappings also arrive through
            // the message loop pumped below.
            if (round % 10 == 0)
                parameter->startLearning();

            pumpMessages (1);

            if (round % 3 == 0)
                parameter->clearMappings();
        }

        // Must come before join(), as the audio loop ends only on this flag.
        stop = true;
        audio.join();
        // Runs what the audio thread left queued while the parameter still exists.
        pumpMessages (10);

        EXPECT_GT (blocks.load(), 0);
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
    }
}
