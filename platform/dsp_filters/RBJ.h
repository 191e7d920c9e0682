#pragma once

#include "platform/dsp_filters/DesignTraits.h"

namespace Dsp
{

/** The second-order designs of Robert Bristow-Johnson's audio equaliser cookbook, each one
    biquad computed straight from frequency, Q, bandwidth in octaves, gain and shelf slope.
*/
namespace RBJ
{
    /** The cookbook sections; exposed for the designs below. */
    Biquad lowPass (double frequency, double q) noexcept;
    Biquad highPass (double frequency, double q) noexcept;
    Biquad bandPass1 (double frequency, double octaves) noexcept;
    Biquad bandPass2 (double frequency, double octaves) noexcept;
    Biquad bandStop (double frequency, double octaves) noexcept;
    Biquad lowShelf (double frequency, double gainDb, double slope) noexcept;
    Biquad highShelf (double frequency, double gainDb, double slope) noexcept;
    Biquad bandShelf (double frequency, double gainDb, double octaves) noexcept;
    Biquad allPass (double frequency, double q) noexcept;

    namespace Design
    {
        using Row = ParamInfo::Row;

        template <int Type, Row... Rows>
        using RbjTraits = DesignTraits<familyRbj, Type, 1, 1, Row::sampleRate, Rows...>;

        /** Low pass: 20 log10 Q dB at Fc. */
        struct LowPass  : RbjTraits<typeLowPass, Row::cutoffFrequency, Row::q>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        struct HighPass  : RbjTraits<typeHighPass, Row::cutoffFrequency, Row::q>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        /** Band pass of constant skirt gain: the peak gain is the section's Q. */
        struct BandPass1  : RbjTraits<typeBandPass1, Row::centerFrequency, Row::bandwidthOctaves>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        /** Band pass of 0 dB peak gain. */
        struct BandPass2  : RbjTraits<typeBandPass, Row::centerFrequency, Row::bandwidthOctaves>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        struct BandStop  : RbjTraits<typeBandStop, Row::centerFrequency, Row::bandwidthOctaves>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        struct LowShelf  : RbjTraits<typeLowShelf, Row::cutoffFrequency, Row::gain, Row::slope>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        struct HighShelf  : RbjTraits<typeHighShelf, Row::cutoffFrequency, Row::gain, Row::slope>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        /** The peaking equaliser: "Gain" at the centre, 0 dB far from it. */
        struct BandShelf  : RbjTraits<typeBandShelf, Row::centerFrequency, Row::gain, Row::bandwidthOctaves>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        struct AllPass  : RbjTraits<typeAllPass, Row::centerFrequency, Row::q>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };
    }
}

} // namespace Dsp
