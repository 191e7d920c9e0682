#pragma once

#include "dsp/oscillators/LFO_Generator.h"

#include <vector>

/** Shared set-up of the oscillator tests. */
namespace LfoTestSupport
{
    /** Sets master and tone to the same rate, as the wave generator does for "Tone" 0. */
    inline void setFrequency (LFO_Generator& lfo, double hz, double sampleRate)
    {
        const auto increment = (float) (juce::MathConstants<double>::twoPi * hz / sampleRate);
        lfo.masterIncrement = increment;
        lfo.toneIncrement = increment;
        lfo.effectiveIncrement = increment;
    }

    /** An oscillator prepared at the rate, with the shape and step mode given. */
    inline void configure (LFO_Generator& lfo, LfoShape shape, LfoStepMode mode, double hz, double sampleRate)
    {
        lfo.prepare ((float) sampleRate, 4096);
        lfo.stepMode = mode;
        lfo.setShape ((int) shape);
        setFrequency (lfo, hz, sampleRate);
    }

    /** Renders `total` samples in blocks and returns the mono waveform (the render buffer of
        each block, corrections and filtering included).
    */
    inline std::vector<float> renderWaveform (LFO_Generator& lfo, int total, int blockSize)
    {
        std::vector<float> waveform;
        juce::AudioBuffer<float> out (2, blockSize);

        for (int done = 0; done < total; done += blockSize)
        {
            const int n = juce::jmin (blockSize, total - done);
            out.clear();
            lfo.renderBlock (out, n);
            const auto& block = lfo.getBlockBuffer();
            waveform.insert (waveform.end(), block.begin(), block.begin() + n);
        }

        return waveform;
    }

    /** An event queued during a block, with its position counted from the start of rendering. */
    struct QueuedEvent
    {
        double time;
        BlepEvent event;
    };

    /** Renders `total` samples in blocks of raw waveform and lists the events each block
        queued, taken before any mixing could age or retire them.
    */
    inline std::vector<QueuedEvent> renderAndCollectEvents (LFO_Generator& lfo, int total, int blockSize)
    {
        std::vector<QueuedEvent> queued;
        BlepEventList taken (MinBlepBuffer::defaultEventCapacity);

        for (int done = 0; done < total; done += blockSize)
        {
            lfo.renderRaw (juce::jmin (blockSize, total - done));
            lfo.takeEvents (taken);

            for (const auto& event : taken)
                queued.push_back ({ (double) done - (double) event.startOffset, event });
        }

        return queued;
    }
}
