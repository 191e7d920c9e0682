#include "params/model/MidiParam.h"

#include <benchmark/benchmark.h>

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
