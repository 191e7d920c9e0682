/*
 * Checks the descriptions that ParamInfo::describe builds from a Row: their fixed facts against a
 * table, then the curves between control positions 0..1 and native values, then the handling of
 * input outside the range. The tests build their own descriptions, share no changing state and can
 * run in any order. The curves are written out as formulas here, so a changed range has to be
 * changed in the table and in the formulas.
 */
#include "platform/dsp_filters/ParamInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using Dsp::ParamInfo;
using Row = ParamInfo::Row;

namespace
{
    // The facts expected of one row. The row is the key and not the id, as cutoff and centre
    // frequency share idFrequency but default to 1000 and 2000.
    struct DescriptionCase
    {
        Row row;
        int id;
        const char* label;
        const char* name;
        double minValue, maxValue, defaultValue;
    };

    const DescriptionCase descriptionCases[] {
        { Row::sampleRate,       Dsp::idSampleRate,      "Fs",     "Sample Rate",          1000.0, 768000.0, 44100.0 },
        { Row::cutoffFrequency,  Dsp::idFrequency,       "Fc",     "Cutoff Frequency",     10.0, 22040.0, 1000.0 },
        { Row::centerFrequency,  Dsp::idFrequency,       "Fc",     "Center Frequency",     10.0, 22040.0, 2000.0 },
        { Row::q,                Dsp::idQ,               "Q",      "Resonance",            0.0625, 16.0, 1.0 },
        { Row::bandwidthOctaves, Dsp::idBandwidth,       "BW",     "Bandwidth (Octaves)",  0.0625, 16.0, 1.0 },
        { Row::bandwidthHz,      Dsp::idBandwidthHz,     "BW",     "Bandwidth (Hz)",       10.0, 22040.0, 1000.0 },
        { Row::gain,             Dsp::idGain,            "Gain",   "Gain",                 -24.0, 24.0, -6.0 },
        { Row::slope,            Dsp::idSlope,           "Slope",  "Slope",                0.25, 4.0, 1.0 },
        { Row::order,            Dsp::idOrder,           "Order",  "Order",                1.0, 50.0, 2.0 },
        { Row::rippleDb,         Dsp::idRippleDb,        "Ripple", "Ripple dB",            0.001, 12.0, 1.0 },
        { Row::stopDb,           Dsp::idStopDb,          "Stop",   "Stopband dB",          3.0, 60.0, 48.0 },
        { Row::transitionWidth,  Dsp::idTransitionWidth, "Width",  "Transition Width",     0.01, 4.0, 0.5 },
    };
}

TEST (ParamInfo, DescriptionTableGivesIdsTextsRangesAndDefaults)
{
    for (const auto& c : descriptionCases)
    {
        // The 50 is the largest order and gives the order row its upper end of 50.
        const auto info = ParamInfo::describe (c.row, 50);
        SCOPED_TRACE (c.name);
        EXPECT_EQ (info.getId(), c.id);
        EXPECT_EQ (std::string (info.getLabel()), c.label);
        EXPECT_EQ (std::string (info.getName()), c.name);
        EXPECT_DOUBLE_EQ (info.getMinValue(), c.minValue);
        EXPECT_DOUBLE_EQ (info.getMaxValue(), c.maxValue);
        EXPECT_DOUBLE_EQ (info.getDefaultValue(), c.defaultValue);
        EXPECT_TRUE (info.isValid());
    }

    const auto pole = ParamInfo::describe (Row::poleRho);
    EXPECT_LT (pole.getMaxValue(), 1.0) << "a custom pole stays inside the unit circle";
}

TEST (ParamInfo, MappingsFollowTheirCurves)
{
    const auto frequency = ParamInfo::describe (Row::cutoffFrequency);
    const auto q = ParamInfo::describe (Row::q);
    const auto octaves = ParamInfo::describe (Row::bandwidthOctaves);
    const auto gain = ParamInfo::describe (Row::gain);
    const auto slope = ParamInfo::describe (Row::slope);
    const auto order = ParamInfo::describe (Row::order, 25);

    for (const auto u : { 0.0, 0.1, 0.3866, 0.5, 0.77, 1.0 })
    {
        // Equal steps of u multiply the frequency: 22040 / 10 = 2204, so u = 0 gives 10 and u = 1
        // gives 22040. The tolerance scales with the value, which spans three decades.
        EXPECT_NEAR (frequency.toNativeValue (u), 10.0 * std::pow (2204.0, u), 1.0e-9 * frequency.toNativeValue (u));
        // Eight octaves around 1: u = 0 gives 2^-4 = 0.0625, u = 0.5 gives 1 and u = 1 gives 16.
        EXPECT_NEAR (q.toNativeValue (u), std::pow (2.0, 8.0 * u - 4.0), 1.0e-12);
        EXPECT_NEAR (octaves.toNativeValue (u), std::pow (2.0, 8.0 * u - 4.0), 1.0e-12);
        EXPECT_NEAR (gain.toNativeValue (u), -24.0 + 48.0 * u, 1.0e-12);
        EXPECT_NEAR (slope.toNativeValue (u), std::pow (2.0, 4.0 * u - 2.0), 1.0e-12);
        EXPECT_NEAR (frequency.toControlValue (frequency.toNativeValue (u)), u, 1.0e-12);
        EXPECT_NEAR (gain.toControlValue (gain.toNativeValue (u)), u, 1.0e-12);
    }

    EXPECT_NEAR (frequency.toNativeValue (0.3866), 196.2, 0.1);
    EXPECT_EQ (order.toNativeValue (0.5), 13.0) << "the order is a whole number";
}

TEST (ParamInfo, BadValuesAreHeldInsideTheRange)
{
    const auto frequency = ParamInfo::describe (Row::cutoffFrequency);

    EXPECT_EQ (frequency.toNativeValue (-3.0), 10.0);
    EXPECT_EQ (frequency.toNativeValue (7.0), 22040.0);
    // NaN compares false with both limits, so a clamp of plain comparisons could pass it on; it
    // has to land on the minimum.
    EXPECT_EQ (frequency.toNativeValue (std::nan ("")), 10.0);
    EXPECT_EQ (frequency.clamp (1.0e9), 22040.0);
    EXPECT_EQ (frequency.clamp (-5.0), 10.0);
    // 0 Hz lies below the range and has no finite logarithm, yet has to map to position 0.
    EXPECT_EQ (frequency.toControlValue (0.0), 0.0);
    EXPECT_EQ (ParamInfo::describe (Row::order, 50).clamp (7.4), 7.0);

    const auto& none = ParamInfo::invalid();
    EXPECT_FALSE (none.isValid());
    EXPECT_EQ (none.getId(), -1);
    EXPECT_EQ (std::string (none.getLabel()), "");
    EXPECT_EQ (none.toControlValue (5.0), 0.0);
}
