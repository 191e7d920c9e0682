/*
 * Moves blocks of audio into and out of a ring buffer under a gain ramp, and reads a ring at a
 * moving fractional position. The four block routines differ only in what they pass to transfer,
 * which cuts a run at the ring's end and hands each piece to transferSegment. readModulatedDelay
 * works apart from them, sample by sample. Nothing is kept between calls, so the caller advances
 * positions and carries gains from block to block.
 */
#include "dsp/blocks/RingBufferRoutines.h"

namespace
{
    enum class TransferMode { copy, add };

    /** One contiguous piece of a transfer: numSamples from source[sourceStart] to dest[destStart]. */
    void transferSegment (juce::AudioBuffer<float>& dest, int destStart,
                          const juce::AudioBuffer<float>& source, int sourceStart,
                          int numSamples, float startGain, float endGain, TransferMode mode)
    {
        const auto numChannels = juce::jmin (dest.getNumChannels(), source.getNumChannels());

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* from = source.getReadPointer (channel, sourceStart);

            // Both calls take plain ranges and know nothing of the ring, so neither range may
            // cross its buffer's end; transfer has cut the run beforehand.
            if (mode == TransferMode::copy)
                dest.copyFromWithRamp (channel, destStart, from, numSamples, startGain, endGain);
            else
                dest.addFromWithRamp (channel, destStart, from, numSamples, startGain, endGain);
        }
    }

    /** Moves numSamples between the ring (from ringPosition on, wrapping once) and the block (from
        its start), in the direction that intoRing gives. */
    void transfer (juce::AudioBuffer<float>& dest, const juce::AudioBuffer<float>& source, bool intoRing,
                   int ringPosition, int numSamples, float startGain, float endGain, TransferMode mode)
    {
        const auto ringLength = intoRing ? dest.getNumSamples() : source.getNumSamples();

        // An empty ring has no valid position and leaves here too, as does a zero count, which the
        // gain division below could not take.
        if (ringPosition < 0 || ringPosition >= ringLength || numSamples <= 0)
            return;

        jassert (numSamples <= ringLength);
        // Release builds drop the assertion, so this limit is what keeps the second segment from
        // running past the position where the first began. The ramp then spans the shortened
        // count.
        numSamples = juce::jmin (numSamples, ringLength);

        const auto firstPart = juce::jmin (numSamples, ringLength - ringPosition);
        // A ramp arrives at its end gain one step after its last sample, so this is the gain due
        // to the first sample past the seam. With a ring of 8, position 6, 4 samples and gains 0
        // to 1, firstPart is 2 and seamGain 0.5: ring samples 6 and 7 use 0 and 0.25, then 0 and 1
        // use 0.5 and 0.75.
        const auto seamGain = firstPart == numSamples
                                ? endGain
                                : startGain + (endGain - startGain) * (float) firstPart / (float) numSamples;

        const auto segment = [&] (int ringStart, int blockStart, int length, float fromGain, float toGain)
        {
            if (intoRing)
                transferSegment (dest, ringStart, source, blockStart, length, fromGain, toGain, mode);
            else
                transferSegment (dest, blockStart, source, ringStart, length, fromGain, toGain, mode);
        };

        segment (ringPosition, 0, firstPart, startGain, seamGain);

        if (firstPart < numSamples)
            segment (0, firstPart, numSamples - firstPart, seamGain, endGain);
    }

    /** Brings a position into [0, length) by at most one wrap; false when that is not enough. */
    bool wrapOnce (double& position, int length) noexcept
    {
        // With length 100, 100.5 becomes 0.5 and -0.25 becomes 99.75, while 250 only gets down to
        // 150 and fails. NaN fails as well, since no comparison with it holds.
        if (position >= length)
            position -= length;
        else if (position < 0.0)
            position += length;

        return position >= 0.0 && position < length;
    }

    int wrapIndex (int index, int length) noexcept
    {
        return index >= length ? index - length : (index < 0 ? index + length : index);
    }
}

void writeBlockToRing (juce::AudioBuffer<float>& ring, int ringPosition, const juce::AudioBuffer<float>& block,
                       float startGain, float endGain)
{
    transfer (ring, block, true, ringPosition, block.getNumSamples(), startGain, endGain, TransferMode::copy);
}

void addBlockToRing (juce::AudioBuffer<float>& ring, int ringPosition, const juce::AudioBuffer<float>& block,
                     float startGain, float endGain)
{
    transfer (ring, block, true, ringPosition, block.getNumSamples(), startGain, endGain, TransferMode::add);
}

void addRingToBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int ringPosition,
                     float startGain, float endGain)
{
    transfer (block, ring, false, ringPosition, block.getNumSamples(), startGain, endGain, TransferMode::add);
}

void copyRingToBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int ringPosition,
                      float startGain, float endGain)
{
    transfer (block, ring, false, ringPosition, block.getNumSamples(), startGain, endGain, TransferMode::copy);
}

void readModulatedDelay (const juce::AudioBuffer<float>& ring, juce::AudioBuffer<float>& out,
                         const juce::AudioBuffer<float>& increments, const double* startPositions, int numSamples)
{
    const auto ringLength = ring.getNumSamples();
    const auto numChannels = juce::jmin (out.getNumChannels(), ring.getNumChannels(), increments.getNumChannels());

    jassert (numSamples <= out.getNumSamples() && numSamples <= increments.getNumSamples());
    numSamples = juce::jmin (numSamples, out.getNumSamples(), increments.getNumSamples());

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = ring.getReadPointer (channel);
        const auto* steps = increments.getReadPointer (channel);
        auto* output = out.getWritePointer (channel);
        // The position advances in a local copy; startPositions is not updated, so the caller
        // works out the next block's start itself.
        auto position = startPositions[channel];

        for (int k = 0; k < numSamples; ++k)
        {
            // This has to come before the cast and the lookup, which need a position inside the
            // ring. Returning also skips the channels still to come.
            if (! wrapOnce (position, ringLength))
                return;

            const auto step = steps[k];
            const auto index = (int) position;
            const auto fraction = (float) (position - index);
            const auto here = samples[index];

            if (fraction == 0.0f)
            {
                output[k] = here;
            }
            else
            {
                const auto forward = step > 0.0f;
                const auto neighbour = samples[wrapIndex (forward ? index + 1 : index - 1, ringLength)];
                const auto weight = forward ? fraction : 1.0f - fraction;
                output[k] = (1.0f - weight) * here + weight * neighbour;
            }

            // Moving after the output means sample k is read before its own increment applies; a
            // position that leaves the ring is wrapped on the next pass.
            position += step;
        }
    }
}
