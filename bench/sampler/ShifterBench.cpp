/*
 * Times the stages of clip playback and recording separately: varispeed rendering, the whole
 * streamer, finishing a recorded loop, a node's level meter and loading a file. The benchmarks
 * share only the block size and sample rate below, and each makes its own noise and objects before
 * its timed loop.
 */
#include "sampler/streaming/BPMShifter.h"
#include "sampler/streaming/LoopFinisher.h"
#include "sampler/clip/AudioClip.h"
#include "plugin/frame/AudioNode.h"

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
    // Argument 50 gives speed 0.5 and -100 gives -1, which reads backwards; 0 fills the vector
    // with zeros that the ramp below replaces.
    std::vector<float> speeds ((size_t) blockSize, (float) state.range (0) / 100.0f);

    if (state.range (0) == 0)
        for (int i = 0; i < blockSize; ++i)
            speeds[(size_t) i] = 0.5f + 1.5f * (float) i / (float) blockSize;

    // Source samples covered by one block, as the sum of its speeds: 512 at speed 1, 1024 at speed
    // 2, 639.25 for the ramp.
    auto distance = 0.0f;

    for (auto speed : speeds)
        distance += speed;

    BPMShifter shifter;
    shifter.prepareShifter (sampleRate, blockSize);
    // The shifter is given a pointer, so the source has to outlive it; being declared first, it is
    // destroyed last.
    shifter.sourceBuffer = &source;
    juce::AudioBuffer<float> output (2, blockSize);
    const auto middle = (float) source.getNumSamples() / 2.0f;
    shifter.readPosition = middle;

    for (auto _ : state)
    {
        shifter.renderVarispeedBlock (speeds.data(), blockSize, output);
        shifter.readPosition = shifter.readPosition + distance;

        // Keeping each block's start within 144000 samples of the middle of a 480000-sample source
        // leaves at least 96000 samples to either end. By the step above alone, speed 2 jumps back
        // after 141 blocks.
        if (std::abs (shifter.readPosition - middle) > (float) sampleRate * 3.0f)
            shifter.readPosition = middle;

        benchmark::DoNotOptimize (output.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_RenderVarispeedBlock)->Arg (50)->Arg (100)->Arg (200)->Arg (-100)->Arg (0);

// One 512-sample stereo block through the whole streamer at 48 kHz: 0 at speed 1, 1 with a
// 0.5 -> 2 ramp, 2 with a trigger in every block, 3 with emphasis on.
static void BM_ProcessShifterBlock (benchmark::State& state)
{
    const auto mode = state.range (0);
    auto source = makeNoise (2, (int) sampleRate * 10, 13);
    // Modes 2 and 3 keep this constant speed too, so they differ from mode 0 only by the trigger
    // or the emphasis.
    std::vector<float> speeds ((size_t) blockSize, 1.0f);

    if (mode == 1)
        for (int i = 0; i < blockSize; ++i)
            speeds[(size_t) i] = 0.5f + 1.5f * (float) i / (float) blockSize;

    BPMShifter shifter;
    shifter.prepareShifter (sampleRate, blockSize);
    shifter.setShifterSource (&source);
    shifter.setEmphasis (mode == 3);
    juce::AudioBuffer<float> output (2, blockSize);
    const auto middle = (float) source.getNumSamples() / 2.0f;
    shifter.readPosition = middle;

    for (auto _ : state)
    {
        if (mode == 2)
            shifter.addTrigger ({ middle, 100.0f, 1.0f });

        output.clear();
        shifter.processShifterBlock (speeds.data(), blockSize, output);

        if (std::abs (shifter.readPosition - middle) > (float) sampleRate * 3.0f)
            shifter.readPosition = middle;

        benchmark::DoNotOptimize (output.getReadPointer (0));
    }

    // Indexed by mode, so the entries must cover the DenseRange below; a wider range without a new
    // label would read past the array.
    static const char* const labels[] = { "speed 1", "0.5 -> 2 ramp", "trigger", "emphasis" };
    state.SetLabel (labels[mode]);
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_ProcessShifterBlock)->DenseRange (0, 3);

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

    // At 120 bpm and 44.1 kHz a beat is 22050 samples and a 4/4 measure 88200, so the loop is
    // 352800 samples and the overrun 22050. These figures have to agree with Transport.
    constexpr int loopLength = 4 * 88200, overrun = 88200 / 4;
    const auto recorded = makeNoise (2, loopLength + overrun, 11);
    Transport transport;
    Owner owner;
    LoopFinisher finisher (owner, &transport);

    for (auto _ : state)
    {
        state.PauseTiming();
        // The recording and its region are put back every round, so each finishLoop starts from
        // the same 374850 samples whatever the last one changed.
        owner.recording.makeCopyOf (recorded);
        finisher.regionStart = 0;
        finisher.regionEnd = recorded.getNumSamples();
        finisher.loopLength = loopLength;
        state.ResumeTiming();

        finisher.finishLoop();
    }
}
BENCHMARK (BM_FinishLoop)->Unit (benchmark::kMicrosecond);

// The node's meter over one 512-sample stereo work buffer.
static void BM_UpdateLevelMeter (benchmark::State& state)
{
    AudioNode node;
    node.sharedData->deviceSetup.bufferSize = blockSize;
    node.workBuffer.makeCopyOf (makeNoise (2, blockSize, 17));

    for (auto _ : state)
    {
        node.updateLevelMeter();
        benchmark::DoNotOptimize (node.outputRms.getReference (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_UpdateLevelMeter);

// Loading a 60-second 44.1 kHz stereo WAV into a clip at 48 kHz, on the clip's own thread.
static void BM_LoadClip (benchmark::State& state)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("bench_clip.wav");
    {
        const auto audio = makeNoise (2, 44100 * 60, 19);
        // A juce::FileOutputStream appends to an existing file, so a leftover has to go first.
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    for (auto _ : state)
    {
        AudioClip clip;
        clip.targetSampleRate = (float) sampleRate;
        clip.loadFile (file);
        // Loading runs on another thread, so the iteration must wait for it, for 60 s at most. The
        // work shows in the wall time, not in the main thread's CPU time.
        clip.waitForThreadToExit (60000);
        benchmark::DoNotOptimize (clip.samples.getReadPointer (0));
    }

    file.deleteFile();
}
BENCHMARK (BM_LoadClip)->Unit (benchmark::kMillisecond)->Iterations (3);
