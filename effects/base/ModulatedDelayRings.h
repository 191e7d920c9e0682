#pragma once

#include "dsp/blocks/SampleFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Block helpers the modulated-delay effects share. */
namespace ModulatedDelayRings
{
    /** The slowest tempo (bpm) whose measure the rings are reserved for. */
    constexpr double slowestReservedTempo = 40.0;

    /** Samples of one measure at the slowest reserved tempo with the position's numerator (4
        without a signature), and at least two seconds.
    */
    int reservedMeasureLength (double sampleRate, const juce::AudioPlayHead::PositionInfo& position) noexcept;

    /** Calls process on consecutive pieces of the block of at most maximumLength samples, each a
        view of the block's own channels (no copy, no allocation).
    */
    template <typename Function>
    void forEachChunk (juce::AudioBuffer<float>& block, int maximumLength, Function&& process)
    {
        const auto total = block.getNumSamples();

        for (int start = 0; start < total; start += maximumLength)
        {
            juce::AudioBuffer<float> chunk (block.getArrayOfWritePointers(), block.getNumChannels(), start,
                                            juce::jmin (maximumLength, total - start));
            process (chunk);
        }
    }

    /** block = gain × block + gain × wet, on the channels the block has (at most the wet's). */
    void mixOutput (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& wet, float gain) noexcept;

    bool isFinite (const juce::AudioBuffer<float>& block) noexcept;

    /** Pushes samples phase, phase + decimation, … of the source's channels 0 and 1 (those it
        has) into the two fifos; returns the phase of the next block.
    */
    int feedScope (std::array<SampleFifo, 2>& fifos, const juce::AudioBuffer<float>& source, int n, int phase, int decimation) noexcept;
}
