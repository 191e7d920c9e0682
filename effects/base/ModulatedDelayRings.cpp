/*
 * Sizes the rings of the modulated-delay effects and does block work for them: mixing dry and wet,
 * finding samples that are not finite, and thinning a signal out for a scope. The functions keep
 * no state of their own; the caller of feedScope carries the phase from block to block.
 */
#include "effects/base/ModulatedDelayRings.h"

#include <cmath>
#include <limits>

namespace ModulatedDelayRings
{
    int reservedMeasureLength (double sampleRate, const juce::AudioPlayHead::PositionInfo& position) noexcept
    {
        constexpr int defaultBeatsPerBar = 4;
        const auto signature = position.getTimeSignature();
        const auto beats = signature.hasValue() && signature->numerator > 0 ? signature->numerator : defaultBeatsPerBar;
        // At 48 kHz with 4 beats this is 48000 × 60 / 40 × 4 = 288000 samples; a single beat gives
        // 72000, which the limit below raises to 96000.
        const auto measure = sampleRate * 60.0 / slowestReservedTempo * beats;
        return (int) juce::jlimit (2.0 * sampleRate, (double) std::numeric_limits<int>::max() / 4, measure);
    }

    void mixOutput (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& wet, float gain) noexcept
    {
        const auto n = block.getNumSamples();

        for (int c = 0; c < block.getNumChannels(); ++c)
        {
            // Channels that the wet buffer lacks still get the gain, just without a wet part.
            block.applyGain (c, 0, n, gain);

            if (c < wet.getNumChannels())
                block.addFrom (c, 0, wet, c, 0, n, gain);
        }
    }

    bool isFinite (const juce::AudioBuffer<float>& block) noexcept
    {
        for (int c = 0; c < block.getNumChannels(); ++c)
        {
            const auto* samples = block.getReadPointer (c);

            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (samples[i]))
                    return false;
        }

        return true;
    }

    // With n = 10, decimation = 4 and phase = 0 it writes samples 0, 4 and 8. The next would be
    // 12, so it returns 2: -10 % 4 is -2 in C++, and adding 4 before the second modulo makes it
    // positive.
    int feedScope (std::array<SampleFifo, 2>& fifos, const juce::AudioBuffer<float>& source, int n, int phase, int decimation) noexcept
    {
        const auto channels = juce::jmin (2, source.getNumChannels());

        for (int i = phase; i < juce::jmin (n, source.getNumSamples()); i += decimation)
            for (int c = 0; c < channels; ++c)
                fifos[(size_t) c].write (source.getReadPointer (c) + i, 1);

        // The first sample of the next block that lies a whole number of steps on.
        return ((phase - n) % decimation + decimation) % decimation;
    }
}
