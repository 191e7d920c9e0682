/*
 * Checks TolvexProcessor, in which an envelope follower measures the input and its envelope moves
 * the mix and the cutoff of an auto filter. The fixture prepares one effect at 48 kHz and sends it
 * sine tones whose phase runs on from block to block, then tests read the envelope, the modulated
 * parameters, the cutoff or the output level. Other tests cover the track and trigger modes,
 * saving and restoring both members, and blocks of unusual shape.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/tolvex/TolvexProcessor.h"

#include "appdata/MySharedData.h"
#include "platform/dsp_filters/DesignTraits.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;

    // The test framework builds a new fixture for each test, so every test starts with an
    // untouched effect.
    class TolvexTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The device setup is reached through the shared data, so its rate is saved here and
            // put back in TearDown. The device rate and the prepared rate are made equal, so code
            // that reads either one sees 48 kHz.
            savedDeviceRate = tolvex.shared->deviceSetup.sampleRate;
            tolvex.shared->deviceSetup.sampleRate = sampleRate;
            tolvex.setPlayHead (&tolvex.shared->playHead);
            tolvex.prepareToPlay (sampleRate, blockSize);
        }

        // Runs even after a failed assertion has ended the test body, and the effect member still
        // exists at this point.
        void TearDown() override    { tolvex.shared->deviceSetup.sampleRate = savedDeviceRate; }

        MidiParam& parameter (TolvexProcessor::ParameterIndex index)   { return tolvex.getEffectParameter (index); }

        // The level is that of the sine's peak, so its RMS is 3.01 dB lower. The offset is the
        // position of the block's first sample within the running tone.
        static juce::AudioBuffer<float> toneBlock (double frequency, float decibels, int offset, int channels = 2)
        {
            auto block = sineBlock (frequency, sampleRate, blockSize, offset, channels);
            block.applyGain (juce::Decibels::decibelsToGain (decibels));
            return block;
        }

        /** Runs blocks of the tone; returns the output's RMS over the last ones, in dB. */
        double runTone (double frequency, float decibels, int blocks, int& offset)
        {
            double sum = 0.0;
            int counted = 0;

            // The offset belongs to the caller and moves on with each block, so a later call at
            // the same frequency continues the sine without a jump.
            for (int i = 0; i < blocks; ++i, offset += blockSize)
            {
                auto block = toneBlock (frequency, decibels, offset);
                juce::MidiBuffer midi;
                tolvex.processBlock (block, midi);

                // The first half of the blocks only lets the envelope and filter settle: of 20
                // blocks, 10 to 19 are measured. At least one block is needed, as otherwise the
                // mean would divide by zero.
                if (i >= blocks / 2)
                {
                    const auto rms = block.getRMSLevel (0, 0, blockSize);
                    // Squares are averaged, not levels in dB, which gives the true RMS over
                    // equally long blocks. A block holds 10 cycles at 1000 Hz and 40 at 4000 Hz,
                    // so no part cycle distorts it.
                    sum += (double) rms * rms;
                    ++counted;
                }
            }

            return juce::Decibels::gainToDecibels (std::sqrt (sum / counted), -200.0);
        }

        double cutoff()
        {
            // The lock is held over both fetching the design and reading from it, so the design
            // cannot be swapped in between by code that takes the same lock.
            const juce::ScopedLock lock (tolvex.autoFilter.designLock);
            auto* design = tolvex.autoFilter.getDesign();
            return design->getParam (design->findParamId (Dsp::idFrequency));
        }

        double savedDeviceRate = 0.0;
        TolvexProcessor tolvex;
    };
}

TEST_F (TolvexTest, NewEffectHasItsAmountsAndStartsInTrackMode)
{
    EXPECT_EQ (tolvex.getName(), "Tolvex");
    EXPECT_EQ (tolvex.enabledParam.getUnitValue(), 0.0f);
    EXPECT_EQ (tolvex.follower.enabledParam.getUnitValue(), 1.0f);
    EXPECT_EQ (tolvex.autoFilter.enabledParam.getUnitValue(), 1.0f);
    EXPECT_FLOAT_EQ (parameter (TolvexProcessor::mixIndex).getUnitValue(), 100.0f);
    EXPECT_EQ (tolvex.getParameters().size(), 20);

    struct Amount { TolvexProcessor::ParameterIndex index; const char* name; float value; };

    for (const auto& a : { Amount { TolvexProcessor::mixModIndex, "Mix Mod", 50.0f }, Amount { TolvexProcessor::freqModIndex, "Freq Mod", 50.0f },
                           Amount { TolvexProcessor::resModIndex, "Res Mod", 0.0f }, Amount { TolvexProcessor::lfoFreqModIndex, "LFO F Mod", 0.0f },
                           Amount { TolvexProcessor::lfoAmpModIndex, "LFO Amp Mod", 0.0f } })
    {
        auto& amount = parameter (a.index);
        EXPECT_EQ (amount.getName (64), a.name);
        EXPECT_FLOAT_EQ (amount.getUnitValue(), a.value) << a.name;
        // The default is a proportion, not a percentage, and is the same for all five amounts
        // although two start at 50 and three at 0.
        EXPECT_FLOAT_EQ (amount.getDefaultValue(), 0.5f) << a.name;
    }

    const char* aliasNames[] { "Mix", "Track Mode", "Threshold", "Attack", "Decay", "Sustain", "Release", "Attack Slope",
                               "Release Slope" };

    // The loop casts plain numbers to the index type, so it fixes the order of the first nine
    // parameters as well as their names.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (parameter ((TolvexProcessor::ParameterIndex) i).getName (64), aliasNames[i]);

    const char* filterNames[] { "Base", "Res", "Freq", "Amp", "Skew", "Phase" };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (parameter ((TolvexProcessor::ParameterIndex) (TolvexProcessor::baseIndex + i)).getName (64), filterNames[i]);

    EXPECT_FALSE (tolvex.follower.generator.isDecayEnabled());
    EXPECT_FALSE ((bool) parameter (TolvexProcessor::decayIndex).getValueObject()->enabledValue.getValue());
    EXPECT_FALSE ((bool) parameter (TolvexProcessor::sustainIndex).getValueObject()->enabledValue.getValue());

    // The type is given as a plain number, so renumbering the effect fails here.
    auto made = createInternalEffect (20);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "Tolvex");
}

TEST_F (TolvexTest, ModeSwitchRenamesEnablesAndSwitchesTheDecay)
{
    auto& mode = parameter (TolvexProcessor::modeIndex);

    mode.setValueNotifyingHost (1.0f);
    // Read straight after the change with no messages pumped in between, so on this thread the
    // renaming must already be done.
    EXPECT_EQ (mode.getName (64), "Trigger Mode");
    EXPECT_TRUE (tolvex.follower.generator.isDecayEnabled());
    EXPECT_TRUE ((bool) parameter (TolvexProcessor::decayIndex).getValueObject()->enabledValue.getValue());
    EXPECT_TRUE ((bool) parameter (TolvexProcessor::sustainIndex).getValueObject()->enabledValue.getValue());

    mode.setValueNotifyingHost (0.0f);
    EXPECT_EQ (mode.getName (64), "Track Mode");
    EXPECT_FALSE (tolvex.follower.generator.isDecayEnabled());

    // From another thread the decay switches at once and the renaming follows on the message thread.
    juce::Thread::launch ([&] { tolvex.parameterValueChanged (TolvexProcessor::modeIndex, 1.0f); });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return mode.getName (64) == "Trigger Mode"; }));
    EXPECT_TRUE (tolvex.follower.generator.isDecayEnabled());
}

TEST_F (TolvexTest, EnvelopeModulatesMixAndCutoff)
{
    parameter (TolvexProcessor::sustainIndex).setUnitValue (100.0f);
    parameter (TolvexProcessor::attackIndex).setUnitValue (1.0f);
    parameter (TolvexProcessor::releaseIndex).setUnitValue (5.0f);
    parameter (TolvexProcessor::mixIndex).setUnitValue (20.0f);

    int offset = 0;
    runTone (1000.0, -6.0f, 10, offset);
    EXPECT_FLOAT_EQ (tolvex.getEnvelope(), 1.0f);
    // The mix parameter itself carries the modulated value: 20 plus an envelope of 1 times the
    // "Mix Mod" amount of 50 gives 70. Once the envelope is back at 0, it must return to 20, so
    // the unmodulated value is not lost.
    EXPECT_NEAR (parameter (TolvexProcessor::mixIndex).getUnitValue(), 70.0f, 0.01f);
    // An amount of 50 with a full envelope already gives a modulation of 1, not 0.5.
    EXPECT_FLOAT_EQ (tolvex.autoFilter.frequencyModulation, 1.0f);

    // The JUCE conversion takes -100 dB as minus infinity, so this tone is digital silence. Its 40
    // blocks last 400 ms, time enough for the envelope to reach exactly 0.
    runTone (1000.0, -100.0f, 40, offset);
    EXPECT_EQ (tolvex.getEnvelope(), 0.0f);
    EXPECT_NEAR (parameter (TolvexProcessor::mixIndex).getUnitValue(), 20.0f, 0.01f);

    parameter (TolvexProcessor::freqModIndex).setUnitValue (0.0f);
    runTone (1000.0, -6.0f, 10, offset);
    EXPECT_FLOAT_EQ (tolvex.getEnvelope(), 1.0f);
    EXPECT_EQ (tolvex.autoFilter.frequencyModulation, 0.0f);
}

TEST_F (TolvexTest, LoudToneOpensTheFilterAndQuietOneClosesIt)
{
    parameter (TolvexProcessor::sustainIndex).setUnitValue (100.0f);
    parameter (TolvexProcessor::baseIndex).setUnitValue (1000.0f);
    // With no LFO depth and no mix modulation, the envelope alone moves the cutoff and the mix
    // stays at 100.
    parameter (TolvexProcessor::lfoAmpIndex).setUnitValue (0.0f);
    parameter (TolvexProcessor::mixModIndex).setUnitValue (0.0f);
    ASSERT_FLOAT_EQ (parameter (TolvexProcessor::freqModIndex).getUnitValue(), 50.0f);

    int offset = 0;
    const auto loudOut = runTone (4000.0, -12.0f, 20, offset);   // 200 ms
    // A full envelope lifts the cutoff from the 1000 Hz base to well above the 4000 Hz tone, which
    // then passes almost unchanged.
    EXPECT_NEAR (cutoff(), 8415.0, 15.0);
    EXPECT_NEAR (loudOut, -12.0 - 3.01, 1.0);   // RMS of a -12 dBFS sine, passed at about 0 dB

    const auto quietOut = runTone (4000.0, -60.0f, 60, offset);
    EXPECT_NEAR (cutoff(), 1000.0, 0.5);
    // Subtracting the input's RMS leaves the filter's gain. The tone lies two octaves above the
    // 1000 Hz cutoff, and at 12 dB per octave that makes about -24 dB.
    EXPECT_NEAR (quietOut - (-60.0 - 3.01), -24.0, 1.5);
}

TEST_F (TolvexTest, StateKeepsMembersAndRepairsTheThreshold)
{
    parameter (TolvexProcessor::thresholdIndex).setUnitValue (-20.0f);
    parameter (TolvexProcessor::baseIndex).setUnitValue (1000.0f);

    juce::ValueTree tree ("Tolvex");
    tolvex.saveExtraState (tree);
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "AutoFilter");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "EnvelopeFollower");

    TolvexProcessor loaded;
    loaded.restoreExtraState (tree);

    auto& threshold = loaded.getEffectParameter (TolvexProcessor::thresholdIndex);
    EXPECT_NEAR (threshold.getUnitValue(), -20.0f, 0.01f) << "a stored threshold in range is kept";
    EXPECT_EQ (threshold.getUnits(), "dB");
    EXPECT_FLOAT_EQ (threshold.getNormalisableRange().start, -100.0f);
    EXPECT_FLOAT_EQ (threshold.getNormalisableRange().end, -6.0f);
    // The range is skewed: its middle gives -40 dB, while a linear one would give -53 dB.
    EXPECT_NEAR (threshold.convertFrom0to1 (0.5f), -40.0f, 0.01f);

    auto& base = loaded.getEffectParameter (TolvexProcessor::baseIndex);
    EXPECT_NEAR (base.getUnitValue(), 1000.0f, 0.5f);
    EXPECT_NEAR (base.getNormalisableRange().skew, 0.2f, 1e-6f);
    // Reading the proportion and setting it again returns 1000 Hz only if both directions use the
    // same mapping. The skew in the range is checked above but must not take part in either.
    const auto proportion = base.getProportion();
    base.setValue (proportion);
    EXPECT_NEAR (base.getUnitValue(), 1000.0f, 0.5f) << "the mel mapping still decides";

    // A tree without members leaves them as they are; an unusable threshold falls back to -40 dB.
    threshold.setUnits ("%");
    loaded.restoreExtraState (juce::ValueTree ("Tolvex"));
    EXPECT_NEAR (threshold.getUnitValue(), -40.0f, 0.01f);
    EXPECT_EQ (threshold.getUnits(), "dB");
}

TEST_F (TolvexTest, OddBlocksPassSafelyWithoutAllocating)
{
    auto stereo = toneBlock (1000.0, -6.0f, 0);
    auto mono = toneBlock (1000.0, -6.0f, 0, 1);
    juce::AudioBuffer<float> shortBlock (2, 31), empty (2, 0);
    shortBlock.clear();
    juce::MidiBuffer midi;
    // One ordinary block runs before the counter exists, and all buffers are made by then, so only
    // the later blocks are counted.
    tolvex.processBlock (stereo, midi);

    AllocationCounter counter;

    // Blocks are processed in place, so from the second round on the stereo and mono inputs are
    // the outputs of the round before. The 31-sample and empty blocks come between full ones, so
    // the effect has to cope with changing lengths and channel counts without a new prepareToPlay.
    for (int i = 0; i < 10; ++i)
        for (auto* block : { &stereo, &mono, &shortBlock, &empty })
        {
            tolvex.processBlock (*block, midi);
            EXPECT_GE (tolvex.getEnvelope(), 0.0f);
            EXPECT_LE (tolvex.getEnvelope(), 1.0f);
        }

    EXPECT_EQ (counter.getCount(), 0u);

    for (int c = 0; c < 2; ++c)
        EXPECT_TRUE (std::isfinite (stereo.getMagnitude (c, 0, blockSize)));
}
