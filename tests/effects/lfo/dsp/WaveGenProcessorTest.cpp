/*
 * Tests a wave generator as a rack effect, as a modulation source locked to the song and as an
 * audio oscillator. Settings go in through its parameters and a host play head; updateRate or a
 * rendered block turns them into phase increments in radians per sample. The tests then read the
 * oscillator's phase, increments and buffer directly. A rate has to be computed before the phase
 * can be synced to the song, so the order of these calls matters. The fixture prepares a new
 * generator for each test, and two of the tests that loop over a table call SetUp again for every
 * row.
 */
#include "effects/lfo/WaveGenProcessor.h"
#include "params/model/MeasureLength.h"
#include "plugin/frame/SubEffectState.h"
#include "support/oscillators/ModulationTestRig.h"

#include <functional>

namespace
{
    // Equal to 10^(-3/20), a cut of 3 dB. The square root of one half, 0.7071, is close but too
    // far off for the tolerance used below.
    constexpr float centreGain = 0.7079458f;   // the oscillator's balance law at pan 0.5
    constexpr float twoPi = 6.2831855f;

    class WaveGenTest  : public ModulationTestRig
    {
    public:
        void SetUp() override
        {
            ModulationTestRig::SetUp();
            generator = std::make_unique<WaveGenProcessor>();
            generator->setPlayHead (&hostPlayHead);
            generator->prepareToPlay (sampleRate, blockSize);
        }

        // The generator points at the play head of the base fixture, so it is released while that
        // still exists.
        void TearDown() override    { generator.reset(); }

        MidiParam& parameter (WaveGenProcessor::ParameterIndex index)   { return generator->getEffectParameter (index); }

        /** Switches "Freq" to measures and puts the value straight in (no beat grid). */
        void setMeasures (float measures)
        {
            parameter (WaveGenProcessor::freqIndex).setBeatQuantisation (3);
            parameter (WaveGenProcessor::freqIndex).getValueObject()->setValue (measures);
        }

        /** Switches "Freq" to a semitone range and puts the value straight in. */
        void setSemitones (float start, float end, float value)
        {
            auto& freq = parameter (WaveGenProcessor::freqIndex);
            freq.setModeRange (ValueModeKind::Pitch, juce::NormalisableRange<float> (start, end));
            freq.setPitchQuantisation (4095);
            freq.getValueObject()->setValue (value);
        }

        std::unique_ptr<WaveGenProcessor> generator;
    };
}

//==============================================================================
TEST_F (WaveGenTest, RatesFromEachUnit)
{
    // At 120 bpm a 4/4 measure lasts 2 s, so half of one is a 1 s cycle. At 90 bpm a 3/4 measure
    // also lasts 2 s, so two of them give 4 s, or 0.25 Hz. Semitones on -24..24 count from middle
    // C, which puts 440 Hz at 9; on 0..127 they are MIDI note numbers, which puts it at 69.
    const struct
    {
        const char* what;
        std::function<void (WaveGenTest&)> setUp;
        double hz;
    } cases[] = {
        { "1 Hz",                  [] (WaveGenTest&) {},                                            1.0 },
        { "0.5 meas, 120 bpm 4/4", [] (WaveGenTest& t) { t.setMeasures (0.5f); },                     1.0 },
        { "2 meas, 90 bpm 3/4",    [] (WaveGenTest& t) { t.setSong (90.0, 3, 0.0, false);
                                                        t.setMeasures (2.0f); },                      0.25 },
        { "semis 9 on -24..24",    [] (WaveGenTest& t) { t.setSemitones (-24.0f, 24.0f, 9.0f); },     440.0 },
        { "semis 69 on 0..127",    [] (WaveGenTest& t) { t.setSemitones (0.0f, 127.0f, 69.0f); },     440.0 },
        { "semis 81 on 0..127",    [] (WaveGenTest& t) { t.setSemitones (0.0f, 127.0f, 81.0f); },     880.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new generator for each row, so the units and range chosen by the row before do not
        // carry over.
        SetUp();
        c.setUp (*this);
        generator->updateRate();

        // The tolerance grows with the rate, because the increment is a float and its rounding
        // error grows with its size.
        EXPECT_NEAR (generator->lfo.toneIncrement, incrementFor (c.hz), 1e-7 * c.hz);
        EXPECT_EQ (generator->lfo.masterIncrement, generator->lfo.toneIncrement);
        EXPECT_EQ (generator->lfo.effectiveIncrement, generator->lfo.toneIncrement);
    }

    SetUp();
    generator->updateRate();
    // Checks 1 Hz against a written number, 2 pi / 48000, so that a mistake in incrementFor could
    // not hide itself.
    EXPECT_NEAR (generator->lfo.toneIncrement, 1.309e-4f, 1e-7f);
}

TEST_F (WaveGenTest, MeasuresToHzCountsMissingTempoAndBarAsDefaults)
{
    EXPECT_DOUBLE_EQ (MeasureLength::measuresToHz (0.5, 120.0, 4.0), 1.0);
    // Zero and negative values are replaced by 120 bpm and 4 beats, which gives the same 1 Hz as
    // the line above.
    EXPECT_DOUBLE_EQ (MeasureLength::measuresToHz (0.5, 0.0, 0.0), 1.0);
    EXPECT_DOUBLE_EQ (MeasureLength::measuresToHz (0.5, -60.0, -3.0), 1.0);
    EXPECT_DOUBLE_EQ (MeasureLength::measuresToHz (0.1, 120.0, 4.0), 5.0);
}

TEST_F (WaveGenTest, PitchOffsetKeepsTheToneAboveTheMaster)
{
    parameter (WaveGenProcessor::toneIndex).setUnitValue (7.0f);
    parameter (WaveGenProcessor::pitchOffsetIndex).setUnitValue (12.0f);
    generator->updateRate();

    // The offset of 12 semitones doubles the master to 2 Hz. The tone adds its 7 on top, so its
    // ratio is 2^(19/12), about 3 Hz. The tone then runs faster than the master, and hard sync is
    // on.
    EXPECT_FLOAT_EQ (generator->lfo.masterPitchOffset, 2.0f);
    EXPECT_FLOAT_EQ (generator->lfo.toneRatio, std::exp2 (19.0f / 12.0f));
    EXPECT_NEAR (generator->lfo.masterIncrement, 2.0f * incrementFor (1.0), 1e-9);
    EXPECT_NEAR (generator->lfo.toneIncrement, std::exp2 (19.0f / 12.0f) * incrementFor (1.0), 1e-9);
    EXPECT_TRUE (generator->lfo.hardSync);
}

TEST_F (WaveGenTest, ParameterChangesNeedAPlayHead)
{
    // Has no play head, so its parameter takes the new value but the oscillator keeps a skew of 0.
    // The same change on the fixture's generator arrives as 0.5.
    WaveGenProcessor lonely;
    lonely.getEffectParameter (WaveGenProcessor::warpIndex).setUnitValue (50.0f);
    EXPECT_EQ (lonely.lfo.skew, 0.0f);

    parameter (WaveGenProcessor::warpIndex).setUnitValue (50.0f);
    parameter (WaveGenProcessor::toneDepthIndex).setUnitValue (32.0f);
    EXPECT_FLOAT_EQ (generator->lfo.skew, 0.5f);
    EXPECT_EQ (generator->lfo.blepOvertoneDepth, 32.0f);
}

TEST_F (WaveGenTest, WarpIsShownAsSkewButStoredAsWarp)
{
    auto& warp = parameter (WaveGenProcessor::warpIndex);
    EXPECT_EQ (warp.getName (100), "Skew");
    EXPECT_EQ (warp.getIdentifier().toString(), "Warp");

    // Stored state is looked up by the identifier, so the shown name may change freely, but a new
    // identifier would no longer match saved settings.
    juce::ValueTree container ("container");
    SubEffectState::writeSubEffectState (*generator, container);
    const auto child = container.getChildWithName ("LFO");
    EXPECT_TRUE (child.getChildWithName ("Warp").isValid());
    EXPECT_FALSE (child.getChildWithName ("Skew").isValid());
}

TEST_F (WaveGenTest, PhaseGlidesToItsTargetOverFiftyMilliseconds)
{
    // The target moves at once to 90 degrees, a quarter of a cycle, while the current offset
    // follows only as samples are rendered.
    parameter (WaveGenProcessor::phaseIndex).setUnitValue (90.0f);
    EXPECT_FLOAT_EQ (generator->lfo.getPhaseOffsetTarget(), LfoPhase::halfPi);

    // 50 ms at 48 kHz: 2400 samples, half-way after 1200.
    for (int block = 0; block < 5; ++block)
        generator->renderLfoBlock (240);

    // The glide is a straight line, so half of its time brings it to 45 degrees.
    EXPECT_NEAR (generator->lfo.getCurrentPhaseOffset(), LfoPhase::halfPi / 2.0f, 1e-3f);

    for (int block = 0; block < 5; ++block)
        generator->renderLfoBlock (240);

    EXPECT_FLOAT_EQ (generator->lfo.getCurrentPhaseOffset(), LfoPhase::halfPi);
}

//==============================================================================
// As a rack effect both channels carry the waveform at the centre balance and the "Amp" gain;
// an "Amp" change ramps over one block and then holds.
TEST_F (WaveGenTest, RackOutputIsTheWaveformTimesBalanceAndAmp)
{
    juce::MidiBuffer midi;

    // Renders one block and compares it with the oscillator's own buffer. The input of 0.3 does
    // not appear in the expected value, so this also shows that the block is overwritten and not
    // added to.
    const auto runAndCompare = [&] (float amp)
    {
        auto block = constantBlock (0.3f);
        generator->processBlock (block, midi);
        const auto& wave = generator->lfo.getBlockBuffer();

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; i += 7)
                ASSERT_NEAR (block.getSample (channel, i), wave[(size_t) i] * centreGain * amp, 1e-6f) << "sample " << i;
    };

    // The first block ramps the balance and "Amp" up from silence.
    for (int warmUp = 0; warmUp < 2; ++warmUp)
    {
        auto block = constantBlock (0.0f);
        generator->processBlock (block, midi);
    }

    runAndCompare (1.0f);

    parameter (WaveGenProcessor::ampIndex).setUnitValue (50.0f);
    // This block carries the ramp from 1.0 to 0.5 and so is not compared with a fixed gain. What
    // counts is that lastAmp ends on the new value, where the next block starts.
    auto ramped = constantBlock (0.0f);
    generator->processBlock (ramped, midi);
    EXPECT_FLOAT_EQ (generator->lastAmp, 0.5f);

    runAndCompare (0.5f);
}

TEST_F (WaveGenTest, OnlyTheChannelsTheBlockHasAreWritten)
{
    juce::MidiBuffer midi;

    for (const int channels : { 1, 2, 4 })
    {
        SCOPED_TRACE (channels);
        // The fill value marks untouched samples: channels beyond the second must still hold 0.25.
        // With one channel the inner loop does not run, and the check is that rendering copes
        // without a second channel.
        auto block = constantBlock (0.25f, blockSize, channels);
        generator->processBlock (block, midi);

        EXPECT_TRUE (allFinite (block));

        for (int channel = 2; channel < channels; ++channel)
            EXPECT_EQ (block.getSample (channel, 100), 0.25f);
    }
}

TEST_F (WaveGenTest, OddBlocksAndMissingRatesGiveFiniteAudio)
{
    juce::MidiBuffer midi;

    // The empty block comes first, and the largest is followed by a smaller one, so growing and
    // shrinking sizes are both covered.
    for (const int n : { 0, 1, 2, 3, 4096, 512 })
    {
        SCOPED_TRACE (n);
        auto block = constantBlock (0.5f, n);
        generator->processBlock (block, midi);
        EXPECT_TRUE (allFinite (block));
        EXPECT_LE (block.getMagnitude (0, 0, n), 1.0f);
    }

    // Without a device rate the rate is not touched and the generator stays silent.
    shared->deviceSetup.sampleRate = 0.0;
    // This generator is prepared with a proper sample rate, and only the device setup lacks one.
    // The increment still stays 0, so the rate is taken from the device and not from
    // prepareToPlay.
    WaveGenProcessor silent;
    silent.setPlayHead (&hostPlayHead);
    silent.prepareToPlay (sampleRate, blockSize);
    // Filled with 0.5, so silence afterwards shows that the input was replaced and not passed
    // through.
    auto block = constantBlock (0.5f);
    silent.processBlock (block, midi);

    EXPECT_EQ (silent.lfo.toneIncrement, 0.0f);
    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
}

//==============================================================================
TEST_F (WaveGenTest, BarFractionOfSongPositions)
{
    // Builds a position from optional parts. An empty one stays unset, as when a host does not
    // report it.
    const auto at = [] (juce::Optional<double> bpm, juce::Optional<int> numerator, juce::Optional<double> ppq)
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setBpm (bpm);
        position.setPpqPosition (ppq);

        if (numerator.hasValue())
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { *numerator, 4 });

        return WaveGenProcessor::getBarFraction (position);
    };

    // Six quarter notes are 1.5 bars of four, which leaves 0.5. In the next row 7.5 quarters are
    // 2.5 bars of three.
    EXPECT_DOUBLE_EQ (at (120.0, 4, 6.0), 0.5);
    EXPECT_DOUBLE_EQ (at (120.0, 3, 7.5), 0.5);
    EXPECT_DOUBLE_EQ (at (120.0, {}, 3.0), 0.5);     // no signature: a bar of 2
    EXPECT_DOUBLE_EQ (at (120.0, 1, 3.0), 0.5);      // short bars count as 2
    // A tempo of 0, a position before the start, a missing position and NaN all give 0, the start
    // of a bar.
    EXPECT_DOUBLE_EQ (at (0.0, 4, 6.0), 0.0);
    EXPECT_DOUBLE_EQ (at (120.0, 4, -2.0), 0.0);
    EXPECT_DOUBLE_EQ (at (120.0, 4, {}), 0.0);
    EXPECT_DOUBLE_EQ (at (120.0, 4, std::numeric_limits<double>::quiet_NaN()), 0.0);
    // A tempo that is missing is treated differently from one of 0: the position still counts, and
    // 5 quarters are 1.25 bars.
    EXPECT_DOUBLE_EQ (at ({}, 4, 5.0), 0.25);
}

// Starting playback at quarter note 6 in 4/4 (half a bar in) jumps the tone oscillator to the
// phase it would have had since the bar began, by at most 15000 samples.
TEST_F (WaveGenTest, PlaybackStartAlignsThePhaseToTheBar)
{
    // An expectedJumpCap of 0 marks the row where the jump is not cut short. There a cycle lasts
    // 4500 samples, so the way to any phase is shorter than 15000. With 2 measures a cycle lasts
    // 192000 samples, and the quarter of it that is needed, 48000, is more than the limit.
    const struct { float measures; float expectedJumpCap; } cases[] = {
        { 3.0f / 64.0f, 0.0f },       // 10.67 Hz: the whole way in under a cycle
        { 2.0f, 15000.0f },           // 0.25 Hz: a quarter cycle away, capped
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.measures);
        SetUp();
        setMeasures (c.measures);
        generator->updateRate();

        const float before = generator->lfo.phase;
        const float increment = generator->lfo.toneIncrement;

        setSong (120.0, 4, 6.0, true);
        generator->syncToSongPosition (shared->getCurrentPosition());

        if (c.expectedJumpCap == 0.0f)
        {
            // Half a bar at 120 bpm is 1 s, or 48000 samples. At 10.67 Hz that is 10.67 cycles, so
            // the phase ends at about two thirds of a cycle, wherever it was before.
            const float target = std::fmod (48000.0f * increment, twoPi);
            EXPECT_NEAR (generator->lfo.phase, target, 1.5f * increment);
        }
        else
        {
            // A capped jump does not reach the bar's phase, so the result depends on where the
            // oscillator stood before.
            EXPECT_NEAR (generator->lfo.phase, std::fmod (before + c.expectedJumpCap * increment, twoPi), 1e-3f);
        }
    }
}

TEST_F (WaveGenTest, SyncOnlyWhilePlayingInMeasuresAndNeverWithoutARate)
{
    setSong (120.0, 4, 6.0, true);
    // Also the reference for the second generator below, because a new oscillator begins at the
    // same phase.
    const float start = generator->lfo.phase;

    // Hz rate: nothing.
    generator->updateRate();
    generator->syncToSongPosition (shared->getCurrentPosition());
    EXPECT_EQ (generator->lfo.phase, start);

    // Measures but no rate computed yet (master increment 0): nothing.
    WaveGenProcessor fresh;
    fresh.getEffectParameter (WaveGenProcessor::freqIndex).setBeatQuantisation (3);
    fresh.syncToSongPosition (shared->getCurrentPosition());
    EXPECT_EQ (fresh.lfo.phase, start);

    // Damaged transports in measures: the phase stays a finite phase.
    setMeasures (0.5f);
    generator->updateRate();

    // Each value is used for both the tempo and the position. None of them may leave the phase
    // outside 0 up to, but not including, 2 pi, which is checked after every step.
    const double badValues[] = { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };

    for (const auto bad : badValues)
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setIsPlaying (true);
        position.setBpm (bad);
        position.setPpqPosition (bad);
        generator->syncToSongPosition (position);

        EXPECT_TRUE (std::isfinite (generator->lfo.phase));
        EXPECT_GE (generator->lfo.phase, 0.0f);
        EXPECT_LT (generator->lfo.phase, twoPi);
    }
}

// The jump happens once, when the transport starts; rendering on keeps the rate.
TEST_F (WaveGenTest, RenderingJumpsOnlyWhenPlaybackStarts)
{
    setMeasures (3.0f / 64.0f);
    // Rendered before the song is set to play, so the next block is the one in which the transport
    // starts.
    generator->renderLfoBlock (blockSize);
    const float increment = generator->lfo.toneIncrement;

    setSong (120.0, 4, 6.0, true);
    generator->renderLfoBlock (blockSize);
    // The jump lands on the phase 48000 samples into the bar, and the block rendered after it adds
    // its own length.
    const float target = std::fmod (48000.0f * increment + (float) blockSize * increment, twoPi);
    EXPECT_NEAR (generator->lfo.phase, target, 2.0f * increment);

    const float afterStart = generator->lfo.phase;
    // The song position is not set again, so a second jump would return to the same target.
    // Instead the phase moves on by exactly one block.
    generator->renderLfoBlock (blockSize);
    EXPECT_NEAR (generator->lfo.phase, std::fmod (afterStart + (float) blockSize * increment, twoPi), 1e-3f);
}

//==============================================================================
TEST_F (WaveGenTest, OscillatorSettingsRoundTripInTheirChild)
{
    generator->lfo.setShape ((int) LfoShape::Triangle);
    parameter (WaveGenProcessor::warpIndex).setUnitValue (-40.0f);
    parameter (WaveGenProcessor::toneIndex).setUnitValue (5.0f);

    juce::ValueTree tree ("state");
    generator->saveExtraState (tree);

    const auto child = tree.getChildWithName ("WaveGenProcessor");
    ASSERT_TRUE (child.isValid());
    EXPECT_EQ ((int) child["waveType"], (int) LfoShape::Triangle);

    // This generator has no play head, and without one parameter changes do not reach the
    // oscillator. The values below can therefore only come from the restore itself.
    WaveGenProcessor restored;
    restored.restoreExtraState (tree);

    EXPECT_EQ (restored.lfo.waveType.get(), LfoShape::Triangle);
    EXPECT_FLOAT_EQ (restored.lfo.skew, -0.4f);
    EXPECT_NEAR (restored.lfo.getTone(), 5.0f, 1e-4f);
}

TEST_F (WaveGenTest, AnAudioOscillatorCountsInNotesAndDecibels)
{
    generator->setupAsAudioOscillator();
    auto& freq = parameter (WaveGenProcessor::freqIndex);
    auto& amp = parameter (WaveGenProcessor::ampIndex);

    EXPECT_EQ (freq.getUnits(), "semis");
    EXPECT_EQ (amp.getUnits(), "dB");

    // As an audio oscillator "Freq" takes MIDI note numbers, and 69 is 440 Hz.
    freq.getValueObject()->setValue (69.0f);
    amp.setUnitValue (-6.0f);
    generator->renderLfoBlock (blockSize);
    generator->renderLfoBlock (blockSize);

    EXPECT_NEAR (generator->lfo.toneIncrement, incrementFor (440.0), 1e-6f);
    // Decibels become a linear gain: -6 dB is 10^(-6/20), about 0.501.
    EXPECT_FLOAT_EQ (generator->lastAmp, std::pow (10.0f, -0.3f));
    EXPECT_EQ (generator->lfo.stepMode.get(), LfoStepMode::BandLimited);
}
