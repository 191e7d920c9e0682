#pragma once

#include <functional>
#include <optional>
#include <random>

/** Writes the stereo signal of a timecode record for the decoder's tests.

    Both channels carry a sine of the carrier's magnitude times a speed curve; the right channel
    lags the left by a quarter period for a positive carrier and leads it for a negative one, so
    a forward speed reads positive. Optional white noise, a dropout, and one altered half cycle
    (its own speed, or the right channel inverted) craft the readings the rules are tested on.
*/
class QuadratureGenerator
{
public:
    using SpeedCurve = std::function<double (double seconds)>;

    QuadratureGenerator (double sampleRate, float carrier, SpeedCurve speedCurve);

    static constexpr float defaultAmplitude = 0.5f;

    void setAmplitude (float newAmplitude)                    { amplitude = newAmplitude; }

    /** White noise on both channels at a signal-to-noise ratio in dB; fixed seed. */
    void setNoise (double snrDb);

    /** Silence on both channels from startSeconds for lengthSeconds; the record keeps turning. */
    void setDropout (double startSeconds, double lengthSeconds);

    /** Plays half cycle `index` of the left channel (counted from the start) at its own speed. */
    void setHalfCycleSpeed (long index, double speed);

    /** Inverts the right channel during half cycle `index`, so its crossing reads backwards. */
    void setInvertedHalfCycle (long index);

    /** Writes the next samples; `truth`, when given, receives the speed of each sample. */
    void render (float* left, float* right, float* truth, int numSamples);

    double getTime() const noexcept                           { return (double) position / sampleRate; }

private:
    double sampleRate;
    double frequency;
    double quarterTurn;
    SpeedCurve curve;
    float amplitude = defaultAmplitude;

    double phase = 0.0;
    long position = 0;

    double noiseDeviation = 0.0;
    std::mt19937 random { 20240611u };
    std::normal_distribution<double> gauss;

    double dropoutStart = -1.0, dropoutEnd = -1.0;
    std::optional<long> alteredHalfCycle, invertedHalfCycle;
    double alteredSpeed = 0.0;
};
