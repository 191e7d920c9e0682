/*
 * Checks SarvoniProcessor as an equaliser with a switchable limiter and a switchable filter,
 * beside a compressor member that is stored with the effect but not heard. Tests that run audio
 * call prepare first, then mostly use setSwitches to single out a stage, and send noise or sine
 * blocks through processBlock, which works in place. Stages are judged by comparison, either
 * sample for sample against a second processor with the same settings or as the level difference
 * between two instances. The effect's own enabled parameter starts at 0 and no test here sets it
 * directly, yet processBlock is expected to act.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/sarvoni/SarvoniProcessor.h"

#include "dsp/blocks/BlockChecks.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/SteadyBlockAllocations.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int blockSize = 480;

    // A template because the equaliser test prepares a plain GraphicEQProcessor in the same way as
    // the Sarvoni it is compared with. The play head is in place before prepareToPlay runs.
    template <typename Effect>
    void prepare (Effect& effect, double sampleRate)
    {
        effect.setPlayHead (&effect.shared->playHead);
        effect.prepareToPlay (sampleRate, blockSize);
    }

    // Sets both switches on every call, because a new Sarvoni starts with the limiter off and the
    // filter on. A test that set only the limiter would still have the filter in its output.
    void setSwitches (SarvoniProcessor& sarvoni, bool limiterOn, bool filterOn)
    {
        sarvoni.getEffectParameter (SarvoniProcessor::useLimiterIndex).setUnitValue (limiterOn ? 1.0f : 0.0f);
        sarvoni.getEffectParameter (SarvoniProcessor::filterMixIndex).setUnitValue (filterOn ? 1.0f : 0.0f);
    }

    /** The steady level (dB) of a unit sine through the effect. */
    double toneLevelDb (SarvoniProcessor& sarvoni, double frequency, double sampleRate)
    {
        return steadySineGainDb (sarvoni, frequency, sampleRate, blockSize, 9600, 9600);
    }

    /** Runs the same noise blocks through both; true when every output sample is the same. */
    template <typename Reference>
    bool sameOutput (SarvoniProcessor& sarvoni, Reference& reference, int blocks)
    {
        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            auto block = noiseBlock (blockSize, b);
            // The copy has to be taken before either effect runs, since processBlock overwrites
            // the buffer it is given.
            auto expected = block;
            sarvoni.processBlock (block, midi);
            reference.processBlock (expected, midi);

            // Compared without a tolerance, so even a rounding difference in one sample makes the
            // result false.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (block.getSample (channel, i) != expected.getSample (channel, i))
                        return false;
        }

        return true;
    }
}

TEST (SarvoniProcessorTest, ParametersSwitchesAndMembers)
{
    SarvoniProcessor sarvoni;
    EXPECT_EQ (sarvoni.getName(), "Sarvoni");
    ASSERT_EQ (sarvoni.getParameters().size(), 36);
    EXPECT_EQ (sarvoni.enabledParam.getUnitValue(), 0.0f);

    using S = SarvoniProcessor;
    // These compare the value objects themselves, not their values: the parameter of the Sarvoni
    // and that of its member are one object, so moving either moves both.
    EXPECT_EQ (sarvoni.getEffectParameter (S::enabledIndex).getValueObject(), sarvoni.enabledParam.getValueObject());
    EXPECT_EQ (sarvoni.getEffectParameter (S::mixIndex).getValueObject(), sarvoni.mixParam.getValueObject());
    EXPECT_EQ (sarvoni.getEffectParameter (S::mixIndex).getDefaultValue(), 1.0f);
    EXPECT_EQ (sarvoni.getEffectParameter (S::qIndex).getValueObject(),
               sarvoni.graphicEq.getEffectParameter (GraphicEQProcessor::qIndex).getValueObject());

    for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
        EXPECT_EQ (sarvoni.getEffectParameter (S::firstBandIndex + k).getValueObject(), sarvoni.graphicEq.getBandGain (k).getValueObject()) << k;

    // The expected state of one switch. The value is in the parameter's units and the default is a
    // proportion from 0 to 1; for a switch the two scales coincide.
    struct Switch { int index; const char* identifier; const char* name; float value; float defaultValue; juce::Colour colour; };

    for (const auto& s : { Switch { S::useLimiterIndex, "UseLimiter", "Limit", 0.0f, 0.0f, juce::Colour (0, 128, 128).withBrightness (0.5f) },
                           Switch { S::filterMixIndex, "FilterMix", "Filter", 1.0f, 1.0f, juce::Colour (128, 0, 128).withBrightness (0.3f) } })
    {
        auto& toggle = sarvoni.getEffectParameter (s.index);
        EXPECT_EQ (toggle.getIdentifierText(), s.identifier);
        EXPECT_EQ (toggle.getName (64), s.name);
        EXPECT_EQ (toggle.getUnitValue(), s.value);
        EXPECT_EQ (toggle.getDefaultValue(), s.defaultValue);
        EXPECT_EQ (toggle.getMidiMode(), 1);
        EXPECT_EQ (toggle.getValueObject()->getColour(), s.colour);
    }

    using C = CompressorProcessor::ParameterIndex;
    const std::pair<C, float> compressorSettings[] { { C::autoReleaseIndex, 1.0f }, { C::attackIndex, 0.25f }, { C::windowIndex, 128.0f },
                                                     { C::softClipIndex, 1.0f }, { C::autoMakeupIndex, 1.0f } };

    for (const auto& [index, value] : compressorSettings)
        EXPECT_NEAR (sarvoni.compressor.getEffectParameter (index).getUnitValue(), value, 1.0e-5f) << index;

    // A play head reaches both members and the equaliser's analyser.
    prepare (sarvoni, 44100.0);
    auto* playHead = &sarvoni.shared->playHead;
    EXPECT_EQ (sarvoni.graphicEq.getPlayHead(), playHead);
    EXPECT_EQ (sarvoni.graphicEq.analyser.getPlayHead(), playHead);
    EXPECT_EQ (sarvoni.compressor.getPlayHead(), playHead);

    auto made = createInternalEffect (SarvoniProcessor::effectTypeNumber);
    // An assertion that ends the test, since the next line dereferences the pointer.
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "Sarvoni");
}

TEST (SarvoniProcessorTest, BothSwitchesOffIsTheEqualiserAlone)
{
    SarvoniProcessor sarvoni;
    GraphicEQProcessor equaliser;
    prepare (sarvoni, 48000.0);
    prepare (equaliser, 48000.0);
    // The filter is on in a new Sarvoni, so without this call the output could not equal that of
    // the equaliser alone.
    setSwitches (sarvoni, false, false);

    // Cuts and boosts of different sizes on scattered bands, so a band wired to the wrong index
    // shows up as a difference. Index 30 needs at least 31 bands.
    const std::pair<int, float> gains[] { { 3, -100.0f }, { 9, 12.0f }, { 20, -6.0f }, { 30, 20.0f } };

    for (const auto& [band, decibels] : gains)
    {
        sarvoni.getEffectParameter (SarvoniProcessor::firstBandIndex + band).setUnitValue (decibels);
        equaliser.getBandGain (band).setUnitValue (decibels);
    }

    sarvoni.getEffectParameter (SarvoniProcessor::qIndex).setUnitValue (2.0f);
    equaliser.getEffectParameter (GraphicEQProcessor::qIndex).setUnitValue (2.0f);

    EXPECT_TRUE (sameOutput (sarvoni, equaliser, 12));
}

TEST (SarvoniProcessorTest, SaturatorIsOddAndBounded)
{
    EXPECT_NEAR (SarvoniProcessor::saturate (1.0f), 0.8839f, 1.0e-4f);
    EXPECT_EQ (SarvoniProcessor::saturate (0.0f), 0.0f);

    for (const auto x : { 0.01f, 0.3f, 1.0f, 2.5f, 40.0f, 1000.0f })
    {
        EXPECT_EQ (SarvoniProcessor::saturate (-x), -SarvoniProcessor::saturate (x)) << x;
        EXPECT_LE (std::abs (SarvoniProcessor::saturate (x)), 1.0f) << x;
        // The curve must still rise between 500 and 1000 in float precision while staying within
        // 1. A tanh would fail here: at 20 and at 40 it already rounds to 1.0f, so the two results
        // would be equal.
        EXPECT_GT (SarvoniProcessor::saturate (x), SarvoniProcessor::saturate (0.5f * x)) << x;
    }

    // With every band at +20 dB, loud noise still leaves within ±1.
    SarvoniProcessor sarvoni;
    prepare (sarvoni, 48000.0);
    setSwitches (sarvoni, true, false);

    for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
        sarvoni.getEffectParameter (SarvoniProcessor::firstBandIndex + k).setUnitValue (20.0f);

    juce::MidiBuffer midi;
    float peak = 0.0f;

    for (int b = 0; b < 20; ++b)
    {
        auto block = noiseBlock (blockSize, b);
        // The large gain drives the limiter hard. Together the two checks at the end show that the
        // peak is held at 1 and that it really came close to it, so a silent output cannot pass.
        block.applyGain (2000.0f);
        sarvoni.processBlock (block, midi);
        // This form of getMagnitude takes the largest absolute sample over all channels.
        peak = juce::jmax (peak, block.getMagnitude (0, blockSize));
    }

    EXPECT_LE (peak, 1.0f);
    EXPECT_GT (peak, 0.9f);
}

TEST (SarvoniProcessorTest, FilterSwitchIsASecondOrderLowPassAtEightKilohertz)
{
    struct Case { double rate; double frequency; double attenuationDb; double tolerance; };

    // The figures are those of a Butterworth low-pass made with the bilinear transform, which
    // steepens towards half the rate. At 48 kHz the ratio tan(60°) / tan(30°) is 3, and 10 log10(1
    // + 3^4) gives 19.1 dB; at 44.1 kHz the ratio is about 3.39, giving 21.3 dB. At the corner the
    // ratio is 1, hence 3.01 dB.
    for (const auto& c : { Case { 44100.0, 1000.0, 0.0, 0.05 }, Case { 44100.0, 8000.0, -3.01, 0.05 },
                           Case { 44100.0, 16000.0, -21.3, 0.3 }, Case { 48000.0, 16000.0, -19.1, 0.3 } })
    {
        // Two new instances for each case, so no filter memory or sample rate carries over from
        // the case before.
        SarvoniProcessor filtered, plain;
        prepare (filtered, c.rate);
        prepare (plain, c.rate);
        setSwitches (filtered, false, true);
        setSwitches (plain, false, false);

        // Subtracting the level of the plain instance removes whatever the rest of the effect does
        // to the tone and leaves the filter's share.
        const auto change = toneLevelDb (filtered, c.frequency, c.rate) - toneLevelDb (plain, c.frequency, c.rate);
        EXPECT_NEAR (change, c.attenuationDb, c.tolerance) << c.rate << " Hz rate, " << c.frequency << " Hz";
    }

    // At a rate of 16 kHz the corner stays below half the rate and the output finite.
    SarvoniProcessor slow;
    // Half of 16 kHz is exactly the 8 kHz corner, where the tangent in the bilinear transform has
    // no finite value. The filter is on by default, so no switch has to be set.
    prepare (slow, 16000.0);
    EXPECT_TRUE (finiteThroughBadBlocks (slow, blockSize));
}

TEST (SarvoniProcessorTest, MembersAreStoredAndTheCompressorNeverSounds)
{
    SarvoniProcessor sarvoni, reference;
    prepare (sarvoni, 48000.0);
    prepare (reference, 48000.0);

    juce::ValueTree tree ("Sarvoni");
    sarvoni.saveExtraState (tree);
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "GraphicEqualizer");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "Compressor");

    // A compressor restored to extreme settings changes nothing that is heard.
    using C = CompressorProcessor::ParameterIndex;
    auto& threshold = reference.compressor.getEffectParameter (C::thresholdIndex);
    auto& preGain = reference.compressor.getEffectParameter (C::preGainIndex);
    threshold.setUnitValue (-48.0f);
    preGain.setUnitValue (20.0f);
    reference.getEffectParameter (SarvoniProcessor::firstBandIndex + 7).setUnitValue (9.0f);
    juce::ValueTree extreme ("Sarvoni");
    reference.saveExtraState (extreme);
    // The reference goes back to moderate settings only after its extreme ones are in the tree,
    // and the tree must keep the values it was saved with.
    threshold.setUnitValue (-15.0f);
    preGain.setUnitValue (0.0f);
    reference.getEffectParameter (SarvoniProcessor::firstBandIndex + 7).setUnitValue (0.0f);

    sarvoni.restoreExtraState (extreme);
    EXPECT_FLOAT_EQ (sarvoni.compressor.getEffectParameter (C::thresholdIndex).getUnitValue(), -48.0f);
    EXPECT_FLOAT_EQ (sarvoni.getEffectParameter (SarvoniProcessor::firstBandIndex + 7).getUnitValue(), 9.0f);
    // The restored state also raised this band to 9 dB. Setting it back to 0 makes the equalisers
    // match again, so the compressor settings are the only difference left between the two
    // instances.
    sarvoni.getEffectParameter (SarvoniProcessor::firstBandIndex + 7).setUnitValue (0.0f);
    EXPECT_TRUE (sameOutput (sarvoni, reference, 8));

    // Missing or malformed children leave the members as they are.
    juce::ValueTree damaged ("Sarvoni");
    juce::ValueTree eqChild ("GraphicEqualizer");
    eqChild.appendChild (juce::ValueTree ("Q"), nullptr);
    eqChild.setProperty ("test4", "not a number", nullptr);
    damaged.appendChild (eqChild, nullptr);
    // The damaged tree has two children like a saved one, but the second has a type that neither
    // member writes, so the compressor must not load it merely because of its place.
    damaged.appendChild (juce::ValueTree ("Unrelated"), nullptr);

    for (const auto& state : { juce::ValueTree ("Sarvoni"), damaged })
    {
        sarvoni.restoreExtraState (state);
        // Still the threshold from the earlier restore, so neither state may reset the compressor.
        EXPECT_FLOAT_EQ (sarvoni.compressor.getEffectParameter (C::thresholdIndex).getUnitValue(), -48.0f);
        EXPECT_TRUE (finiteThroughBadBlocks (sarvoni, blockSize));
    }
}

TEST (SarvoniProcessorTest, BlocksOfAnyShapeStayFiniteAndSteadyBlocksAllocateNothing)
{
    SarvoniProcessor sarvoni;
    prepare (sarvoni, 48000.0);
    setSwitches (sarvoni, true, true);

    juce::MidiBuffer midi;
    // Four channels, of which the effect may change only the first two; the other two must come
    // back exactly as they went in.
    auto wide = noiseBlock (blockSize, 1, 4);
    const auto wideInput = wide;
    sarvoni.processBlock (wide, midi);

    // The assertion stops at the first differing sample instead of reporting up to 960 of them.
    for (int channel = 2; channel < 4; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (wide.getSample (channel, i), wideInput.getSample (channel, i));

    EXPECT_TRUE (finiteThroughBadBlocks (sarvoni, blockSize));
    // Counted after the effect has already run, so anything it sets up once on its first blocks
    // falls outside the count.
    EXPECT_EQ (allocationsOverSteadyBlocks (sarvoni, blockSize), 0u);
}
