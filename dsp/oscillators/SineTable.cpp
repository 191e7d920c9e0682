/*
 * Fills one sine table on first use, then answers phase lookups by blending two neighbouring
 * entries, with indices wrapped around the cycle.
 */
#include "dsp/oscillators/SineTable.h"

#include "dsp/oscillators/LfoShape.h"

#include <cmath>

namespace
{
    /** 2π / 100 in single precision: stepping by it from 0 while below 2π gives 100 entries. */
    constexpr float tableAngleStep = 0.06283186f;

    std::vector<float> makeTable()
    {
        std::vector<float> table;

        for (float angle = 0.0f; angle < LfoPhase::twoPi; angle += tableAngleStep)
            table.push_back (std::sin (angle));

        return table;
    }
}

const std::vector<float>& SineTable::getShared()
{
    static const std::vector<float> table = makeTable();
    return table;
}

float SineTable::lookup (float phase) noexcept
{
    const auto& table = getShared();
    const auto size = (int) table.size();

    const float position = phase / LfoPhase::twoPi * (float) size;
    const auto whole = (int) position;
    const auto rest = whole % size;
    // Truncation goes toward zero, so a negative phase can leave a negative remainder: -1 becomes
    // entry 99.
    const auto i = rest < 0 ? rest + size : rest;
    // The last entry blends towards entry 0, so the table needs no duplicate end point.
    const auto j = i + 1 < size ? i + 1 : 0;
    const auto t = (double) position - (double) whole;

    return (float) (table[(size_t) i] + (table[(size_t) j] - table[(size_t) i]) * t);
}
