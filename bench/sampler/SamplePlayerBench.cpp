#include "deck/Turntable.h"
#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"
#include "host/hosting/PluginEffect.h"
#include "sampler/SamplePlayer.h"

#include "support/AllocationCounter.h"
#include "support/TestSignals.h"
#include "support/sampler/TestDeck.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;
    constexpr int gainEffectType = 40;
}

/** A 2-s stereo noise clip in a temporary WAV file, deleted with it. */
struct BenchClip
{
    BenchClip()
    {
        const auto audio = makeNoise (2, (int) sampleRate * 2, 23);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    ~BenchClip()    { file.deleteFile(); }

    /** Loads the clip into a prepared player and lets the player take it over. */
    void loadInto (SamplePlayer& player) const
    {
        player.loadAudioFile (file);
        player.clip.waitForThreadToExit (10000);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    const juce::File file = juce::File::createTempFile (".wav");
};

// One 512-sample stereo block of a looping 2-s clip at 48 kHz and 100 bpm (tempo ratio 1.2),
// 3 semitones up, envelope on, a Gain in the player's effects and a linked deck at 0.9.
static void BM_SamplePlayerBlock (benchmark::State& state)
{
    const BenchClip clip;

    CustomPlayHead head;
    head.setTempo (100.0);
    TestDeck deck;
    deck.speeds.assign ((size_t) blockSize, 0.9f);

    SamplePlayer player;
    player.shared->deviceSetup.sampleRate = sampleRate;
    player.shared->deviceSetup.bufferSize = blockSize;
    player.setPlayHead (&head);
    player.setLinkedDeck (&deck);

    auto gain = createInternalEffect (gainEffectType);
    static_cast<ObjectWithParamArray&> (*gain).getParameter (0)->setUnitValue (-3.0f);
    player.getEffectsHost().getSlot (0)->getNode()->hostInternalPlugin (std::move (gain));
    player.prepareToPlay (sampleRate, blockSize);

    player.setPlayMode (SamplePlayer::loopMode);
    player.entranceType = 0;
    clip.loadInto (player);
    player.setValueOf (SamplePlayer::pitchIndex, 3.0f);
    player.envelopeEnabled = true;
    player.addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        block.clear();
        player.processBlock (block, midi);
        head.advance (blockSize, sampleRate);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.counters["started"] = player.isStarted() ? 1.0 : 0.0;
    state.SetItemsProcessed (state.iterations() * blockSize);
    player.setLinkedDeck (nullptr);
    player.runHandOvers();
}
BENCHMARK (BM_SamplePlayerBlock);

// A deck's advance over one 512-sample block at normal speed with eight linked, playing players
// and an interval of 300 samples (one or two jumps queued per player); the players' own blocks,
// which take the jumps, run outside the timing.
static void BM_DeckAdvanceLinkedPlayers (benchmark::State& state)
{
    constexpr int numPlayers = 8;
    const BenchClip clip;
    CustomPlayHead head;
    Turntable deck;
    deck.setIntervalLength (300.0);
    juce::OwnedArray<SamplePlayer> players;

    for (int i = 0; i < numPlayers; ++i)
    {
        auto& player = *players.add (std::make_unique<SamplePlayer>());
        player.setPlayHead (&head);
        player.prepareToPlay (sampleRate, blockSize);
        clip.loadInto (player);
        player.setLinkedDeck (&deck);
        deck.addSamplePlayer (&player);
        player.addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    }

    const std::vector<float> speeds ((size_t) blockSize, 1.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        deck.advanceLinkedPlayers (speeds.data(), blockSize);

        state.PauseTiming();
        for (auto* player : players)
            player->processBlock (block, midi);
        state.ResumeTiming();
    }

    for (auto* player : players)
    {
        deck.removeSamplePlayer (player);
        player->setLinkedDeck (nullptr);
        player->runHandOvers();
    }
}
BENCHMARK (BM_DeckAdvanceLinkedPlayers);

// Writing one 512-sample block of the player's input into its clip, with the clip's overview
// updated: argument 0 is a take (restarted whenever its 16 measures of room are used up, outside
// the timing), 1 a layer over a playing 2-s clip at feedback 0.5.
static void BM_WriteRecordedBlock (benchmark::State& state)
{
    const auto layering = state.range (0) == 1;
    const BenchClip clip;
    CustomPlayHead head;
    SamplePlayer player;
    player.shared->deviceSetup.sampleRate = sampleRate;
    player.shared->deviceSetup.bufferSize = blockSize;
    player.setPlayHead (&head);
    player.prepareToPlay (sampleRate, blockSize);

    if (layering)
    {
        clip.loadInto (player);
        player.setValueOf (SamplePlayer::layerFeedbackIndex, 0.5f);
        player.setStacking (true);
    }
    else
    {
        player.startRecording();
    }

    const auto input = makeNoise (2, blockSize, 5);
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto _ : state)
    {
        if (! layering && ! player.recording.load())
        {
            state.PauseTiming();
            player.runHandOvers();
            player.startRecording();
            state.ResumeTiming();
        }

        block.makeCopyOf (input, true);
        player.writeRecordedBlock (block);
        benchmark::DoNotOptimize (player.clip.samples.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    player.stopRecording();
    player.runHandOvers();
}
BENCHMARK (BM_WriteRecordedBlock)->Arg (0)->Arg (1);
