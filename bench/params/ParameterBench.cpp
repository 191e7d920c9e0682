#include "params/model/MidiParam.h"

#include <benchmark/benchmark.h>

namespace
{
    enum class Setup { plain, inverted, noteLengths, scale };

    std::unique_ptr<MidiParam> makeBenchParameter (Setup setup)
    {
        auto parameter = std::make_unique<MidiParam> ("Bench", juce::NormalisableRange<float> (0.0f, 1.0f));
        parameter->setRange (20.0f, 20000.0f);
        parameter->setSkewForCentre (1000.0f);

        switch (setup)
        {
            case Setup::inverted:
                parameter->setInverted (true);
                break;

            case Setup::noteLengths:
                parameter->setModeRange (ValueModeKind::Beat, { 0.0625f, 4.0f });
                parameter->setBeatQuantisation (5);
                break;

            case Setup::scale:
                parameter->setModeRange (ValueModeKind::Pitch, { 36.0f, 84.0f });
                parameter->setPitchQuantisation (2741);
                break;

            case Setup::plain:
                break;
        }

        return parameter;
    }

    struct NullListener  : public ParameterValueObject::Listener
    {
        void valueObjectChanged (ParameterValueObject& changed) override   { benchmark::DoNotOptimize (changed.getValue()); }
    };

    // A sweep of distinct proportions, so that no call hits the unchanged-value shortcut.
    constexpr int sweepLength = 1024;

    float sweep (int i) noexcept    { return (float) (i % sweepLength) / (float) sweepLength; }
}

// The central setter, as host automation and matched MIDI call it on the audio thread.
static void BM_SetNormalisedValue (benchmark::State& state, Setup setup)
{
    auto parameter = makeBenchParameter (setup);
    int i = 0;

    for (auto _ : state)
        parameter->setNormalisedValue (sweep (++i), false, 0.0);

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK_CAPTURE (BM_SetNormalisedValue, plain, Setup::plain);
BENCHMARK_CAPTURE (BM_SetNormalisedValue, inverted, Setup::inverted);
BENCHMARK_CAPTURE (BM_SetNormalisedValue, kind5, Setup::noteLengths);
BENCHMARK_CAPTURE (BM_SetNormalisedValue, scale, Setup::scale);

// A shared value object notifying three handles or views.
static void BM_ValueObjectSetValueThreeListeners (benchmark::State& state)
{
    ParameterValueObject::Ptr object (new ParameterValueObject());
    NullListener listeners[3];

    for (auto& listener : listeners)
        object->addListener (&listener);

    int i = 0;

    for (auto _ : state)
        object->setValue (sweep (++i));

    for (auto& listener : listeners)
        object->removeListener (&listener);

    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_ValueObjectSetValueThreeListeners);

// A busy effect chain: 50 automated parameters written once per 512-sample block. The time per
// iteration is the cost of one block; at 48 kHz a block lasts 10.67 ms.
static void BM_FiftyParametersPerBlock (benchmark::State& state)
{
    constexpr int parameterCount = 50;

    std::vector<std::unique_ptr<MidiParam>> parameters;

    for (int p = 0; p < parameterCount; ++p)
        parameters.push_back (makeBenchParameter ((Setup) (p % 4)));

    int block = 0;

    for (auto _ : state)
    {
        ++block;

        for (int p = 0; p < parameterCount; ++p)
            parameters[(size_t) p]->setValue (sweep (block + p));
    }

    state.SetItemsProcessed (state.iterations() * parameterCount);
}
BENCHMARK (BM_FiftyParametersPerBlock);
