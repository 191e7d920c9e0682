#pragma once

#include "appdata/MySharedData.h"
#include "support/SongPosition.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <cmath>

/** A host transport that holds one position the test sets. */
struct FixedPlayHead  : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override   { return position; }

    PositionInfo position;
};

/** A fresh app-data root with the shared data at 48 kHz and a song the test positions. The
    effects read the tempo, signature and position from the shared play head.
*/
class ModulationTestRig  : public ::testing::Test
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        shared->deviceSetup.sampleRate = sampleRate;
        shared->deviceSetup.bufferSize = blockSize;
        setSong (120.0, 4, 0.0, false);
    }

    /** Puts the shared transport at ppq in a song of bpm with numerator beats per bar. */
    void setSong (double bpm, int numerator, double ppq, bool playing)
    {
        ::setSong (shared->playHead, bpm, numerator, ppq, playing);
    }

    static juce::AudioBuffer<float> constantBlock (float value, int numSamples = blockSize, int numChannels = 2)
    {
        juce::AudioBuffer<float> block (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), value, numSamples);

        return block;
    }

    static bool allFinite (const juce::AudioBuffer<float>& block)
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (block.getSample (channel, i)))
                    return false;

        return true;
    }

    /** The phase increment of a rate at the rig's sample rate, as the generator computes it. */
    static float incrementFor (double hz)
    {
        return (1.0f / (float) sampleRate) * (float) hz * 6.2831855f;
    }

    TemporaryAppData appData;
    juce::SharedResourcePointer<MySharedData> shared;
    FixedPlayHead hostPlayHead;
};
