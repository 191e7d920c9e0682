/*
 * Keeps a stereo ring of fading tails that masks a jump of the play position. Writing and mixing
 * share one offset: a tail is laid down from it onwards, and a mix reads from it, zeroes that
 * stretch and then steps past it. A tail therefore has to be written before the block that should
 * carry it is mixed.
 */
#include "dsp/blocks/FadeTailBuffer.h"

#include "dsp/blocks/RingBufferRoutines.h"

#include <cmath>

FadeTailBuffer::FadeTailBuffer()
{
    prepare (defaultTailLength);
}

void FadeTailBuffer::prepare (int newTailLength)
{
    tailLength = juce::jmax (1, newTailLength);
    samples.setSize (numChannels, tailsPerRing * tailLength);
    samples.clear();
    writeOffset = 0;
}

void FadeTailBuffer::writeFadeTail (double startPosition, const juce::AudioBuffer<float>& source,
                                    float gain, float increment) noexcept
{
    const auto sourceLength = source.getNumSamples();

    if (startPosition <= 0.0 || startPosition >= sourceLength || source.getNumChannels() < numChannels)
        return;

    auto length = tailLength;

    // With 10000 source samples, a start of 9000 and a tail of 2000, the length becomes 1000. It
    // can come out as 0 within the last sample; the loop, and its division by length, then never
    // runs.
    if (startPosition + length >= sourceLength)
        length = (int) (sourceLength - startPosition);

    const auto ringLength = samples.getNumSamples();
    auto position = (float) startPosition;

    for (int i = 0; i < length; ++i)
    {
        position += increment;

        // Interpolation needs a sample either side of the position.
        if (position <= 1.0f || position + 1.0f >= (float) (sourceLength - 1))
            continue;

        const auto low = (int) std::floor (position);
        const auto high = (int) std::ceil (position);
        const auto fraction = position - (float) low;
        const auto fade = (1.0f - (float) i / (float) length) * gain;
        const auto ringIndex = (writeOffset + i) % ringLength;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* from = source.getReadPointer (channel);
            samples.setSample (channel, ringIndex, (from[low] + (from[high] - from[low]) * fraction) * fade);
        }
    }
}

void FadeTailBuffer::mixTail (juce::AudioBuffer<float>& block) noexcept
{
    const auto ringLength = samples.getNumSamples();
    const auto numSamples = juce::jmin (block.getNumSamples(), ringLength);

    addRingToBlock (block, samples, writeOffset, 1.0f, 1.0f);

    // A copy at a constant gain of 0 clears the part of the ring just mixed.
    writeBlockToRing (samples, writeOffset, block, 0.0f, 0.0f);

    // Moves last, because the add and the clear must cover the same stretch.
    writeOffset = (writeOffset + numSamples) % ringLength;
}
