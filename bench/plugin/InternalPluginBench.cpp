#include "plugin/frame/AudioNode.h"
#include "plugin/frame/InternalPlugin.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;
    constexpr int rampingParameters = 20;

    // The modulation ramps are re-aimed this often, so that the parameters keep moving.
    constexpr int blocksPerRetarget = 32;

    class PassThrough  : public InternalPlugin
    {
    public:
        PassThrough()
            : InternalPlugin (BusesProperties().withInput ("In", juce::AudioChannelSet::stereo(), true)
                                               .withOutput ("Out", juce::AudioChannelSet::stereo(), true))
        {
            for (int i = 0; i < rampingParameters; ++i)
                addParameter (std::make_unique<MidiParam> ("P" + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f)));
        }

        void prepareInternal (double, int) override {}
        void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        juce::Component* createPanel() override         { return nullptr; }

        void retargetParameters (int round)
        {
            for (auto* parameter : parameters)
                parameter->setModulation (round % 2 == 0 ? 0.2 : 0.8);
        }
    };

    struct NoTransport  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override   { return PositionInfo(); }
    };

    /** Controllers spread over the block, led by a long system-exclusive message and a program
        change that steps the presets.
    */
    void fillMidi (juce::MidiBuffer& midi, int numEvents, int program)
    {
        if (numEvents == 0)
            return;

        const juce::uint8 sysex[24] = { 0xf0, 0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0xf7 };
        midi.addEvent (sysex, (int) sizeof (sysex), 0);
        midi.addEvent (juce::MidiMessage::programChange (1, program), 0);

        for (int i = 2; i < numEvents; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20 + i % 16, i % 128), (i * benchBlock) / numEvents);
    }
}

// The whole frame of a pass-through processor: meters, MIDI, 20 modulated parameters and, for
// the root, transport, clipper, wet/dry and the output node.
static void BM_InternalPluginProcessBlock (benchmark::State& state)
{
    const auto isRoot = state.range (0) != 0;
    const auto numEvents = (int) state.range (1);

    PassThrough plugin;
    NoTransport playHead;
    plugin.setPlayHead (&playHead);
    plugin.presetInfo.setProperty ("name", "Bench", nullptr);

    if (isRoot)
        plugin.setRootProcessor();

    plugin.prepareToPlay (benchRate, benchBlock);
    plugin.retargetParameters (0);

    juce::AudioBuffer<float> input (2, benchBlock), block (2, benchBlock);
    juce::Random noise (1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < benchBlock; ++i)
            input.setSample (channel, i, noise.nextFloat() - 0.5f);

    juce::MidiBuffer midi, events[2];
    fillMidi (events[0], numEvents, 10);
    fillMidi (events[1], numEvents, 11);
    midi.ensureSize (4096);
    int round = 0;

    const AllocationCounter allocations;

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        midi.clear();
        midi.data.addArray (events[round % 2].data.begin(), events[round % 2].data.size());
        plugin.processBlock (block, midi);

        if (++round % blocksPerRetarget == 0)
            plugin.retargetParameters (round / blocksPerRetarget);

        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // The first block and the parameter re-aiming (message-thread work) may allocate; the frame
    // itself must not, so this stays at (almost) 0 per block.
    state.counters["allocsPerBlock"] = benchmark::Counter ((double) allocations.getCount() / (double) state.iterations());
    state.SetItemsProcessed (state.iterations() * benchBlock);
}
BENCHMARK (BM_InternalPluginProcessBlock)
    ->ArgNames ({ "root", "midi" })
    ->Args ({ 0, 0 })->Args ({ 0, 64 })->Args ({ 1, 0 })->Args ({ 1, 64 });

// The output node's gain stage on a stereo block: constant gains take the fast paths, a moving
// Pan keeps the gains ramping.
static void BM_AudioNodeGains (benchmark::State& state)
{
    const auto ramping = state.range (0) != 0;

    AudioNode node;
    node.sharedData->deviceSetup.sampleRate = benchRate;
    node.sharedData->deviceSetup.bufferSize = benchBlock;

    juce::AudioBuffer<float> block (2, benchBlock);
    block.clear();
    int round = 0;

    for (auto _ : state)
    {
        if (ramping)
            node.panParam->setUnitValue ((++round % 2 == 0) ? -40.0f : 40.0f);

        node.updateGains();
        node.applyGains (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
}
BENCHMARK (BM_AudioNodeGains)->ArgName ("ramping")->Arg (0)->Arg (1);
