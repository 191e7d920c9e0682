#include "params/model/MidiParam.h"

#include <benchmark/benchmark.h>

namespace
{
    struct BenchTransport  : public TransportSource
    {
        double getCurrentSampleRate() const noexcept override   { return 48000.0; }

        juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept override
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (120.0);
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
            return position;
        }
    };

    struct BenchPlayHead  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo position;
            position.setBpm (120.0);
            return position;
        }
    };

    struct BenchListener  : public ParameterValueObject::Listener
    {
        void valueObjectChanged (ParameterValueObject& changed) override   { benchmark::DoNotOptimize (changed.getValue()); }
    };
}

// One block of automation for one parameter, as the block frame runs it per automated
// parameter: the wave advanced, the value spread over a skewed 20 Hz..20 kHz range and written
// to a value object that one more view listens to. Reported per block; the share of a 512-sample
// block at 48 kHz (10.67 ms) is the time divided by that.
static void BM_AutomatorProcessBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    BenchTransport transport;
    BenchPlayHead playHead;
    BenchListener view;

    MidiParam parameter ("Cutoff", juce::NormalisableRange<float> (0.0f, 1.0f));
    parameter.setRange (20.0f, 20000.0f);
    parameter.setSkewForCentre (1000.0f);
    parameter.setTransportSource (&transport);
    parameter.getValueObject()->addListener (&view);

    auto& automator = parameter.getOrCreateAutomator();
    automator.getRate().setValue (0.25f);
    automator.setEnabled (true);

    for (auto _ : state)
        automator.process (blockSize, &playHead);

    parameter.getValueObject()->removeListener (&view);
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_AutomatorProcessBlock)->Arg (64)->Arg (512)->Arg (4096);
