/*
 * Renders the signal sample by sample from one running phase, so consecutive render() calls join
 * without a break.
 */
#include "QuadratureGenerator.h"

#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;
}

QuadratureGenerator::QuadratureGenerator (double rate, float carrier, SpeedCurve speedCurve)
    : sampleRate (rate),
      frequency (std::abs ((double) carrier)),
      quarterTurn (carrier >= 0.0f ? pi / 2.0 : -pi / 2.0),
      curve (std::move (speedCurve))
{
}

void QuadratureGenerator::setNoise (double snrDb)
{
    // A sine's power is half its squared amplitude: 0.5 gives 0.125, and at 20 dB the deviation is
    // sqrt (0.00125), about 0.035. The amplitude is read here, so setAmplitude() has to come
    // first.
    const auto signalPower = 0.5 * (double) amplitude * (double) amplitude;
    noiseDeviation = std::sqrt (signalPower / std::pow (10.0, snrDb / 10.0));
}

void QuadratureGenerator::setDropout (double startSeconds, double lengthSeconds)
{
    dropoutStart = startSeconds;
    dropoutEnd = startSeconds + lengthSeconds;
}

void QuadratureGenerator::setHalfCycleSpeed (long index, double speed)
{
    alteredHalfCycle = index;
    alteredSpeed = speed;
}

void QuadratureGenerator::setInvertedHalfCycle (long index)
{
    invertedHalfCycle = index;
}

void QuadratureGenerator::render (float* left, float* right, float* truth, int numSamples)
{
    for (int i = 0; i < numSamples; ++i, ++position)
    {
        const auto t = getTime();
        const auto speed = curve (t);
        // With a negative speed the phase can fall below 0, and floor() then puts -0.5 pi into
        // half cycle -1, where a plain cast would give 0.
        const auto halfCycle = (long) std::floor (phase / pi);
        const auto rightSign = halfCycle == invertedHalfCycle ? -1.0 : 1.0;
        const auto silent = t >= dropoutStart && t < dropoutEnd;

        auto l = silent ? 0.0 : amplitude * std::sin (phase);
        auto r = silent ? 0.0 : rightSign * amplitude * std::sin (phase - quarterTurn);

        if (noiseDeviation > 0.0)
        {
            l += noiseDeviation * gauss (random);
            r += noiseDeviation * gauss (random);
        }

        left[i] = (float) l;
        right[i] = (float) r;

        if (truth != nullptr)
            truth[i] = (float) speed;

        // The altered speed moves the phase only; truth keeps the curve's speed.
        const auto played = halfCycle == alteredHalfCycle ? alteredSpeed : speed;
        phase += 2.0 * pi * frequency * played / sampleRate;
    }
}
