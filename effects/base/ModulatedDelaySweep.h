#pragma once

#include "dsp/oscillators/BlepEventList.h"
#include "dsp/oscillators/MinBlepBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

class LFO_Generator;

/** The swept read of a modulated delay, shared by the flanger, the chorus and the vibrato.

    Each block the owner hands over the modulation (samples, one row per channel) and the mean
    delay it wants; the read head of each channel then advances one sample per sample plus the
    change of the modulation, drifting from the previous mean delay to the new one across the
    block. The delay heard is the mean delay minus the modulation. The steps of the sweep are
    smoothed in the wet signal by one correction buffer per channel, fed with the events the
    oscillator queued for its owner.
*/
class ModulatedDelaySweep
{
public:
    static constexpr int numChannels = 2;

    /** Builds the shared correction tables the smoothers use. Not on the audio thread. */
    static void prepare();

    /** Reads n samples of ring into wet (cleared first). modulation is turned into increments in
        place; writePosition is where the block just written to the ring began.
    */
    void read (const juce::AudioBuffer<float>& ring, double writePosition, juce::AudioBuffer<float>& modulation,
               double meanDelay, juce::AudioBuffer<float>& wet, int n) noexcept;

    /** Takes the oscillator's pending events and smooths the wet channels at them with the
        given correction scale.
    */
    void declick (LFO_Generator& generator, float stepScale, juce::AudioBuffer<float>& wet, int n) noexcept;

    /** Forgets the previous delay, the modulation and the pending corrections. */
    void reset() noexcept;

    double getPreviousDelay() const noexcept     { return previousDelay; }

    /** The modulation (samples) the last block ended on, per channel. */
    double getLastModulation (int channel) const noexcept   { return lastModulation[(size_t) channel]; }

private:
    std::array<double, numChannels> lastModulation {};
    std::array<double, numChannels> startPositions {};
    double previousDelay = 0.0;

    std::array<MinBlepBuffer, numChannels> smoothers;
    BlepEventList takenEvents { MinBlepBuffer::defaultEventCapacity };
    BlepEventList channelEvents { MinBlepBuffer::defaultEventCapacity };
};
