/*
 * Tests a filter effect whose cutoff is moved by the Freq parameter, a built-in oscillator and a
 * modulation value set by its owner. Processing a block combines the three and updates the filter
 * design, which designLock guards, if the cutoff has moved far enough. The device rate lives in an
 * object shared by the processors, so the fixture sets it before preparing and puts it back
 * afterwards. Further tests cover saved and damaged state, bad audio, mono blocks, allocations and
 * fast sweeps.
 */
#include "dsp/blocks/BlockChecks.h"
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/base/InternalEffectFactory.h"
#include "platform/dsp_filters/DesignTraits.h"
#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    class AutoFilterTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            savedDeviceRate = effect.shared->deviceSetup.sampleRate;
            // Blocks go by this rate rather than the one given to prepareToPlay; at 0 the filter
            // would pass its input unchanged.
            effect.shared->deviceSetup.sampleRate = sampleRate;
            prepare (effect);
        }

        // Without this, whatever uses the shared object next would find this fixture's rate.
        void TearDown() override    { effect.shared->deviceSetup.sampleRate = savedDeviceRate; }

        // Needed for each further filter that a test runs. It does not set the device rate but
        // relies on SetUp having done so.
        static void prepare (AutoFilterProcessor& processor)
        {
            processor.setPlayHead (&processor.shared->playHead);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        MidiParam& parameter (AutoFilterProcessor::ParameterIndex index)   { return effect.getEffectParameter (index); }

        double designValue (AutoFilterProcessor& processor, int id)
        {
            // The design pointer and the index are used only while the lock is held, as a change
            // of kind alters the design. A parameter that the kind lacks gives NaN, which fails
            // every comparison instead of matching by chance.
            const juce::ScopedLock lock (processor.designLock);
            auto* design = processor.getDesign();
            const auto index = design->findParamId (id);
            return index >= 0 ? design->getParam (index) : std::numeric_limits<double>::quiet_NaN();
        }

        double cutoff()     { return designValue (effect, Dsp::idFrequency); }

        void runBlock (int length = blockSize)
        {
            auto block = noiseBlock (length, 3);
            juce::MidiBuffer midi;
            effect.processBlock (block, midi);
        }

        double measureGainDb (double frequency)
        {
            return steadySineGainDb (effect, frequency, sampleRate, blockSize, 24000, 9600);
        }

        double savedDeviceRate = 0.0;
        AutoFilterProcessor effect;
    };

    //==============================================================================
    TEST_F (AutoFilterTest, ANewFilterIsALowPassJustAboveEightKilohertz)
    {
        EXPECT_EQ (effect.getName(), "AutoFilter");
        EXPECT_EQ (effect.filterType, 1);
        {
            const juce::ScopedLock lock (effect.designLock);
            EXPECT_EQ (effect.getDesign()->getFamilyId(), Dsp::familyRbj);
            EXPECT_EQ (effect.getDesign()->getTypeId(), Dsp::typeLowPass);
        }
        EXPECT_NEAR (cutoff(), 8000.1, 0.01);
        EXPECT_DOUBLE_EQ (designValue (effect, Dsp::idQ), 1.0);
        EXPECT_DOUBLE_EQ (designValue (effect, Dsp::idSampleRate), sampleRate);

        // A new filter starts at 8000.1 Hz, which is not the parameter's default of 3160.6 Hz, so
        // going back to the default changes how it sounds.
        auto& freq = parameter (AutoFilterProcessor::freqIndex);
        EXPECT_NEAR (freq.getProportion(), 0.7419f, 1.0e-4f);
        EXPECT_NEAR (freq.convertFrom0to1 (freq.getDefaultValue()), 3160.6f, 0.1f);
        EXPECT_NEAR (freq.getNormalisableRange().skew, 0.5746f, 1.0e-3f) << "stored for hosts";
        EXPECT_EQ (freq.getUnits(), "Hz");

        auto& res = parameter (AutoFilterProcessor::resIndex);
        EXPECT_FLOAT_EQ (res.getUnitValue(), 1.0f);
        EXPECT_FLOAT_EQ (res.getDefaultValue(), 0.5f);

        // The order matters as well as the names: first the two parameters for enabling and mix,
        // then the filter's own two, then the oscillator's four.
        const char* identifiers[] { "intPlugEnabled", "Mix", "Freq", "Res", "LFOFreq", "LFOAmp", "LFOWarp", "LFOPhase" };
        const char* names[] { "Enabled", "Mix", "Freq", "Res", "LFO Freq", "LFO %", "Warp", "Phase" };
        const ObjectWithParamArray& array = effect;
        ASSERT_EQ (array.getNumParameters(), 8);
        ASSERT_EQ (effect.getParameters().size(), 8);

        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ (array.getParameter (i)->getIdentifierText(), identifiers[i]) << i;
            EXPECT_EQ (array.getParameter (i)->getName (16), names[i]) << i;
        }

        // Each of these four shares its value object with the oscillator's own parameter, so a
        // write to one is seen by the other. Pairing them by i needs both enums to list the four
        // in the same order.
        for (int i = 0; i < 4; ++i)
        {
            auto& own = parameter ((AutoFilterProcessor::ParameterIndex) (AutoFilterProcessor::lfoFreqIndex + i));
            auto& lfos = effect.lfoEffect.getEffectParameter ((WaveGenProcessor::ParameterIndex) i);
            EXPECT_EQ (own.getValueObject(), lfos.getValueObject()) << i;
        }

        EXPECT_EQ (array.getParameter (0)->getValueObject(), effect.enabledParam.getValueObject());
        EXPECT_EQ (array.getParameter (1)->getValueObject(), effect.mixParam.getValueObject());
        EXPECT_FLOAT_EQ (effect.lfoEffect.enabledParam.getUnitValue(), 1.0f);
        EXPECT_EQ (effect.lfoEffect.lfo.waveType.get(), LfoShape::Sine);
    }

    TEST_F (AutoFilterTest, TheCutoffFollowsFreqTheOscillatorAndTheOwnersModulation)
    {
        struct Case
        {
            const char* name;
            float freqHz, lfoPercent, modulation;
            double lowest, highest, tolerance;
        };

        // Modulation moves the parameter's position, not its hertz, so full depth reaches
        // unequally far up and down. The result stops at the ends of the range: at 20 Hz when
        // starting from 1 kHz, at 20000 Hz when starting from 8000.1 Hz.
        const Case cases[] {
            { "no modulation keeps Freq",        1000.0f,  0.0f,   0.0f, 1000.0, 1000.0, 0.01 },
            { "owner's modulation of 1",         1000.0f,  0.0f,   1.0f, 8415.0, 8415.0, 5.0 },
            { "non-finite modulation counts 0",  1000.0f,  0.0f,   std::numeric_limits<float>::quiet_NaN(), 1000.0, 1000.0, 0.01 },
            { "full depth from 1 kHz",           1000.0f,  100.0f, 0.0f, 20.0,   3956.0, 10.0 },
            { "full depth from 8000.1 Hz",       8000.1f,  100.0f, 0.0f, 2476.0, 20000.0, 10.0 },
        };

        for (const auto& c : cases)
        {
            // A new filter per case starts the oscillator afresh, so no phase or cutoff carries
            // over.
            AutoFilterProcessor filter;
            prepare (filter);
            filter.getEffectParameter (AutoFilterProcessor::freqIndex).setUnitValue (c.freqHz);
            filter.getEffectParameter (AutoFilterProcessor::lfoAmountIndex).setUnitValue (c.lfoPercent);
            filter.getEffectParameter (AutoFilterProcessor::lfoFreqIndex).setUnitValue (2.0f);
            filter.frequencyModulation = c.modulation;

            auto lowest = 1.0e9, highest = 0.0;
            juce::MidiBuffer midi;

            // A little over one period of the 2 Hz oscillator.
            for (int start = 0; start < 30000; start += blockSize)
            {
                auto block = noiseBlock (blockSize, start);
                filter.processBlock (block, midi);
                // The cutoff is seen only once per block, so the true extremes may fall between
                // two readings, which the 10 Hz tolerance allows for. One period is 48000 / 2 =
                // 24000 samples, and the 59 blocks cover 30208.
                const auto f = designValue (filter, Dsp::idFrequency);
                lowest = std::min (lowest, f);
                highest = std::max (highest, f);
                ASSERT_TRUE (isBlockFinite (block, block.getNumChannels())) << c.name;
            }

            EXPECT_NEAR (lowest, c.lowest, c.tolerance) << c.name;
            EXPECT_NEAR (highest, c.highest, c.tolerance) << c.name;
        }
    }

    TEST_F (AutoFilterTest, SmallCutoffMovesLeaveTheDesignAlone)
    {
        parameter (AutoFilterProcessor::freqIndex).setUnitValue (1000.0f);
        // At depth 0 the oscillator adds nothing, which leaves frequencyModulation as the only
        // thing that moves the cutoff.
        parameter (AutoFilterProcessor::lfoAmountIndex).setUnitValue (0.0f);
        runBlock();
        ASSERT_NEAR (cutoff(), 1000.0, 0.01);

        // A marker the modulation step would overwrite if it redesigned.
        const auto marker = 5000.0;
        {
            const juce::ScopedLock lock (effect.designLock);
            // The value goes straight into the design, behind the modulation step's back. That
            // step compares with the cutoff it last applied, not with the design, so the marker
            // alone does not trigger a redesign.
            effect.getDesign()->setParamById (Dsp::idFrequency, marker);
        }

        // About 0.005 Hz: position steps of 1.75e-4 per Hz at 1 kHz, half of the modulation.
        effect.frequencyModulation = 1.75e-6f;
        // Half of 1.75e-6 is 8.75e-7 of position, and divided by 1.75e-4 per Hz that is 0.005 Hz,
        // too little for a new design.
        runBlock();
        EXPECT_DOUBLE_EQ (cutoff(), marker);

        // About 1 Hz.
        effect.frequencyModulation = 3.5e-4f;
        // 3.5e-4 / 2 / 1.75e-4 = 1 Hz is enough, and the marker gives way to 1001 Hz. The smallest
        // move that counts lies somewhere between these two.
        runBlock();
        EXPECT_NEAR (cutoff(), 1001.0, 0.1);
    }

    TEST_F (AutoFilterTest, WithTheOscillatorOffItStandsAndSoDoesTheCutoff)
    {
        parameter (AutoFilterProcessor::lfoFreqIndex).setUnitValue (5.0f);
        runBlock();
        // One block at 5 Hz has moved the oscillator on by 5 × 512 / 48000 = 0.053 of a period, so
        // the phase kept here is not simply the starting one.
        const auto phase = effect.lfoEffect.lfo.phase;
        const auto before = cutoff();

        effect.lfoEffect.enabledParam.setUnitValue (0.0f);

        for (int i = 0; i < 20; ++i)
            runBlock();

        // The comparison is exact: twenty blocks must not advance the phase at all, and the cutoff
        // stays where it was when the oscillator was switched off.
        EXPECT_EQ (effect.lfoEffect.lfo.phase, phase);
        EXPECT_DOUBLE_EQ (cutoff(), before);
    }

    TEST_F (AutoFilterTest, ItPassesTheLowsAndCutsAboveTheCutoff)
    {
        // The new filter's cutoff where the oscillator leaves it.
        effect.lfoEffect.enabledParam.setUnitValue (0.0f);
        // A Q of 1 lifts the response a little below the cutoff, so the gain at 1 kHz is slightly
        // above 0 dB.
        EXPECT_NEAR (measureGainDb (1000.0), 0.06, 0.03);

        parameter (AutoFilterProcessor::freqIndex).setUnitValue (1000.0f);
        parameter (AutoFilterProcessor::lfoAmountIndex).setUnitValue (0.0f);
        // Two octaves above the cutoff, an analogue second-order low-pass with a Q of 1 gives
        // -23.8 dB. The bilinear transform stretches the frequency ratio from 4 to 4.09, which
        // makes it -24.2 dB.
        EXPECT_NEAR (measureGainDb (4000.0), -24.2, 0.3);
    }

    TEST_F (AutoFilterTest, KindsTakeOverWhatTheyShareAndResDrivesTheirSecondParameter)
    {
        parameter (AutoFilterProcessor::freqIndex).setUnitValue (1200.0f);
        effect.setFilterType (Dsp::typeLowShelf);

        // Both kinds have a rate and a cutoff, so these must survive the change; gain and slope
        // are new with the shelf.
        EXPECT_DOUBLE_EQ (designValue (effect, Dsp::idSampleRate), sampleRate);
        EXPECT_NEAR (cutoff(), 1200.0, 0.01);
        EXPECT_DOUBLE_EQ (designValue (effect, Dsp::idGain), -6.0);
        EXPECT_DOUBLE_EQ (designValue (effect, Dsp::idSlope), 1.0);

        auto& res = parameter (AutoFilterProcessor::resIndex);

        // For a shelf, Res maps linearly to gain: 0.25 gives -24 + 12 = -12 dB. No block runs
        // before the check, so a parameter change has to reach the design directly.
        for (const auto position : { 0.0f, 0.25f, 1.0f })
        {
            res.setNormalisedValue (position, true, 0.0);
            EXPECT_NEAR (designValue (effect, Dsp::idGain), -24.0 + 48.0 * position, 1.0e-4) << position;
        }

        res.setUnitValue (1.0f);
        effect.setFilterType (Dsp::typeHighPass);
        EXPECT_DOUBLE_EQ (designValue (effect, Dsp::idQ), 1.0);

        // Q grows exponentially with the position, from 1/16 at 0 through 1 in the middle to 16 at
        // 1. Position 0.75 gives 2 to the power of 2, which is 4.
        res.setNormalisedValue (0.75f, true, 0.0);
        EXPECT_NEAR (designValue (effect, Dsp::idQ), std::pow (2.0, 8.0 * 0.75 - 4.0), 1.0e-4);

        // The kind is set first because Res acts on the design in use. Bandwidth follows the same
        // curve as Q, so 0.25 gives 2 to the power of -2, again 0.25.
        effect.setFilterType (Dsp::typeBandPass1);
        res.setNormalisedValue (0.25f, true, 0.0);
        EXPECT_NEAR (designValue (effect, Dsp::idBandwidth), std::pow (2.0, 8.0 * 0.25 - 4.0), 1.0e-4);
    }

    TEST_F (AutoFilterTest, StateKeepsTheKindAndTheOscillator)
    {
        parameter (AutoFilterProcessor::lfoFreqIndex).setUnitValue (3.5f);
        effect.setFilterType (Dsp::typeBandStop);

        juce::ValueTree tree ("AutoFilter");
        effect.saveExtraState (tree);
        EXPECT_EQ ((int) tree["filterType"], Dsp::typeBandStop);
        ASSERT_GT (tree.getNumChildren(), 0);
        EXPECT_EQ (tree.getChild (0).getType().toString(), "LFO");

        // This filter is never prepared, so restoring must not depend on prepareToPlay having run.
        AutoFilterProcessor restored;
        restored.restoreExtraState (tree);
        EXPECT_EQ (restored.filterType, Dsp::typeBandStop);
        EXPECT_FLOAT_EQ (restored.getEffectParameter (AutoFilterProcessor::lfoFreqIndex).getUnitValue(), 3.5f);
        {
            const juce::ScopedLock lock (restored.designLock);
            EXPECT_EQ (restored.getDesign()->getTypeId(), Dsp::typeBandStop);
        }
    }

    TEST_F (AutoFilterTest, StoredKindsOfEveryShape)
    {
        struct Case
        {
            const char* name;
            juce::var stored;
            bool present;
            int expectedType, expectedDesign;
        };

        // The stored number and the design can differ: 42 and -1 are kept as read while the design
        // stays as it was. Unusable text and infinity change neither, hence 9, the all-pass set
        // beforehand. A missing property is treated differently and selects kind 1.
        const Case cases[] {
            { "missing",            {},                 false, 1,  Dsp::typeLowPass },
            { "3",                  3,                  true,  3,  Dsp::typeBandPass1 },
            { "text from XML",      "7",                true,  7,  Dsp::typeHighShelf },
            { "out of range",       42,                 true,  42, Dsp::typeAllPass },
            { "negative",           -1,                 true,  -1, Dsp::typeAllPass },
            { "not a number",       "shelf",            true,  9,  Dsp::typeAllPass },
            { "not finite",         std::numeric_limits<double>::infinity(), true, 9, Dsp::typeAllPass },
        };

        for (const auto& c : cases)
        {
            AutoFilterProcessor filter;
            // Starting from the all-pass tells a refused value, which leaves it in place, from a
            // fallback to the low-pass.
            filter.setFilterType (Dsp::typeAllPass);

            juce::ValueTree tree ("AutoFilter");

            if (c.present)
                tree.setProperty ("filterType", c.stored, nullptr);

            filter.restoreExtraState (tree);
            EXPECT_EQ (filter.filterType, c.expectedType) << c.name;
            {
                const juce::ScopedLock lock (filter.designLock);
                EXPECT_EQ (filter.getDesign()->getTypeId(), c.expectedDesign) << c.name;
            }

            // 42 is saved as 42 again, so loading and saving does not lose a kind that the filter
            // cannot build.
            juce::ValueTree written ("AutoFilter");
            filter.saveExtraState (written);
            EXPECT_EQ ((int) written["filterType"], c.expectedType) << c.name << ": written back as read";
        }
    }

    /** Sets every property of the tree and of its descendants to value. */
    void spoil (juce::ValueTree tree, const juce::var& value)
    {
        // A ValueTree is a handle to shared data, so these writes reach the caller's tree although
        // it is passed by value. Existing properties are overwritten and none are added, so the
        // indices stay valid during the loop.
        for (int i = 0; i < tree.getNumProperties(); ++i)
            tree.setProperty (tree.getPropertyName (i), value, nullptr);

        for (auto child : tree)
            spoil (child, value);
    }

    TEST_F (AutoFilterTest, ASpoiltOscillatorStateLeavesTheFilterWorking)
    {
        juce::ValueTree saved ("AutoFilter");
        effect.saveExtraState (saved);

        const juce::var spoilers[] { "garbage", std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(), -1.0e30, juce::var() };

        for (const auto& value : spoilers)
        {
            SCOPED_TRACE (value.toString());
            // A deep copy for each value keeps the damage from one round out of the next.
            auto tree = saved.createCopy();
            spoil (tree.getChildWithName ("LFO"), value);
            // The filter's own property stays valid, so a failure can only come from the
            // oscillator's state.
            tree.setProperty ("filterType", 1, nullptr);

            AutoFilterProcessor filter;
            prepare (filter);
            filter.restoreExtraState (tree);

            juce::MidiBuffer midi;

            for (int n = 0; n < 20; ++n)
            {
                auto block = noiseBlock (blockSize, n);
                filter.processBlock (block, midi);
                ASSERT_TRUE (isBlockFinite (block, 2)) << n;
            }

            const juce::ScopedLock lock (filter.designLock);
            // Finite audio alone would not be enough, because a bad block is replaced by silence;
            // the design itself is checked too.
            EXPECT_TRUE (std::isfinite (filter.getDesign()->getParam (1)));
        }
    }

    TEST_F (AutoFilterTest, TheFactoryMakesItUnderTwo)
    {
        auto made = createInternalEffect (AutoFilterProcessor::effectTypeNumber);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getName(), "AutoFilter");
        // The cast checks the class itself, which a matching name would not prove.
        EXPECT_NE (dynamic_cast<AutoFilterProcessor*> (made.get()), nullptr);
        EXPECT_EQ (made->getParameters().size(), 8);
    }

    TEST_F (AutoFilterTest, WithoutADeviceRateTheBlockPassesAndTheOscillatorStands)
    {
        AutoFilterProcessor filter;
        prepare (filter);
        // The filter was prepared at 48 kHz, yet this shared rate decides whether the block is
        // processed.
        filter.shared->deviceSetup.sampleRate = 0.0;

        const auto phase = filter.lfoEffect.lfo.phase;
        const auto input = noiseBlock (blockSize, 5);
        auto block = input;
        juce::MidiBuffer midi;
        filter.processInternal (block, midi);
        // Put back before the checks, because a failing ASSERT leaves the test at once and other
        // filters use the same rate.
        filter.shared->deviceSetup.sampleRate = sampleRate;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (c, i), input.getSample (c, i));

        EXPECT_EQ (filter.lfoEffect.lfo.phase, phase);
    }

    TEST_F (AutoFilterTest, AMonoBlockIsFilteredLikeTheFirstChannelOfAStereoOne)
    {
        AutoFilterProcessor stereo;
        prepare (stereo);

        juce::MidiBuffer midi;

        // Several blocks in a row also compare the state carried from one to the next. Exact
        // equality needs the same arithmetic for one channel as for two, and oscillators that
        // advance alike.
        for (int n = 0; n < 4; ++n)
        {
            auto both = noiseBlock (blockSize, n, 2);
            auto mono = noiseBlock (blockSize, n, 1);
            stereo.processInternal (both, midi);
            effect.processInternal (mono, midi);

            ASSERT_EQ (mono.getNumChannels(), 1);

            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (mono.getSample (0, i), both.getSample (0, i)) << n << " " << i;
        }
    }

    TEST_F (AutoFilterTest, ABadBlockIsSilencedAndLongBlocksAreFiltered)
    {
        juce::MidiBuffer midi;
        auto poisoned = noiseBlock (blockSize, 1);
        poisoned.setSample (1, 10, std::numeric_limits<float>::quiet_NaN());
        effect.processInternal (poisoned, midi);
        // One NaN in the second channel silences the whole block in both channels.
        EXPECT_EQ (poisoned.getMagnitude (0, blockSize), 0.0f);

        auto next = noiseBlock (blockSize, 2);
        effect.processInternal (next, midi);
        EXPECT_TRUE (isBlockFinite (next, next.getNumChannels()));
        // Sound in the next block shows that the filter has recovered. A NaN left in a recursive
        // filter's state would spoil all later output, and a filter stuck in silence would pass
        // the finite check alone.
        EXPECT_GT (next.getMagnitude (0, blockSize), 0.0f);

        // 2048 samples are four times the prepared length, so the block size given to
        // prepareToPlay is not an upper limit.
        auto longBlock = noiseBlock (4 * blockSize, 3);
        effect.processInternal (longBlock, midi);
        EXPECT_TRUE (isBlockFinite (longBlock, longBlock.getNumChannels()));
        EXPECT_GT (longBlock.getMagnitude (0, 4 * blockSize), 0.0f);
    }

    TEST_F (AutoFilterTest, BlocksAtTheSteadyLengthAllocateNothing)
    {
        // The first block may still size internal buffers, so it runs before counting starts.
        runBlock();
        auto block = noiseBlock (blockSize, 8);
        juce::MidiBuffer midi;

        AllocationCounter counter;

        for (int i = 0; i < 8; ++i)
        {
            // A new modulation value moves the cutoff from the second pass on, so redesigning is
            // covered as well as filtering.
            effect.frequencyModulation = 0.1f * (float) i;
            effect.processBlock (block, midi);
        }

        EXPECT_EQ (counter.getCount(), 0u);
    }

    // Automation sweeping "Freq" end to end (20 Hz to 20 kHz) in 5 ms: kinds whose gain peaks at 0 dB, at both
    // ends of "Res", stay within twice the tone, as the gliding sections never ring above it.
    TEST_F (AutoFilterTest, FastSweepsOfFreqStayWithinTheFiltersGain)
    {
        for (const auto type : { Dsp::typeBandPass, Dsp::typeBandStop, Dsp::typeAllPass })
            for (const auto res : { 0.0f, 1.0f })
            {
                AutoFilterProcessor filter;
                prepare (filter);
                // The kind comes before Res so that Res sets the second parameter of the kind
                // under test. With the oscillator's depth at 0, only the sweep moves the cutoff.
                filter.setFilterType (type);
                filter.getEffectParameter (AutoFilterProcessor::lfoAmountIndex).setUnitValue (0.0f);
                filter.getEffectParameter (AutoFilterProcessor::resIndex).setNormalisedValue (res, true, 0.0);
                const auto peak = sweptSinePeak (filter, filter.getEffectParameter (AutoFilterProcessor::freqIndex),
                                                 1000.0, sampleRate, AutomationSweep {});
                EXPECT_LT (peak, 2.0) << "kind " << type << ", Res " << res;
            }
    }
}
