#pragma once

#include "platform/dsp_filters/ParamInfo.h"

namespace Dsp
{

/** A design's parameter values gathered by kind, with frequencies as fractions of the sample
    rate; kinds the design lacks keep their table defaults. Designs read this rather than their
    own parameter positions.
*/
struct DesignInput
{
    double sampleRate = 44100.0;
    double frequency = 1000.0 / 44100.0;     // fraction of the sample rate
    double bandwidthHz = 1000.0 / 44100.0;   // fraction of the sample rate
    double q = 1.0;
    double bandwidthOctaves = 1.0;
    double gainDb = 0.0;
    double slope = 1.0;
    int order = 2;
    double rippleDb = 1.0;
    double stopDb = 48.0;
    double transitionWidth = 0.5;
    double poleRho = 0.9, poleTheta = 0.0, zeroRho = 0.0, zeroTheta = 0.0;
    double poleReal = 0.9, zeroReal = -1.0;

    /** The input of a design with the given descriptions and values. */
    static DesignInput gather (const ParamInfo* infos, const Params& values, int numParams) noexcept;
};

} // namespace Dsp
