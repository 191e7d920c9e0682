#include "params/model/MidiLearner.h"
#include "support/AllocationCounter.h"
#include "support/BlockingCallCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace
{
    /** A learner that records, on the audio thread, how many messages reached it in the block
        and the value of the last one.
    */
    class RecordingLearner  : public MidiLearner
    {
    public:
        explicit RecordingLearner (const juce::String& name)   { identifier = name; }

        void handleMidiValue (float value, double) override
        {
            ++received;
            lastValue = value;
        }

        int received = 0;
        float lastValue = -1.0f;
    };

    constexpr int numLearners = 6;
    constexpr int messageSideRounds = 10000;

    // Learners below this index only ever gain mappings while they are played; the others are
    // cleared, added to and loaded again all the time.
    constexpr int numAlwaysMapped = 3;

    int controllerOf (int learner) noexcept             { return 20 + learner; }

    // Controllers mapped alongside, which the audio thread never sends.
    int spareControllerOf (int learner, int round)      { return 80 + (learner * 5 + round) % 40; }

    juce::MidiMessage controller (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); }

    int valueFor (int learner, int block) noexcept      { return (block + 17 * learner) % 128; }

    /** A stored map of the learner's own controller and a few spare ones. */
    juce::ValueTree storedMap (const juce::String& identifier, int learner, int round)
    {
        juce::ValueTree root ("settings");
        auto map = root.getOrCreateChildWithName (identifier, nullptr).getOrCreateChildWithName ("midiMap", nullptr);

        for (const auto number : { controllerOf (learner), spareControllerOf (learner, round), spareControllerOf (learner, round + 1) })
            map.appendChild (MidiMapping::makeMapEntry (controller (number, 64)).toValueTree(), nullptr);

        return root;
    }

    /** What the audio thread saw that it should not have. */
    struct AudioFindings
    {
        std::atomic<int> blocks { 0 };
        int lostMessages = 0, misdirectedMessages = 0;
        std::size_t allocations = 0, blockingCalls = 0;
    };
}

// The message side adds, clears and loads the maps of six learners 10,000 times while the audio
// thread plays each learner's controller in every block: every message reaches its learner
// with its value whenever that learner is mapped, none reaches another, and the audio thread
// neither allocates nor waits. Runs under ThreadSanitizer too.
TEST (MidiMapPublishing, EditsOnTheMessageSideNeverMisdirectOrStallTheAudioThread)
{
    std::array<std::unique_ptr<RecordingLearner>, numLearners> learners;

    for (int k = 0; k < numLearners; ++k)
    {
        learners[(size_t) k] = std::make_unique<RecordingLearner> ("P" + juce::String (k));
        learners[(size_t) k]->learnFromMessage (controller (controllerOf (k), 64));
    }

    std::atomic<bool> stop { false };
    AudioFindings findings;

    std::thread audio ([&]
    {
        juce::MidiBuffer in, out;
        in.ensureSize (1024);
        out.ensureSize (1024);

        const AllocationCounter allocations;
        const BlockingCallCounter blockingCalls;

        for (int block = 0; ! stop.load(); ++block)
        {
            in.clear();

            for (int k = 0; k < numLearners; ++k)
                in.addEvent (controller (controllerOf (k), valueFor (k, block)), k);

            for (int k = 0; k < numLearners; ++k)
            {
                auto& learner = *learners[(size_t) k];
                learner.received = 0;
                out.clear();
                learner.processMidi (in, out, {}, 0.0f);

                const auto expected = MidiMapping::normalisedValue (controller (controllerOf (k), valueFor (k, block)));

                if (learner.received > 1 || (learner.received == 1 && learner.lastValue != expected))
                    ++findings.misdirectedMessages;

                if (k < numAlwaysMapped && learner.received == 0)
                    ++findings.lostMessages;
            }

            findings.blocks = block + 1;
        }

        findings.allocations = allocations.getCount();
        findings.blockingCalls = blockingCalls.getCount();
    });

    // The edits begin once the audio thread plays.
    while (findings.blocks.load() == 0)
        std::this_thread::yield();

    for (int round = 0; round < messageSideRounds; ++round)
    {
        const auto k = round % numLearners;
        auto& learner = *learners[(size_t) k];

        if (k < numAlwaysMapped)
        {
            // The stored map repeats the learner's own controller, which the load skips.
            learner.loadMidiMap (storedMap (learner.getIdentifierText(), k, round));
            continue;
        }

        switch ((round / numLearners) % 3)
        {
            case 0:     learner.clearMappings(); break;
            case 1:     learner.addMapping (MidiMapping::makeMapEntry (controller (controllerOf (k), 64))); break;
            default:    learner.loadMidiMap (storedMap (learner.getIdentifierText(), k, round)); break;
        }
    }

    stop = true;
    audio.join();

    EXPECT_GT (findings.blocks.load(), 1);
    EXPECT_EQ (findings.misdirectedMessages, 0);
    EXPECT_EQ (findings.lostMessages, 0);
    EXPECT_EQ (findings.allocations, 0u);
    EXPECT_EQ (findings.blockingCalls, 0u);

    for (int k = 0; k < numAlwaysMapped; ++k)
        EXPECT_EQ (learners[(size_t) k]->getNumMappings(), 41) << "the learner's own controller and every spare one, once";
}
