#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A buffer that refers to the first channels of another, from startSample on, without copying
    or allocating (up to the framework's preallocated channel count).
*/
inline juce::AudioBuffer<float> viewOf (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, int startSample = 0)
{
    return juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), numChannels, startSample, numSamples);
}

/** Calls process on consecutive views of the whole block, each at most largestPiece samples
    long, so that a processor sized for its prepared block handles any longer one in turn.
*/
template <typename Process>
void processInPieces (juce::AudioBuffer<float>& block, int largestPiece, Process&& process)
{
    if (largestPiece <= 0)
        return;

    for (int start = 0; start < block.getNumSamples(); start += largestPiece)
    {
        auto piece = viewOf (block, block.getNumChannels(), juce::jmin (largestPiece, block.getNumSamples() - start), start);
        process (piece);
    }
}
