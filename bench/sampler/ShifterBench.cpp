#include "sampler/streaming/BPMShifter.h"
#include "sampler/streaming/LoopFinisher.h"

#include "support/TestSignals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

}

// One 512-sample block rendered from a clip at 48 kHz; the argument is the speed in hundredths,
// 0 for a 0.5 -> 2 ramp.
static void BM_RenderVarispeedBlock (benchmark::State& state)
{
    auto source = makeNoise (2, (int) sampleRate * 10, 11);
    std::vector<float> speeds ((size_t) blockSize, (float) state.range (0) / 100.0f);

    if (state.range (0) == 0)
        for (int i = 0; i < blockSize; ++i)
            speeds[(size_t) i] = 0.5f + 1.5f * (float) i / (float) blockSize;

    auto distance = 0.0f;

    for (auto speed : speeds)
        distance += speed;

    BPMShifter shifter;
    shifter.prepareShifter (sampleRate, blockSize);
    shifter.sourceBuffer = &source;
    juce::AudioBuffer<float> output (2, blockSize);
    const auto middle = (float) source.getNumSamples() / 2.0f;
    shifter.readPosition = middle;

    for (auto _ : state)
    {
        shifter.renderVarispeedBlock (speeds.data(), blockSize, output);
        shifter.readPosition += distance;

        if (std::abs (shifter.readPosition - middle) > (float) sampleRate * 3.0f)
            shifter.readPosition = middle;

        benchmark::DoNotOptimize (output.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_RenderVarispeedBlock)->Arg (50)->Arg (100)->Arg (200)->Arg (-100)->Arg (0);

// Finishing a four-measure loop at 120 bpm, 44.1 kHz, with a quarter measure of overrun.
static void BM_FinishLoop (benchmark::State& state)
{
    struct Transport : TransportSource
    {
        double getCurrentSampleRate() const noexcept override { return 44100.0; }

        juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept override
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (120.0);
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
            return position;
        }
    };

    struct Owner : LoopFinisher::Owner
    {
        juce::AudioBuffer<float>* getRecordingBuffer() override  { return &recording; }
        void updateOverview (int, int) override                 {}
        juce::AudioBuffer<float> recording;
    };

    constexpr int loopLength = 4 * 88200, overrun = 88200 / 4;
    const auto recorded = makeNoise (2, loopLength + overrun, 11);
    Transport transport;
    Owner owner;
    LoopFinisher finisher (owner, &transport);

    for (auto _ : state)
    {
        state.PauseTiming();
        owner.recording.makeCopyOf (recorded);
        finisher.regionStart = 0;
        finisher.regionEnd = recorded.getNumSamples();
        finisher.loopLength = loopLength;
        state.ResumeTiming();

        finisher.finishLoop();
    }
}
BENCHMARK (BM_FinishLoop)->Unit (benchmark::kMicrosecond);
