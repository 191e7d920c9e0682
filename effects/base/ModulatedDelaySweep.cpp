/*
 * Reads a delayed signal from a ring at a moving position and smooths the steps of the sweep in
 * the result. read turns the modulation into increments of the read head and remembers where the
 * block ended, so that the next call carries on from there. declick works on the wet buffer
 * afterwards, since read clears and refills it.
 */
#include "effects/base/ModulatedDelaySweep.h"

#include "dsp/blocks/RingBufferRoutines.h"
#include "dsp/oscillators/LFO_Generator.h"

void ModulatedDelaySweep::prepare()
{
    MinBlepBuffer::buildTables();
}

void ModulatedDelaySweep::read (const juce::AudioBuffer<float>& ring, double writePosition, juce::AudioBuffer<float>& modulation,
                                double meanDelay, juce::AudioBuffer<float>& wet, int n) noexcept
{
    wet.clear();

    // Leaves wet silent and the remembered delay and modulation unchanged; n = 0 would also divide
    // by zero in the drift.
    if (n <= 0 || modulation.getNumChannels() < numChannels || modulation.getNumSamples() < n)
        return;

    const auto ringLength = (double) ring.getNumSamples();
    // Going from a delay of 100 to 148 samples over n = 480 gives -0.1: at steady modulation the
    // head advances 0.9 per sample and ends 48 samples further back.
    const auto drift = (previousDelay - meanDelay) / n;

    for (int c = 0; c < numChannels; ++c)
    {
        auto start = writePosition - previousDelay + lastModulation[(size_t) c];

        // A single wrap suffices only while the start lies less than one ring length outside the
        // ring.
        if (start < 0.0)
            start += ringLength;
        else if (start >= ringLength)
            start -= ringLength;

        startPositions[(size_t) c] = start;

        auto* mod = modulation.getWritePointer (c);
        auto previous = (float) lastModulation[(size_t) c];
        // Has to be taken before the loop below overwrites the row with increments.
        lastModulation[(size_t) c] = mod[n - 1];

        for (int k = 0; k < n; ++k)
        {
            const auto current = mod[k];
            mod[k] = (float) (current - previous + 1.0 + drift);
            previous = current;
        }
    }

    readModulatedDelay (ring, wet, modulation, startPositions.data(), n);
    // Set after the channel loop, because both channels start from the same previous delay.
    previousDelay = meanDelay;
}

void ModulatedDelaySweep::declick (LFO_Generator& generator, float stepScale, juce::AudioBuffer<float>& wet, int n) noexcept
{
    // Taken once, ahead of the loop, because both channels are corrected at the same events.
    generator.takeEvents (takenEvents);

    for (int c = 0; c < juce::jmin (numChannels, wet.getNumChannels()); ++c)
    {
        auto& smoother = smoothers[(size_t) c];
        smoother.setStepScale (stepScale);

        for (int i = 0; i < takenEvents.size(); ++i)
            channelEvents.add (takenEvents[i]);

        smoother.appendEvents (channelEvents);

        auto* samples = wet.getWritePointer (c);
        smoother.rebaseEvents (samples, n, 1.0f);
        smoother.mixEventsWithTail (samples, n);
    }
}

void ModulatedDelaySweep::reset() noexcept
{
    lastModulation.fill (0.0);
    previousDelay = 0.0;

    for (auto& smoother : smoothers)
        smoother.clearEvents();
}
