#pragma once

#include "deck/QL_Varazoviva_AP.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/** A fresh app-data root and a processor prepared at 48 kHz, with its settings loaded. */
class ProcessorFixture  : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        processor->setPlayHead (&processor->shared->playHead);
        processor->prepareToPlay (rate, blockSize);
        pumpMessagesUntil ([this] { return ! processor->isBusyLoading(); });
    }

    void TearDown() override    { processor.reset(); }

    /** Runs one block; the input, when given, is copied into both input channels' places. */
    void runBlock (int numSamples = blockSize, const float* left = nullptr, const float* right = nullptr)
    {
        buffer.setSize (2, numSamples, false, false, true);
        buffer.clear();

        if (left != nullptr)   buffer.copyFrom (0, 0, left, numSamples);
        if (right != nullptr)  buffer.copyFrom (1, 0, right, numSamples);

        midi.clear();
        processor->processBlock (buffer, midi);
    }

    /** Runs blocks for a time and keeps the two output channels. */
    void record (double seconds, int numSamples = blockSize)
    {
        left.clear();
        right.clear();

        for (auto done = 0; done < (int) (seconds * rate); done += numSamples)
        {
            runBlock (numSamples);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples);
            right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + numSamples);
        }
    }

    Turntable& deck()   { return processor->getOutputDeck(); }

    TemporaryAppData appData;
    std::unique_ptr<QL_Varazoviva_AP> processor { std::make_unique<QL_Varazoviva_AP>() };
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::vector<float> left, right;
};

/** The signed frequency of a quadrature pair (left sin, right cos) from the least-squares slope of
    its unwrapped phase; positive when the left channel leads.
*/
inline double quadratureFrequency (const float* left, const float* right, size_t count, double sampleRate)
{
    double previous = 0.0, unwrapped = 0.0;
    double sumT = 0.0, sumP = 0.0, sumTT = 0.0, sumTP = 0.0;

    for (size_t i = 0; i < count; ++i)
    {
        const auto phase = std::atan2 ((double) left[i], (double) right[i]);

        if (i > 0)
            unwrapped += std::remainder (phase - previous, juce::MathConstants<double>::twoPi);

        previous = phase;
        const auto t = (double) i / sampleRate;
        sumT += t;  sumP += unwrapped;  sumTT += t * t;  sumTP += t * unwrapped;
    }

    const auto n = (double) count;
    const auto slope = (n * sumTP - sumT * sumP) / (n * sumTT - sumT * sumT);
    return slope / juce::MathConstants<double>::twoPi;
}
