#include "platform/dsp_filters/Butterworth.h"
#include "platform/dsp_filters/Elliptic.h"
#include "platform/dsp_filters/RBJ.h"
#include "platform/dsp_filters/SmoothedFilterDesign.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** A stereo block of low noise that the filters run on in place. */
    struct StereoBlock
    {
        StereoBlock()
        {
            juce::Random random (7);

            for (auto* channel : { &left, &right })
                for (auto& x : *channel)
                    x = 0.01f * (random.nextFloat() - 0.5f);
        }

        float* const* pointers() noexcept   { return channels; }

        std::vector<float> left = std::vector<float> ((size_t) benchBlock), right = std::vector<float> ((size_t) benchBlock);
        float* channels[2] { left.data(), right.data() };
    };

    template <class Filter>
    void configure (Filter& filter, int order)
    {
        Dsp::Params values = filter.getDefaultParams();
        Dsp::FilterDesign<typename Filter::Design, 1> holder;
        holder.setParams (values);
        holder.setParamById (Dsp::idSampleRate, benchRate);
        holder.setParamById (Dsp::idOrder, order);
        holder.setParamById (Dsp::idFrequency, 1000.0);
        filter.setParams (holder.getParams());
    }

    template <class D, class State = Dsp::StateVariableForm>
    struct Smoothed  : Dsp::SmoothedFilterDesign<D, 2, State>
    {
        using Design = D;
        Smoothed() : Dsp::SmoothedFilterDesign<D, 2, State> (1024) {}
    };

    using Rbj = Dsp::RBJ::Design::BandPass2;
    using Butterworth = Dsp::Butterworth::Design::LowPass<50>;
    using Elliptic = Dsp::Elliptic::Design::BandPass<50>;
    using StateVariable = Dsp::StateVariableForm;
    using Direct = Dsp::DirectFormII;
}

// One 512-sample stereo block through a gliding design at rest (argument: the section count
// the design runs: RBJ 1, Butterworth order 8 = 4, elliptic band pass order 50 = 50), in the
// state-variable form the gliding designs use and in direct form for comparison.
template <class D, class State>
static void BM_FilterSteady (benchmark::State& state)
{
    Smoothed<D, State> filter;
    configure (filter, (int) state.range (0));
    StereoBlock block;

    for (auto _ : state)
    {
        filter.process (benchBlock, block.pointers());
        benchmark::DoNotOptimize (block.left.data());
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
}

// The same while every block starts a new glide: the sections are redesigned every 32 samples.
template <class D, class State>
static void BM_FilterGliding (benchmark::State& state)
{
    Smoothed<D, State> filter;
    configure (filter, (int) state.range (0));
    StereoBlock block;
    auto high = false;

    for (auto _ : state)
    {
        filter.setParamById (Dsp::idFrequency, high ? 1000.0 : 4000.0);
        high = ! high;
        filter.process (benchBlock, block.pointers());
        benchmark::DoNotOptimize (block.left.data());
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
}

// The complex response at one frequency of an order-50 elliptic band pass (50 sections).
static void BM_FilterResponseOrder50 (benchmark::State& state)
{
    Smoothed<Elliptic> filter;
    configure (filter, 50);
    auto f = 0.001;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (filter.response (f));
        f = f < 0.49 ? f * 1.01 : 0.001;
    }
}

BENCHMARK_TEMPLATE (BM_FilterSteady, Rbj, StateVariable)->Arg (1);
BENCHMARK_TEMPLATE (BM_FilterSteady, Rbj, Direct)->Arg (1);
BENCHMARK_TEMPLATE (BM_FilterSteady, Butterworth, StateVariable)->Arg (8);
BENCHMARK_TEMPLATE (BM_FilterSteady, Butterworth, Direct)->Arg (8);
BENCHMARK_TEMPLATE (BM_FilterSteady, Elliptic, StateVariable)->Arg (50);
BENCHMARK_TEMPLATE (BM_FilterSteady, Elliptic, Direct)->Arg (50);
BENCHMARK_TEMPLATE (BM_FilterGliding, Rbj, StateVariable)->Arg (1);
BENCHMARK_TEMPLATE (BM_FilterGliding, Rbj, Direct)->Arg (1);
BENCHMARK_TEMPLATE (BM_FilterGliding, Butterworth, StateVariable)->Arg (8);
BENCHMARK_TEMPLATE (BM_FilterGliding, Butterworth, Direct)->Arg (8);
BENCHMARK_TEMPLATE (BM_FilterGliding, Elliptic, StateVariable)->Arg (50);
BENCHMARK_TEMPLATE (BM_FilterGliding, Elliptic, Direct)->Arg (50);
BENCHMARK (BM_FilterResponseOrder50);
