/*
 * Builds the descriptions of the design parameters and converts their values between a control
 * position and the native unit. A table in describe() gives each row its range, default and
 * mapping, and the conversions then work from those stored numbers alone. The two directions undo
 * each other inside the range, apart from whole-number kinds, where positions between two steps
 * collapse onto one value.
 */
#include "platform/dsp_filters/ParamInfo.h"

#include <algorithm>
#include <cmath>

namespace Dsp
{

namespace
{
    using Mapping = ParamInfo::Mapping;

    /** The lowest and highest design frequency (Hz): ten octaves and a bit above 10 Hz, so that
        a control position u gives 10 × 2204^u.
    */
    constexpr double lowestFrequency = 10.0;
    constexpr double highestFrequency = 22040.0;

    /** Q and bandwidth in octaves both span 2^-4 .. 2^4, which gives 2^(8u - 4). */
    constexpr double narrowest = 1.0 / 16.0;
    constexpr double widest = 16.0;

    /** The shelf slope spans 2^-2 .. 2^2, which gives 2^(4u - 2). */
    constexpr double flattestSlope = 0.25;
    constexpr double steepestSlope = 4.0;

    /** A pole radius is held just inside the unit circle, so that every custom design decays. */
    constexpr double largestPoleRadius = 0.9999;

    constexpr double pi = 3.14159265358979323846;
}

// Three doubles follow one another here as minimum, maximum and default, so a swapped pair in a
// table row would still compile.
ParamInfo::ParamInfo (int i, const char* l, const char* n, double lo, double hi, double d, Mapping m) noexcept
    : id (i), label (l), name (n), minValue (lo), maxValue (hi), defaultValue (d), mapping (m)
{
}

ParamInfo ParamInfo::describe (Row row, int maxOrder) noexcept
{
    // There is no default label, so a value outside the enumeration drops to the invalid
    // description below.
    switch (row)
    {
        case Row::sampleRate:       return { idSampleRate, "Fs", "Sample Rate", 1000.0, 768000.0, 44100.0, Mapping::linear };
        // Cut-off and centre share idFrequency, so a frequency carries over between designs that
        // use either row; just the name and default differ.
        case Row::cutoffFrequency:  return { idFrequency, "Fc", "Cutoff Frequency", lowestFrequency, highestFrequency, 1000.0, Mapping::logarithmic };
        case Row::centerFrequency:  return { idFrequency, "Fc", "Center Frequency", lowestFrequency, highestFrequency, 2000.0, Mapping::logarithmic };
        case Row::q:                return { idQ, "Q", "Resonance", narrowest, widest, 1.0, Mapping::logarithmic };
        case Row::bandwidthOctaves: return { idBandwidth, "BW", "Bandwidth (Octaves)", narrowest, widest, 1.0, Mapping::logarithmic };
        case Row::bandwidthHz:      return { idBandwidthHz, "BW", "Bandwidth (Hz)", lowestFrequency, highestFrequency, 1000.0, Mapping::logarithmic };
        case Row::gain:             return { idGain, "Gain", "Gain", -24.0, 24.0, -6.0, Mapping::linear };
        case Row::slope:            return { idSlope, "Slope", "Slope", flattestSlope, steepestSlope, 1.0, Mapping::logarithmic };
        // A maxOrder below 1 is raised to 1. With 1 the range is 1..1 and the default drops from 2
        // to 1, which keeps it inside the range.
        case Row::order:            return { idOrder, "Order", "Order", 1.0, (double) std::max (1, maxOrder), std::min (2.0, (double) std::max (1, maxOrder)), Mapping::integer };
        case Row::rippleDb:         return { idRippleDb, "Ripple", "Ripple dB", 0.001, 12.0, 1.0, Mapping::linear };
        case Row::stopDb:           return { idStopDb, "Stop", "Stopband dB", 3.0, 60.0, 48.0, Mapping::linear };
        case Row::transitionWidth:  return { idTransitionWidth, "Width", "Transition Width", 0.01, 4.0, 0.5, Mapping::logarithmic };
        case Row::poleRho:          return { idPoleRho, "Pole Rho", "Pole Radius", 0.0, largestPoleRadius, 0.9, Mapping::linear };
        case Row::poleTheta:        return { idPoleTheta, "Pole Theta", "Pole Angle", 0.0, pi, pi / 8.0, Mapping::linear };
        // Unlike a pole, a zero may lie on the unit circle itself, since zeros do not affect
        // decay.
        case Row::zeroRho:          return { idZeroRho, "Zero Rho", "Zero Radius", 0.0, 1.0, 0.0, Mapping::linear };
        case Row::zeroTheta:        return { idZeroTheta, "Zero Theta", "Zero Angle", 0.0, pi, 0.0, Mapping::linear };
        case Row::poleReal:         return { idPoleReal, "Pole", "Pole", -largestPoleRadius, largestPoleRadius, 0.9, Mapping::linear };
        case Row::zeroReal:         return { idZeroReal, "Zero", "Zero", -1.0, 1.0, -1.0, Mapping::linear };
    }

    return {};
}

const ParamInfo& ParamInfo::invalid() noexcept
{
    static const ParamInfo none;
    return none;
}

double ParamInfo::toNativeValue (double controlValue) const noexcept
{
    // std::clamp would let NaN through, so every non-finite position, +infinity included, is read
    // as 0.
    const auto u = std::isfinite (controlValue) ? std::clamp (controlValue, 0.0, 1.0) : 0.0;

    switch (mapping)
    {
        // Needs a minimum above zero, which each logarithmic row has. Q at u = 0.5 gives 1/16 ×
        // 256^0.5 = 1.
        case Mapping::logarithmic:  return minValue * std::pow (maxValue / minValue, u);
        // With a top order of 4, u = 0.5 gives 1 + 1.5 = 2.5, which rounds to 3.
        case Mapping::integer:      return std::round (minValue + u * (maxValue - minValue));
        case Mapping::linear:       break;
    }

    return minValue + u * (maxValue - minValue);
}

double ParamInfo::toControlValue (double nativeValue) const noexcept
{
    // An empty range, as in the invalid description or an order row of 1..1, would divide by zero
    // below.
    if (maxValue <= minValue)
        return 0.0;

    const auto v = clamp (nativeValue);

    if (mapping == Mapping::logarithmic)
        return std::log (v / minValue) / std::log (maxValue / minValue);

    // Whole-number kinds share this line: order 3 of 1..4 gives 2/3, which maps back to 3.
    return (v - minValue) / (maxValue - minValue);
}

double ParamInfo::clamp (double nativeValue) const noexcept
{
    // Infinities also become the default here, not the nearer end of the range.
    if (! std::isfinite (nativeValue))
        return defaultValue;

    const auto v = std::clamp (nativeValue, minValue, maxValue);
    return mapping == Mapping::integer ? std::round (v) : v;
}

} // namespace Dsp
