#pragma once

#include "platform/dsp_filters/Filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

/** Measurements of a filter from outside: steady sine gains through `process`, impulse
    responses, and decibel conversions.
*/
namespace FilterMeasurement
{
    constexpr double testRate = 48000.0;
    constexpr double pi = 3.14159265358979323846;

    inline double toDecibels (double magnitude)     { return 20.0 * std::log10 (std::max (magnitude, 1.0e-30)); }

    /** Samples the filter needs for its transient to fall by 140 dB, from its slowest pole,
        held between 0.2 s and 20 s.
    */
    inline int settlingSamples (const Dsp::Filter& filter)
    {
        const auto radius = filter.getMaxPoleRadius();
        const auto samples = radius > 0.0 && radius < 1.0 ? std::log (1.0e-7) / std::log (radius) : 1.0e9;
        return (int) std::clamp (samples, 0.2 * testRate, 20.0 * testRate);
    }

    /** The steady gain (dB) of a sine at `frequency` Hz through every channel of the filter,
        measured as the RMS over a whole number of cycles after the transient has died out.
        A multiple of 5 Hz fits 0.2 s exactly.
    */
    inline double measureGainDb (Dsp::Filter& filter, double frequency, int channel = 0)
    {
        filter.reset();
        const auto settle = settlingSamples (filter);
        const auto window = (int) (0.2 * testRate);
        const auto total = settle + window;
        std::vector<std::vector<float>> data ((size_t) filter.getNumChannels(), std::vector<float> ((size_t) total));

        for (auto& samples : data)
            for (int i = 0; i < total; ++i)
                samples[(size_t) i] = (float) std::sin (2.0 * pi * frequency * i / testRate);

        std::vector<float*> pointers;

        for (auto& samples : data)
            pointers.push_back (samples.data());

        filter.process (total, pointers.data());

        double sum = 0.0;

        for (int i = settle; i < total; ++i)
            sum += (double) data[(size_t) channel][(size_t) i] * data[(size_t) channel][(size_t) i];

        return toDecibels (std::sqrt (2.0 * sum / window));
    }

    /** The magnitude (dB) the filter reports through `response` at `frequency` Hz. */
    inline double responseDb (const Dsp::Filter& filter, double frequency)
    {
        return toDecibels (std::abs (filter.response (frequency / testRate)));
    }

    /** The first `length` samples of the filter's impulse response on channel 0. */
    inline std::vector<float> impulseResponse (Dsp::Filter& filter, int length)
    {
        filter.reset();
        std::vector<std::vector<float>> data ((size_t) filter.getNumChannels(), std::vector<float> ((size_t) length));

        for (auto& samples : data)
            samples[0] = 1.0f;

        std::vector<float*> pointers;

        for (auto& samples : data)
            pointers.push_back (samples.data());

        filter.process (length, pointers.data());
        return data[0];
    }

    /** The largest magnitude among samples [from, to) of a signal. */
    inline double peakOf (const std::vector<float>& signal, size_t from, size_t to)
    {
        double peak = 0.0;

        for (auto i = from; i < std::min (to, signal.size()); ++i)
            peak = std::max (peak, (double) std::abs (signal[i]));

        return peak;
    }
}
