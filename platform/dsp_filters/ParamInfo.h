#pragma once

#include <array>

namespace Dsp
{

/** The kinds of design parameter. A kind means the same quantity in every design that has it, so
    values move between designs by id (see Filter::copyParamsFrom).
*/
enum ParamId
{
    idSampleRate = 0,
    idFrequency,
    idQ,
    idBandwidth,          // octaves
    idBandwidthHz,
    idGain,               // dB
    idSlope,
    idOrder,
    idRippleDb,
    idStopDb,
    idTransitionWidth,
    idPoleRho,
    idPoleTheta,
    idZeroRho,
    idZeroTheta,
    idPoleReal,
    idZeroReal
};

/** The most parameters one design has. */
constexpr int maxParameters = 8;

/** One design's parameter values, in the order of its descriptions. */
using Params = std::array<double, maxParameters>;

/** The description of one design parameter: its kind, its short label and long name, its native
    range and default, and the mapping between a control position (0..1) and the native value.

    Every description comes from one table (see ParamInfo.cpp); a design lists the rows it uses.
*/
class ParamInfo
{
public:
    /** How a control position maps onto the native range. */
    enum class Mapping
    {
        linear,             // min + u (max - min)
        logarithmic,        // min (max / min)^u
        integer             // linear, rounded to the nearest whole number
    };

    /** The rows of the description table. */
    enum class Row
    {
        sampleRate,
        cutoffFrequency,
        centerFrequency,
        q,
        bandwidthOctaves,
        bandwidthHz,
        gain,
        slope,
        order,
        rippleDb,
        stopDb,
        transitionWidth,
        poleRho,
        poleTheta,
        zeroRho,
        zeroTheta,
        poleReal,
        zeroReal
    };

    /** The description of a row; `maxOrder` sets the top of the order range. */
    static ParamInfo describe (Row row, int maxOrder = 1) noexcept;

    /** The description returned for an index a design does not have: id -1, empty texts, a
        0..0 range.
    */
    static const ParamInfo& invalid() noexcept;

    int getId() const noexcept                       { return id; }
    const char* getLabel() const noexcept            { return label; }
    const char* getName() const noexcept             { return name; }
    double getMinValue() const noexcept              { return minValue; }
    double getMaxValue() const noexcept              { return maxValue; }
    double getDefaultValue() const noexcept          { return defaultValue; }
    bool isValid() const noexcept                    { return id >= 0; }

    /** The native value of a control position; positions outside 0..1 (and NaN, as 0) are held
        at the ends.
    */
    double toNativeValue (double controlValue) const noexcept;

    /** The control position (0..1) of a native value, which is held inside the range first. */
    double toControlValue (double nativeValue) const noexcept;

    /** The value held inside the native range (and rounded for whole-number kinds). */
    double clamp (double nativeValue) const noexcept;

    /** An invalid description (see invalid()). */
    ParamInfo() = default;

private:
    ParamInfo (int id, const char* label, const char* name, double minValue, double maxValue,
               double defaultValue, Mapping mapping) noexcept;

    int id = -1;
    const char* label = "";
    const char* name = "";
    double minValue = 0.0;
    double maxValue = 0.0;
    double defaultValue = 0.0;
    Mapping mapping = Mapping::linear;
};

} // namespace Dsp
