#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  Block transfers between a block buffer and a ring buffer, for the delay lines of the
    time-based effects.

    Each transfer moves n samples between the block and the ring from ring position p on, with a
    gain that moves linearly from startGain to endGain over the n samples. A transfer that runs
    past the end of the ring continues at its start; the gain stays continuous across the seam.
    Channels below the smaller of the two channel counts are transferred.

    A start position outside the ring does nothing. A block longer than the ring is a caller's
    mistake (rings are sized to the largest block): it asserts, and only the first ring-length
    samples of the block take part, so nothing is written outside either buffer.
*/

/** Copies the block into the ring from ringPosition on. */
void writeBlockToRing (juce::AudioBuffer<float>& ring, int ringPosition, const juce::AudioBuffer<float>& block,
                       float startGain, float endGain);

/** Adds the block to the ring content from ringPosition on. */
void addBlockToRing (juce::AudioBuffer<float>& ring, int ringPosition, const juce::AudioBuffer<float>& block,
                     float startGain, float endGain);

/** Adds ring samples from ringPosition on into the whole block. */
void addRingToBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int ringPosition,
                     float startGain, float endGain);

/** Copies ring samples from ringPosition on into the whole block. */
void copyRingToBlock (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int ringPosition,
                      float startGain, float endGain);

/** Reads a delay ring at a moving fractional position, as a modulated delay line does.

    For each channel c of out (and of ring and increments), reading starts at startPositions[c]
    (in samples) and produces numSamples outputs; after each one the position moves by
    increments[c][k]. A fractional position is interpolated linearly towards the neighbour in the
    direction of travel. A position is wrapped into the ring once per step; one that is still
    outside after that ends the whole read, leaving the rest of out as it was.
*/
void readModulatedDelay (const juce::AudioBuffer<float>& ring, juce::AudioBuffer<float>& out,
                         const juce::AudioBuffer<float>& increments, const double* startPositions, int numSamples);
