#pragma once

#include <cmath>
#include <complex>
#include <vector>

/** The amplitude of the component at frequency in samples taken at sampleRate, by a single-bin
    DFT (exact when the samples span whole cycles of it). 0 Hz gives the mean, with its sign.
*/
inline double componentAmplitude (const std::vector<float>& samples, double frequency, double sampleRate)
{
    if (samples.empty())
        return 0.0;

    std::complex<double> sum;
    const auto step = 2.0 * 3.14159265358979323846 * frequency / sampleRate;

    for (size_t i = 0; i < samples.size(); ++i)
        sum += (double) samples[i] * std::polar (1.0, -step * (double) i);

    const auto n = (double) samples.size();
    return frequency == 0.0 ? sum.real() / n : 2.0 * std::abs (sum) / n;
}

/** The frequency (Hz) of the strongest spectral peak, searched in steps of resolution between
    lowest and highest and refined to a tenth of a step.
*/
inline double strongestFrequency (const std::vector<float>& samples, double sampleRate,
                                  double lowest, double highest, double resolution)
{
    auto best = lowest;
    auto bestLevel = -1.0;

    const auto search = [&] (double from, double to, double step)
    {
        for (auto f = from; f <= to; f += step)
        {
            const auto level = componentAmplitude (samples, f, sampleRate);

            if (level > bestLevel)
            {
                bestLevel = level;
                best = f;
            }
        }
    };

    search (lowest, highest, resolution);
    search (best - resolution, best + resolution, resolution / 10.0);
    return best;
}
