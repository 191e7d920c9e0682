/*
 * Drives the overdrive effect with generated sines and noise and checks its bypass, parameters,
 * harmonics, scope feed, stored state and allocations. Tests that need a live effect take one from
 * runningOverdrive(); the tone tests send it through toneThrough() and read single frequencies
 * with componentAt(). Blocks are processed in place, and the effect keeps state from one block to
 * the next, so the order of blocks given to one instance matters.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/overdrive/OverdriveProcessor.h"
#include "effects/overdrive/OverdriveShaping.h"
#include "support/AllocationCounter.h"
#include "support/effects/SignalComponents.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    using Index = OverdriveProcessor::ParameterIndex;

    /** An Overdrive switched on and prepared at 48 kHz, the shared transport as its play head. */
    std::unique_ptr<OverdriveProcessor> runningOverdrive()
    {
        auto overdrive = std::make_unique<OverdriveProcessor>();
        overdrive->setPlayHead (&overdrive->shared->playHead);
        overdrive->prepareToPlay (sampleRate, blockSize);
        // A new effect is off and hands its input through, so without this step the tone tests
        // would measure the dry sine.
        overdrive->enabledParam.setUnitValue (1.0f);
        return overdrive;
    }

    /** Channel 0 of a 1 kHz sine of the given peak through the effect, over 4800 samples (100
        cycles) after 40 blocks have settled the stages.
    */
    std::vector<float> toneThrough (OverdriveProcessor& overdrive, float peak)
    {
        std::vector<float> output;
        juce::MidiBuffer midi;
        // 40 blocks are 20480 samples. The loop below ends at 25280, so 50 blocks run, and of the
        // last one, which starts at 25088, only the first 192 samples are kept.
        const auto settle = 40 * blockSize;

        for (int start = 0; start < settle + 4800; start += blockSize)
        {
            // Passing start keeps the sine continuous across blocks. Restarted in each block it
            // would jump, since 512 samples hold 10 2/3 cycles of 48 samples.
            auto block = sineBlock (1000.0, sampleRate, blockSize, start);
            block.applyGain (peak);
            overdrive.processBlock (block, midi);

            // The window is cut at 4800 samples, a whole number of cycles. Over it 1 kHz, its
            // harmonics and a constant are orthogonal, so none leaks into the amplitude of
            // another.
            for (int i = 0; i < blockSize; ++i)
                if (start + i >= settle && (int) output.size() < 4800)
                    output.push_back (block.getSample (0, i));
        }

        return output;
    }

    double componentAt (const std::vector<float>& samples, double frequency)
    {
        return componentAmplitude (samples, frequency, sampleRate);
    }
}

TEST (Overdrive, ANewOverdriveIsOffAndPassesTheInputUntouched)
{
    auto created = createInternalEffect (OverdriveProcessor::effectTypeNumber);
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (created->getName(), "Overdrive 5");

    OverdriveProcessor overdrive;
    overdrive.setPlayHead (&overdrive.shared->playHead);
    overdrive.prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (overdrive.enabledParam.getUnitValue(), 0.0f);

    // The loop adds i to preGainIndex, so this order has to follow the enum. A parameter inserted
    // in the middle shifts the names after it.
    const char* names[] { "Pre Gain", "Fatten", "Dist B", "Dist C", "Dist D", "Dist E", "Lo", "Mid", "Mid-Hi", "Hi",
                          "Threshold", "Ratio", "Gain" };

    for (int i = 0; i < (int) std::size (names); ++i)
        EXPECT_EQ (overdrive.getEffectParameter ((Index) (Index::preGainIndex + i)).getName (32), names[i]);

    EXPECT_EQ (overdrive.getEffectParameter (Index::loIndex).getValueObject(),
               overdrive.toneStage.getEffectParameter (MultiBandEQProcessor::lowIndex).getValueObject());
    EXPECT_EQ (overdrive.getEffectParameter (Index::ratioIndex).getValueObject(),
               overdrive.compressor.getEffectParameter (CompressorProcessor::ratioIndex).getValueObject());

    const auto input = noiseBlock (blockSize, 4);
    auto block = input;
    juce::MidiBuffer midi;
    overdrive.processBlock (block, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (block.getSample (channel, i), input.getSample (channel, i));
}

TEST (Overdrive, ShaperAndSoftClipMapTheirValues)
{
    struct Case
    {
        float fattenAmount, input, fattened, clipped;
    };

    // The fattened values fit |x|^(1 / (1 + 2a)) with the sign kept: a = 1 turns 0.125 into its
    // cube root 0.5, a = 0.5 turns 0.25 into its square root 0.5, and a = 0 changes nothing.
    // softClip() then works on that result, not on the input, and fits 1.5x - 0.5x³: 0.75 - 0.0625
    // = 0.6875. Above a size of 1 the value is held at ±1, where the cubic would give 0.936 for
    // 1.2.
    const Case cases[] {
        { 1.0f, 0.125f, 0.5f, 0.6875f },
        { 1.0f, -0.125f, -0.5f, -0.6875f },
        { 0.0f, 0.5f, 0.5f, 0.6875f },
        { 0.0f, -0.5f, -0.5f, -0.6875f },
        { 0.0f, 1.2f, 1.2f, 1.0f },
        { 0.0f, -3.0f, -3.0f, -1.0f },
        { 0.5f, 0.25f, 0.5f, 0.6875f },
    };

    for (const auto& testCase : cases)
    {
        juce::AudioBuffer<float> block (1, 1);
        block.setSample (0, 0, testCase.input);

        fatten (block, 1, 1, testCase.fattenAmount);
        EXPECT_NEAR (block.getSample (0, 0), testCase.fattened, 1.0e-6f) << testCase.input;

        softClip (block, 1, 1);
        EXPECT_NEAR (block.getSample (0, 0), testCase.clipped, 1.0e-6f) << testCase.input;
    }

    // "Fatten" at 100 % is the full amount.
    OverdriveProcessor overdrive;
    overdrive.getEffectParameter (Index::fattenIndex).setUnitValue (100.0f);
    EXPECT_FLOAT_EQ (overdrive.getEffectParameter (Index::fattenIndex).getProportion(), 1.0f);
}

TEST (Overdrive, DistControlsAddTheirHarmonicWithoutAnOffset)
{
    auto plain = runningOverdrive();
    const auto withoutHarmonics = toneThrough (*plain, 0.5f);

    struct Case
    {
        Index control;
        double harmonicHz;
    };

    for (const auto& testCase : { Case { Index::distBIndex, 2000.0 }, Case { Index::distCIndex, 3000.0 } })
    {
        auto overdrive = runningOverdrive();
        overdrive->getEffectParameter (testCase.control).setUnitValue (100.0f);
        const auto output = toneThrough (*overdrive, 0.5f);

        const auto fundamental = componentAt (output, 1000.0);
        EXPECT_GT (componentAt (output, testCase.harmonicHz), 0.03 * fundamental) << testCase.harmonicHz;
        // A shaping curve with odd symmetry makes a third harmonic by itself, so its presence
        // proves little. The control has to lift its harmonic above five times the level without
        // it.
        EXPECT_GT (componentAt (output, testCase.harmonicHz), 5.0 * componentAt (withoutHarmonics, testCase.harmonicHz)) << testCase.harmonicHz;
        // Squaring a sine gives its second harmonic together with a constant, sin² x = (1 - cos
        // 2x) / 2. That constant, read here at 0 Hz, must not remain in the output.
        EXPECT_LT (std::abs (componentAt (output, 0.0)), 0.01 * fundamental) << testCase.harmonicHz;
    }

    // Without any "Dist" the even harmonic stays absent.
    EXPECT_LT (componentAt (withoutHarmonics, 2000.0), 1.0e-3 * componentAt (withoutHarmonics, 1000.0));
}

TEST (Overdrive, PreGainAtItsMinimumSilences)
{
    auto overdrive = runningOverdrive();
    // As a plain gain, -100 dB would be 0.00001 and leave a sine of peak 1 above zero. The exact
    // zeros asked for below mean the bottom of the range has to mute.
    overdrive->getEffectParameter (Index::preGainIndex).setUnitValue (-100.0f);
    overdrive->getEffectParameter (Index::distCIndex).setUnitValue (100.0f);

    for (const auto sample : toneThrough (*overdrive, 1.0f))
        ASSERT_EQ (sample, 0.0f);
}

TEST (Overdrive, TheScopeTakesEveryTenthSampleAcrossBlocks)
{
    // One instance serves all three rows, because the phase left by one block decides which
    // samples the next one gives. The rows cannot be reordered.
    auto overdrive = runningOverdrive();
    juce::MidiBuffer midi;

    struct Case
    {
        std::vector<int> positions;
    };

    // Phase 0: k = 0 and 10, leaving phase 5; then k = 5 and 15, leaving phase 0.
    for (const auto& expected : { Case { { 0, 10 } }, Case { { 5, 15 } }, Case { { 0, 10 } } })
    {
        // 25 is no multiple of ten, which makes the phase change from block to block.
        auto block = noiseBlock (25, (int) expected.positions.front() + 1);
        overdrive->processBlock (block, midi);

        std::vector<float> pushed ((size_t) overdrive->scopeFifo.getNumReady());
        overdrive->scopeFifo.read (pushed.data(), (int) pushed.size());
        ASSERT_EQ (pushed.size(), expected.positions.size());

        for (size_t i = 0; i < pushed.size(); ++i)
        {
            const auto k = expected.positions[i];
            // The block has been processed in place by now, so the scope is compared with the mean
            // of both output channels, not with the input.
            EXPECT_FLOAT_EQ (pushed[i], (block.getSample (0, k) + block.getSample (1, k)) * 0.5f) << k;
        }
    }
}

TEST (Overdrive, LoadingRestoresTheInnerStagesAndThePreGainRange)
{
    OverdriveProcessor saved;
    saved.getEffectParameter (Index::loIndex).setUnitValue (-10.0f);
    saved.getEffectParameter (Index::thresholdIndex).setUnitValue (-30.0f);

    juce::ValueTree tree ("Overdrive_5");
    saved.saveExtraState (tree);
    ASSERT_EQ (tree.getNumChildren(), 2);

    OverdriveProcessor loaded;
    auto& preGain = loaded.getEffectParameter (Index::preGainIndex);
    // Spoils the range before loading, so the range checks below depend on restoreExtraState()
    // setting it again.
    preGain.setRange (-50.0f, 0.0f);
    loaded.restoreExtraState (tree);

    EXPECT_FLOAT_EQ (loaded.getEffectParameter (Index::loIndex).getUnitValue(), -10.0f);
    EXPECT_FLOAT_EQ (loaded.getEffectParameter (Index::thresholdIndex).getUnitValue(), -30.0f);

    const auto range = preGain.getNormalisableRange();
    EXPECT_FLOAT_EQ (range.start, -100.0f);
    EXPECT_FLOAT_EQ (range.end, 24.0f);
    // The arithmetic middle of -100 and 24 is -38, so 0 dB at half travel needs a skewed range.
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 0.0f, 1.0e-3f);
    // 100 / 124 = 0.8064516 is where 0 dB would lie between -100 and 24 without the skew.
    EXPECT_FLOAT_EQ (preGain.getDefaultValue(), 0.8064516f);
    EXPECT_EQ (preGain.getLabel(), "dB");
}

TEST (Overdrive, BadBlocksAndRatesStayFinite)
{
    auto overdrive = runningOverdrive();

    for (const auto index : { Index::distBIndex, Index::distCIndex, Index::distDIndex, Index::distEIndex })
        overdrive->getEffectParameter (index).setUnitValue (100.0f);

    juce::MidiBuffer midi;
    const auto runIsFinite = [&] (int channels, int length, bool poisoned)
    {
        auto block = noiseBlock (length, length, channels);

        if (poisoned && length > 3)
            block.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());

        overdrive->processBlock (block, midi);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < length; ++i)
                if (! std::isfinite (block.getSample (channel, i)))
                    return false;

        return true;
    };

    // The order matters: a clean block follows the first poisoned one, to catch a NaN kept in the
    // effect's state. The others cover mono, three channels, 2000 samples where 512 were prepared,
    // and an empty block, for which the check has nothing to read and returns true.
    const struct { int channels, length; bool poisoned; } cases[] {
        { 2, 512, true }, { 2, 512, false }, { 1, 100, false }, { 3, 300, false }, { 2, 2000, false }, { 2, 0, false }, { 2, 7, true },
    };

    for (const auto& testCase : cases)
        EXPECT_TRUE (runIsFinite (testCase.channels, testCase.length, testCase.poisoned)) << testCase.channels << " × " << testCase.length;

    // Dividing by a rate of zero gives infinity or NaN; the next block shows whether such a value
    // reaches the output.
    overdrive->prepareToPlay (0.0, blockSize);
    EXPECT_TRUE (runIsFinite (2, 256, false));
}

TEST (Overdrive, SteadyBlocksWithEveryHarmonicAllocateNothing)
{
    auto overdrive = runningOverdrive();

    for (const auto index : { Index::distBIndex, Index::distCIndex, Index::distDIndex, Index::distEIndex })
        overdrive->getEffectParameter (index).setUnitValue (50.0f);

    juce::MidiBuffer midi;
    // Filled before the counter exists, so the memory of these buffers is not counted.
    std::vector<juce::AudioBuffer<float>> blocks;

    for (const auto length : { 512, 512, 100, 512, 333 })
        blocks.push_back (noiseBlock (length, length));

    // The first block of each length settles nothing that allocates; count them all.
    AllocationCounter counter;

    for (auto& block : blocks)
        overdrive->processBlock (block, midi);

    EXPECT_EQ (counter.getCount(), 0u);
}
