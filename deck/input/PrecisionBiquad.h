#pragma once

/** A second-order IIR filter whose coefficients and state are double precision.

    The timecode decoder's corners lie far below the sample rate (a 10 Hz control filter at
    96 kHz), where single-precision coefficients no longer sum to unity gain at DC and a steady
    input comes out scaled. In double precision a steady input comes out steady.

    The filter runs in transposed direct form II over float samples, in place.
*/
class PrecisionBiquad
{
public:
    /** Coefficients already divided by a0. The default passes samples through unchanged. */
    struct Coefficients
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

        bool operator== (const Coefficients& other) const noexcept
        {
            return b0 == other.b0 && b1 == other.b1 && b2 == other.b2 && a1 == other.a1 && a2 == other.a2;
        }
    };

    /** Second-order low-pass at a corner frequency, with damping k = 1/Q. */
    static Coefficients makeLowPass (double frequency, double sampleRate, double damping) noexcept;

    /** Second-order high-pass at a corner frequency, with damping k = 1/Q. */
    static Coefficients makeHighPass (double frequency, double sampleRate, double damping) noexcept;

    /** Takes new coefficients and clears the state; the same coefficients again change nothing. */
    void setCoefficients (const Coefficients& newCoefficients) noexcept;

    /** Clears the two state values. */
    void reset() noexcept;

    /** Sets the state that a constant input of this value has settled into, so that the
        filter starts without a transient from 0.
    */
    void resetToSteadyState (double input) noexcept;

    void processSamples (float* samples, int numSamples) noexcept;

private:
    Coefficients coefficients;
    double state1 = 0.0, state2 = 0.0;
};
