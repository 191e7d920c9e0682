/*
 * Drives the ring modulator with known blocks and checks what comes out, along with its
 * parameters, its saved state and the sections inside it: flanger, chorus and filter. Feeding a
 * constant 1 gives the carrier itself, so the tests can measure it from the output alone. Where
 * two effects run side by side, makeRingMod gives both the same starting state, and they stay in
 * step by getting blocks of the same length. Settings are read from the effect's own parameters
 * and from the sections', so the link between the two is covered.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "support/MessagePump.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TempoSweepAllocations.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

#include <thread>
#include <vector>

namespace
{
    class RingModTest  : public ModulationTestRig
    {
    protected:
        void SetUp() override
        {
            ModulationTestRig::SetUp();
            ringMod = makeRingMod();
        }

        // Each call gives an independent effect, prepared and switched on, since a new one starts
        // with "Enabled" at 0. Its sections stay off until a test turns them on.
        std::unique_ptr<RingModProcessor> makeRingMod()
        {
            auto effect = std::make_unique<RingModProcessor>();
            effect->setPlayHead (&hostPlayHead);
            effect->prepareToPlay (sampleRate, blockSize);
            effect->getEffectParameter (RingModProcessor::enabledIndex).setUnitValue (1.0f);
            return effect;
        }

        static void process (RingModProcessor& effect, juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            effect.processBlock (block, midi);
        }

        std::unique_ptr<RingModProcessor> ringMod;
    };
}

//==============================================================================
TEST_F (RingModTest, ANewRingModIsOffWithItsSectionsOff)
{
    RingModProcessor fresh;
    EXPECT_EQ (fresh.getName(), "RingMod");
    EXPECT_EQ (fresh.uniqueId, 32);
    EXPECT_EQ (fresh.enabledParam.getUnitValue(), 0.0f);
    EXPECT_EQ (fresh.flanger.enabledParam.getUnitValue(), 0.0f);
    EXPECT_EQ (fresh.chorus.enabledParam.getUnitValue(), 0.0f);
    EXPECT_EQ (fresh.filter.enabledParam.getUnitValue(), 0.0f);
    EXPECT_TRUE (fresh.carrier.lfo.stereo.get());

    const char* names[] = { "Enabled", "Mix", "Freq", "Skew", "Phase", "Tone", "Tone Depth",
                            "Flanger Enable", "Flanger Mix", "Flanger F", "Flanger Feedback",
                            "Chorus Enable", "Chorus Mix", "Chorus F", "Chorus Depth",
                            "Filter Enable", "Filter Mix", "Filter F", "Filter Res" };
    // The names are listed in index order, so the loop also fixes which parameter each index
    // means. The count is asserted first to keep the loop inside the list.
    ASSERT_EQ (fresh.ObjectWithParamArray::getNumParameters(), 19);

    for (int i = 0; i < 19; ++i)
        EXPECT_EQ (fresh.getEffectParameter ((RingModProcessor::ParameterIndex) i).getName (100), names[i]);

    EXPECT_EQ (fresh.getEffectParameter (RingModProcessor::freqIndex).getUnits(), "meas");

    // The sections' presets.
    EXPECT_FLOAT_EQ (fresh.flanger.getEffectParameter (FlangerProcessor::mixIndex).getUnitValue(), 100.0f);
    EXPECT_NEAR (fresh.flanger.getEffectParameter (FlangerProcessor::feedbackIndex).getUnitValue(), 10.0f, 1.0e-4f);
    EXPECT_NEAR (fresh.flanger.getEffectParameter (FlangerProcessor::depthIndex).getUnitValue(), 0.32425f, 1.0e-5f);
    EXPECT_FLOAT_EQ (fresh.flanger.getEffectParameter (FlangerProcessor::spreadIndex).getUnitValue(), 1.0f);
    EXPECT_FLOAT_EQ (fresh.chorus.getEffectParameter (ChorusProcessor::stereoIndex).getUnitValue(), 1.0f);
    EXPECT_NEAR (fresh.chorus.getEffectParameter (ChorusProcessor::depthIndex).getUnitValue(), 66.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (fresh.filter.getEffectParameter (AutoFilterProcessor::mixIndex).getProportion(), 1.0f);
    EXPECT_FLOAT_EQ (fresh.filter.getEffectParameter (AutoFilterProcessor::resIndex).getUnitValue(), 1.2f);

    auto made = createInternalEffect (32);
    ASSERT_NE (dynamic_cast<RingModProcessor*> (made.get()), nullptr);
}

// Two RingMods in the same state: the product of the input with what a DC input of 1 gives,
// on both channels and for a mono block on channel 0.
TEST_F (RingModTest, TheOutputIsTheInputTimesTheCarrier)
{
    for (const auto numChannels : { 2, 1 })
    {
        SCOPED_TRACE (numChannels);
        auto reference = makeRingMod();
        auto tested = makeRingMod();

        for (int b = 0; b < 4; ++b)
        {
            // The carrier times 1 is the carrier, so after processing this buffer holds the factor
            // for each sample: an input of 0.5 where it reads -0.8 must give -0.4.
            auto carrier = constantBlock (1.0f, blockSize, numChannels);
            process (*reference, carrier);

            const auto input = noiseBlock (blockSize, b, numChannels);
            auto out = input;
            process (*tested, out);

            for (int c = 0; c < numChannels; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_FLOAT_EQ (out.getSample (c, i), input.getSample (c, i) * carrier.getSample (c, i));
        }
    }
}

// A quarter measure at 120 bpm in 4/4 is a 2 Hz carrier: 8 zero crossings in 2 seconds.
TEST_F (RingModTest, AQuarterMeasureIsATwoHertzCarrier)
{
    // A measure of four beats lasts 2 s at 120 bpm, so a quarter of one is a period of 0.5 s.
    ringMod->getEffectParameter (RingModProcessor::freqIndex).getValueObject()->setValue (0.25f);
    int crossings = 0;
    float previous = 0.0f;

    // Whole blocks only, so the run can end up to one block short of two seconds; the tolerance of
    // one crossing leaves room for that.
    for (int b = 0; b < (int) (2 * sampleRate) / blockSize; ++b)
    {
        auto block = constantBlock (1.0f);
        process (*ringMod, block);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto sample = block.getSample (0, i);

            // The very first sample has no predecessor and is skipped. previous lives outside both
            // loops, so a crossing between two blocks is counted too; 0 counts as positive.
            if (b + i > 0 && (sample >= 0.0f) != (previous >= 0.0f))
                ++crossings;

            previous = sample;
        }
    }

    EXPECT_NEAR (crossings, 8, 1);
}

// A section at "Mix" 0 leaves the product alone once its level has ramped there; at 100 % it
// changes it.
TEST_F (RingModTest, EachSectionIsMixedByItsOwnMix)
{
    // Both lists are read with the same s, so their order has to match.
    const RingModProcessor::ParameterIndex switches[] = { RingModProcessor::flangerEnableIndex,
                                                          RingModProcessor::chorusEnableIndex,
                                                          RingModProcessor::filterEnableIndex };
    const RingModProcessor::ParameterIndex mixes[] = { RingModProcessor::flangerMixIndex,
                                                       RingModProcessor::chorusMixIndex,
                                                       RingModProcessor::filterMixIndex };

    for (int s = 0; s < 3; ++s)
    {
        for (const auto mix : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (s * 10 + (int) mix);
            auto plain = makeRingMod();
            auto sectioned = makeRingMod();
            sectioned->getEffectParameter (switches[s]).setUnitValue (1.0f);
            sectioned->getEffectParameter (mixes[s]).setNormalisedValue (mix, true, 0.0);

            double difference = 0.0;

            for (int b = 0; b < 12; ++b)
            {
                auto a = noiseBlock (blockSize, b);
                auto c = a;
                process (*plain, a);
                process (*sectioned, c);
                EXPECT_TRUE (allFinite (c));

                // The first two blocks are left out while the section's level ramps; the finite
                // check still covers them.
                if (b >= 2)
                    for (int i = 0; i < blockSize; ++i)
                        difference += std::abs (a.getSample (0, i) - c.getSample (0, i));
            }

            // The limits are for the sum of absolute differences over ten blocks of the left
            // channel, not for a single sample.
            if (mix == 0.0f)
                EXPECT_NEAR (difference, 0.0, 1.0e-3);
            else
                EXPECT_GT (difference, 1.0);
        }
    }
}

TEST_F (RingModTest, StateKeepsTheSectionsFullSettings)
{
    // The flanger's spread and the chorus' delay aren't among the 19 parameters of the RingMod, so
    // they can only come back through the sections' own children. The filter's resonance goes in
    // through the RingMod's parameter and is read from the filter.
    ringMod->flanger.getEffectParameter (FlangerProcessor::spreadIndex).setUnitValue (77.0f);
    ringMod->chorus.getEffectParameter (ChorusProcessor::delayIndex).setUnitValue (33.0f);
    ringMod->getEffectParameter (RingModProcessor::filterResIndex).setUnitValue (1.7f);

    juce::ValueTree tree ("State");
    ringMod->saveExtraState (tree);
    ASSERT_GE (tree.getNumChildren(), 4);

    const char* order[] = { "AutoFilter", "Chorus", "Flanger", "LFO" };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (tree.getChild (i).getType().toString(), order[i]);

    auto restored = makeRingMod();
    restored->restoreExtraState (tree);
    EXPECT_FLOAT_EQ (restored->flanger.getEffectParameter (FlangerProcessor::spreadIndex).getUnitValue(), 77.0f);
    EXPECT_FLOAT_EQ (restored->chorus.getEffectParameter (ChorusProcessor::delayIndex).getUnitValue(), 33.0f);
    EXPECT_FLOAT_EQ (restored->filter.getEffectParameter (AutoFilterProcessor::resIndex).getUnitValue(), 1.7f);

    // Stored rates beyond their ranges come back clamped.
    juce::ValueTree wide ("State");
    // The value objects are set directly to put values outside the ranges into the tree: 50 has to
    // load as the upper end 4, -3 as the lower end 0.125.
    auto& flangerRate = *ringMod->getEffectParameter (RingModProcessor::flangerFreqIndex).getValueObject();
    auto& chorusRate = *ringMod->getEffectParameter (RingModProcessor::chorusFreqIndex).getValueObject();
    flangerRate.setValue (50.0f);
    chorusRate.setValue (-3.0f);
    ringMod->saveExtraState (wide);

    auto clamped = makeRingMod();
    clamped->restoreExtraState (wide);
    EXPECT_FLOAT_EQ (clamped->getEffectParameter (RingModProcessor::flangerFreqIndex).getUnitValue(), 4.0f);
    EXPECT_FLOAT_EQ (clamped->getEffectParameter (RingModProcessor::chorusFreqIndex).getUnitValue(), 0.125f);

    // Without section children nothing changes.
    restored->restoreExtraState (juce::ValueTree ("State"));
    EXPECT_FLOAT_EQ (restored->flanger.getEffectParameter (FlangerProcessor::spreadIndex).getUnitValue(), 77.0f);
}

// A load tells the RingMod's listeners (its panel) once it has finished, also from another thread.
TEST_F (RingModTest, ALoadSendsAChangeMessage)
{
    struct Counter  : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
        int count = 0;
    } listener;

    juce::ValueTree tree ("State");
    ringMod->saveExtraState (tree);
    // Delivers changes that are still waiting before the listener is added, so that they aren't
    // taken for the one sent by the load.
    pumpMessages (20);
    ringMod->addChangeListener (&listener);

    std::thread loader ([&] { ringMod->restoreExtraState (tree); });
    // After the join the load is over, but the listener is called only once messages are pumped.
    loader.join();

    EXPECT_TRUE (pumpMessagesUntil ([&] { return listener.count > 0; }));
    // The listener is a local, while the effect lives on until the fixture goes; left registered,
    // it could be called after its end.
    ringMod->removeChangeListener (&listener);
}

TEST_F (RingModTest, TheScopeGetsEverySixteenthSample)
{
    for (int b = 0; b < 3; ++b)
    {
        auto block = noiseBlock (blockSize, b);
        process (*ringMod, block);
    }

    // Rounds up because sample 0 is taken too, and counts on across blocks: 1536 samples give 96
    // and 1537 would give 97.
    EXPECT_EQ (ringMod->scopeFifo.getNumReady(), (3 * blockSize + 15) / 16);
}

TEST_F (RingModTest, AllSectionsOnBadBlocksAndNoAllocation)
{
    for (const auto index : { RingModProcessor::flangerEnableIndex, RingModProcessor::chorusEnableIndex, RingModProcessor::filterEnableIndex })
        ringMod->getEffectParameter (index).setUnitValue (1.0f);

    EXPECT_TRUE (finiteThroughBadBlocks (*ringMod, blockSize));

    // The same effect has just been through the bad blocks, so the count of 0 covers its state
    // after them, with the three sections on.
    EXPECT_EQ (allocationsWhileTempoMoves (*this, *ringMod, 20), 0u);
}
