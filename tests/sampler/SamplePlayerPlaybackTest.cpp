/*
 * Plays clips through a prepared player and judges what comes out, mostly as the RMS of the last
 * blocks divided by the clip's own level. A press queued with addTriggerEvent takes effect in the
 * blocks that run processes afterwards, so the tests run blocks before they look at the output or
 * at isStarted. Tests with a table of cases use one player for the whole table, so each case
 * begins in the state the previous one left. The last tests look at what a load alone changes:
 * play mode, tempo following, track tempo and preset info.
 */
#include "sampler/SamplePlayerFixture.h"

#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"
#include "host/hosting/PluginEffect.h"

namespace
{
    constexpr int gainEffectType = 40;

    // Blocks after a start by which the old position's tail, the fade-in and the output ramps
    // have settled.
    constexpr int settleBlocks = 6;
}

TEST_F (SamplePlayerFixture, VelocitySetsTheLevelOfAFreeStart)
{
    loadConstantClip (2.0);
    ASSERT_EQ (player->getPlayMode(), SamplePlayer::freeMode);

    struct Case { float velocity, gain; };

    // The second press comes while the first still sounds. Of the 8 blocks run, only the last 2
    // are measured, so the level of the first case does not leak into the second.
    for (const auto& c : { Case { 1.0f, 1.0f }, Case { 0.5f, 0.3036f } })
    {
        player->addTriggerEvent (SamplePlayer::launchIndex, c.velocity, 0);
        const auto out = run (settleBlocks + 2);
        EXPECT_NEAR (rms (out, settleBlocks * blockSize, out.size()) / clipLevel(), c.gain, 0.005f) << c.velocity;
    }

    // -10.36 dB is a gain of about 0.303, the level measured above for velocity 0.5.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (SamplePlayer::velocityToGain (0.5f)), -10.36f, 0.01f);
    EXPECT_FLOAT_EQ (SamplePlayer::velocityToGain (0.0f), 1.0e-4f);   // -80 dB
}

TEST_F (SamplePlayerFixture, OutputLeavesThroughThePlayersOwnEffects)
{
    loadConstantClip (2.0);

    auto gain = createInternalEffect (gainEffectType);
    static_cast<ObjectWithParamArray&> (*gain).getParameter (0)->setUnitValue (-6.0f);
    // The slot's node takes ownership of the effect, so gain is empty after this line and its
    // parameter has to be set before.
    player->getEffectsHost().getSlot (0)->getNode()->hostInternalPlugin (std::move (gain));
    // The effect joined the chain after the fixture had prepared the player, so the player is
    // prepared again before the first block.
    player->prepareToPlay (sampleRate, blockSize);

    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    const auto out = run (settleBlocks + 2);

    // -6 dB is a gain of about 0.501; at velocity 1 the effect is the only thing that lowers the
    // level.
    EXPECT_NEAR (rms (out, settleBlocks * blockSize, out.size()) / clipLevel(), juce::Decibels::decibelsToGain (-6.0f), 0.01f);
}

TEST_F (SamplePlayerFixture, AReleaseStopsOnlyAGatedPlay)
{
    loadConstantClip (2.0);

    struct Case { int mode; bool startedAfterRelease; };

    for (const auto& c : { Case { SamplePlayer::freeMode, true }, Case { SamplePlayer::gatedMode, false } })
    {
        player->setPlayMode (c.mode);
        player->applyPlayMode();
        player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        run (settleBlocks);
        ASSERT_TRUE (player->isStarted()) << c.mode;

        // Velocity 0 from the same source is the release. Its time of 100 lies inside the single
        // block run next.
        player->addTriggerEvent (SamplePlayer::launchIndex, 0.0f, 100);
        run (1);
        EXPECT_EQ (player->isStarted(), c.startedAfterRelease) << c.mode;
        // The free play is still running here, so it is stopped and given 50 blocks to die away
        // before the next mode is tried.
        player->stop();
        run (50);
    }
}

TEST_F (SamplePlayerFixture, StopSoundsThroughTheReleaseOnlyWithTheEnvelopeOn)
{
    loadConstantClip (3.0);
    player->setValueOf (SamplePlayer::releaseIndex, 200.0f);

    for (const auto envelopeOn : { true, false })
    {
        player->envelopeEnabled = envelopeOn;
        player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        run (settleBlocks);

        player->stop();
        const auto out = run (2);
        // Only the second block after the stop is measured; the first is left out of the judgement
        // for both settings.
        const auto afterStop = rms (out, blockSize, 2 * (size_t) blockSize) / clipLevel();

        if (envelopeOn)
            EXPECT_GT (afterStop, 0.3f);
        else
            EXPECT_EQ (afterStop, 0.0f);

        // With the envelope on, the release has to be over by now, so both settings must end in
        // exact silence, not just a low level.
        run (50);
        EXPECT_EQ (rms (run (1), 0, blockSize), 0.0f) << envelopeOn;
    }
}

TEST_F (SamplePlayerFixture, AFinishedClipStopsFiveSecondsPastItsEnd)
{
    loadConstantClip (1.0);
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);

    // 1 s of clip and the 4 s tail window; the clip's own sound ends after 1 s.
    const auto blocksPerSecond = (int) (sampleRate / blockSize);
    // At 48000 Hz and 512 samples a block this is 93 whole blocks a second, so the 186 blocks run
    // here cover about 1.98 s.
    auto out = run (blocksPerSecond * 2);
    // Measuring starts 1000 samples after the clip's last one, which leaves room for the fade at
    // its end.
    EXPECT_EQ (rms (out, (size_t) sampleRate + 1000, out.size()), 0.0f);

    // About 3.97 s after the start the player is silent but still counts as started.
    run (blocksPerSecond * 2);
    EXPECT_TRUE (player->isStarted());

    // At about 5.95 s the play must have ended by itself, with the envelope's gate closed as well.
    run (blocksPerSecond * 2);
    EXPECT_FALSE (player->isStarted());
    EXPECT_FALSE (player->isArmed());
    EXPECT_FALSE (player->envelope.getGate());
}

TEST_F (SamplePlayerFixture, ALoopWaitsSilentlyWhileTheHostIsStoppedAndPassesOnlyEarlyMidi)
{
    player->setPlayMode (SamplePlayer::loopMode);
    loadConstantClip (2.0);
    ASSERT_TRUE (player->isLooping());

    setHost (120.0, 4, false);
    player->entranceType = 0;
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);

    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    juce::MidiBuffer midi;
    // The two notes sit on either side of the limit: the one at sample 99 stays in the buffer, the
    // one at sample 100 is removed.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 99);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 100);
    player->processBlock (block, midi);

    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
    // A press that waits for the host does not show as armed.
    EXPECT_FALSE (player->isArmed());
    ASSERT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (midi.getFirstEventTime(), 99);

    // The press waiting in the queue is taken once the host runs.
    setHost (120.0, 4, true);
    const auto out = run (settleBlocks + 1);
    EXPECT_TRUE (player->isStarted());
    EXPECT_GT (rms (out, settleBlocks * blockSize, out.size()), 0.1f);
}

TEST_F (SamplePlayerFixture, ALoadSetsTheTempoFollowingAndCanStartPlay)
{
    struct Case { bool looping; double seconds; float followTempo; int mode; };

    for (const auto& c : { Case { true, 2.0, 1.0f, SamplePlayer::loopMode }, Case { false, 61.0, 0.0f, SamplePlayer::trackMode } })
    {
        player->setPlayMode (c.looping ? SamplePlayer::loopMode : SamplePlayer::freeMode);
        // Sets the opposite of the expected value first, so the check passes only if the load
        // itself changed it.
        player->setValueOf (SamplePlayer::followTempoIndex, 1.0f - c.followTempo);
        loadConstantClip (c.seconds);

        EXPECT_EQ (player->valueOf (SamplePlayer::followTempoIndex), c.followTempo) << c.seconds;
        EXPECT_EQ (player->getPlayMode(), c.mode) << c.seconds;
    }

    // A long clip loaded with the play-when-loaded flag starts at play point 1 at once.
    player->playWhenLoaded = true;
    loadConstantClip (3.0);
    // The flag serves one load and is cleared by it.
    EXPECT_FALSE (player->playWhenLoaded.load());

    const auto out = run (settleBlocks + 1);
    EXPECT_TRUE (player->isStarted());
    EXPECT_GT (rms (out, settleBlocks * blockSize, out.size()), 0.1f);
}

TEST_F (SamplePlayerFixture, ATracksTempoComesFromItsFileAndUnknownCountsAsTheHosts)
{
    const auto file = folder.getChildFile ("tagged.wav");
    {
        // The inner scope destroys the writer before the file is loaded, which completes the WAV
        // header and closes the stream.
        juce::StringPairArray tags;
        tags.set (juce::WavAudioFormat::acidTempo, "100");
        tags.set (juce::WavAudioFormat::acidBeats, "8");
        juce::AudioBuffer<float> audio (1, (int) sampleRate);
        audio.clear();
        audio.setSample (0, 0, 0.5f);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 1, 32, tags, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    struct Case { bool tagged; double tempo, ratio; };

    // The ratio is the host's tempo over the track's: 120 / 100 = 1.2. A file without a tempo
    // stores 0, and the ratio is then 1 instead of a division by zero.
    for (const auto& c : { Case { true, 100.0, 1.2 }, Case { false, 0.0, 1.0 } })
    {
        if (c.tagged)
        {
            ASSERT_TRUE (player->loadAudioFile (file));
            ASSERT_TRUE (finishLoading (player->clip));
        }
        else
        {
            loadConstantClip (1.0);
        }

        EXPECT_DOUBLE_EQ (player->trackTempo.load(), c.tempo);
        player->setPlayMode (SamplePlayer::trackMode);
        EXPECT_NEAR (player->playbackRatio(), c.ratio, 1.0e-9) << c.tagged;
    }

    // The title follows the clip loaded last, not the tagged file loaded before it.
    EXPECT_EQ (player->displayTitle(), "clip1");
}

TEST_F (SamplePlayerFixture, ALoadedClipRecordsWhatItsFileTellsAboutIt)
{
    // Two seconds: one measure at 120 bpm. The tags come from the file, here none.
    loadConstantClip (2.0);

    const auto& info = player->presetInfo;
    EXPECT_EQ (info["title"].toString(), "clip1");
    EXPECT_EQ (info["artist"].toString(), "Unknown");
    EXPECT_EQ (info["path"].toString(), folder.getChildFile ("clip1.wav").getFullPathName());
    EXPECT_NEAR ((double) info["duration"], 2.0, 1.0e-6);
    // The file holds no tempo, so the recorded bpm is the player's own estimate. The check below
    // makes sure the two do not agree merely by both being 0.
    EXPECT_NEAR ((double) info["bpm"], (double) player->estimateClipTempo(), 1.0e-3);
    EXPECT_GT ((double) info["bpm"], 0.0);
}
