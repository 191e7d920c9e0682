#include "params/model/MidiParam.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{
    juce::MidiBuffer controllerBlock (int numEvents)
    {
        juce::MidiBuffer block;

        for (int i = 0; i < numEvents; ++i)
            block.addEvent (juce::MidiMessage::controllerEvent (1 + i % 4, 1 + i % 64, i % 128), (i * 512) / juce::jmax (1, numEvents));

        return block;
    }

    std::vector<std::unique_ptr<MidiParam>> mappedParameters (int count, int mappingsEach)
    {
        std::vector<std::unique_ptr<MidiParam>> parameters;

        for (int p = 0; p < count; ++p)
        {
            auto parameter = std::make_unique<MidiParam> ("P" + juce::String (p), juce::NormalisableRange<float> (0.0f, 1.0f));

            for (int m = 0; m < mappingsEach; ++m)
                parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1 + (p + m) % 4, 1 + (p * mappingsEach + m) % 64, 64));

            parameters.push_back (std::move (parameter));
        }

        return parameters;
    }
}

// One 512-sample block (10.67 ms at 48 kHz) of MIDI handling for a chain of 50 parameters
// with two mappings each; the argument is the number of controller events in the block.
static void BM_ProcessMidiFiftyParameters (benchmark::State& state)
{
    auto parameters = mappedParameters (50, 2);
    const auto in = controllerBlock ((int) state.range (0));
    juce::MidiBuffer out;
    out.ensureSize (4096);

    for (auto _ : state)
        for (auto& parameter : parameters)
            parameter->processMidi (in, out, {}, parameter->getValue());

    state.SetItemsProcessed (state.iterations() * 50);
}
BENCHMARK (BM_ProcessMidiFiftyParameters)->Arg (0)->Arg (16)->Arg (256);

// One parameter with a long map, per block of 16 and 256 controller events.
static void BM_ProcessMidiHundredMappings (benchmark::State& state)
{
    auto parameters = mappedParameters (1, 100);
    const auto in = controllerBlock ((int) state.range (0));
    juce::MidiBuffer out;
    out.ensureSize (4096);

    for (auto _ : state)
        parameters[0]->processMidi (in, out, {}, parameters[0]->getValue());
}
BENCHMARK (BM_ProcessMidiHundredMappings)->Arg (16)->Arg (256);

namespace
{
    /** What the message side does meanwhile: nothing, a learner's map added to, cleared and
        loaded again and again, or a stored map of 10,000 entries loaded once per round.
    */
    enum class MessageSideLoad { none, edits, longMapLoads };

    juce::MidiMessage controllerOn (int channel, int number) { return juce::MidiMessage::controllerEvent (channel, number, 64); }

    /** A stored map for the identifier: count controller entries over every channel and five
        devices (the devices keep them apart, so that none is a duplicate).
    */
    juce::ValueTree storedMapOf (const juce::String& identifier, int count)
    {
        juce::ValueTree root ("settings");
        auto map = root.getOrCreateChildWithName (identifier, nullptr).getOrCreateChildWithName ("midiMap", nullptr);

        for (int i = 0; i < count; ++i)
            map.appendChild (MidiMapping::makeMapEntry (controllerOn (1 + i % 16, (i / 16) % 128), "D" + juce::String (i / 2048)).toValueTree(), nullptr);

        return root;
    }

    void editMaps (std::vector<std::unique_ptr<MidiParam>>& parameters, MessageSideLoad load, const std::atomic<bool>& stop)
    {
        const auto shortMap = storedMapOf (parameters.front()->getIdentifierText(), 200);
        const auto longMap = storedMapOf (parameters.front()->getIdentifierText(), 10000);

        for (int round = 0; ! stop.load(); ++round)
        {
            auto& edited = *parameters[(size_t) round % parameters.size()];

            if (load == MessageSideLoad::longMapLoads)
            {
                parameters.front()->loadMidiMap (longMap);
                parameters.front()->clearMappings();
                parameters.front()->learnFromMessage (controllerOn (1, 20));
                continue;
            }

            edited.learnFromMessage (controllerOn (2, round % 128));
            edited.loadMidiMap (shortMap);
            edited.clearMappings();
            edited.learnFromMessage (controllerOn (1, 20 + (int) ((size_t) round % parameters.size())));
        }
    }
}

// The audio path's longest time in eight learners per block ("longest_us" and "p999_us",
// besides the mean time per block), each mapped to a controller that arrives 16 times in the block, while the
// message side does nothing (0), edits the maps all the time (1) or loads a 10,000-entry map
// over and over (2). A learner that waited for the editing side would show it in the longest.
static void BM_LearnerBlockWhileMapsChange (benchmark::State& state)
{
    constexpr int numParameters = 8, eventsPerParameter = 16;
    std::vector<std::unique_ptr<MidiParam>> parameters;

    for (int p = 0; p < numParameters; ++p)
    {
        parameters.push_back (std::make_unique<MidiParam> ("L" + juce::String (p), juce::NormalisableRange<float> (0.0f, 1.0f)));
        parameters.back()->learnFromMessage (controllerOn (1, 20 + p));
    }

    juce::MidiBuffer in, out;
    out.ensureSize (4096);

    for (int i = 0; i < numParameters * eventsPerParameter; ++i)
        in.addEvent (juce::MidiMessage::controllerEvent (1, 20 + i % numParameters, i % 128), i * 4);

    const auto load = (MessageSideLoad) state.range (0);
    std::atomic<bool> stop { false };
    std::thread messageSide;

    if (load != MessageSideLoad::none)
        messageSide = std::thread ([&] { editMaps (parameters, load, stop); });

    std::vector<double> blockMicroseconds;
    blockMicroseconds.reserve ((size_t) state.max_iterations);

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();

        for (auto& parameter : parameters)
        {
            out.clear();
            parameter->processMidi (in, out, {}, parameter->getValue());
        }

        blockMicroseconds.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
    }

    stop = true;

    if (messageSide.joinable())
        messageSide.join();

    // The longest block, and the one that 999 in 1000 stay under: on a shared machine the
    // longest also holds whatever preempted the thread once.
    std::sort (blockMicroseconds.begin(), blockMicroseconds.end());
    state.counters["longest_us"] = blockMicroseconds.back();
    state.counters["p999_us"] = blockMicroseconds[blockMicroseconds.size() * 999 / 1000];
}
BENCHMARK (BM_LearnerBlockWhileMapsChange)->Arg (0)->Arg (1)->Arg (2)->Iterations (20000)->UseRealTime();
