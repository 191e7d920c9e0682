/*
 * Walks a design's descriptions and values in step and lets each description's id pick the field
 * that receives the value. Frequencies are converted from Hz to fractions of the sample rate once
 * the loop is done.
 */
#include "platform/dsp_filters/DesignInput.h"

#include <cmath>

namespace Dsp
{

DesignInput DesignInput::gather (const ParamInfo* infos, const Params& values, int numParams) noexcept
{
    DesignInput input;
    // Kept in Hz until the loop ends, because the sample rate may come later in the list than the
    // values that depend on it.
    double frequencyHz = 1000.0, bandwidthHz = 1000.0;

    for (int i = 0; i < numParams; ++i)
    {
        const auto v = values[(size_t) i];

        switch (infos[i].getId())
        {
            case idSampleRate:       input.sampleRate = v; break;
            case idFrequency:        frequencyHz = v; break;
            case idQ:                input.q = v; break;
            case idBandwidth:        input.bandwidthOctaves = v; break;
            case idBandwidthHz:      bandwidthHz = v; break;
            case idGain:             input.gainDb = v; break;
            case idSlope:            input.slope = v; break;
            // Rounded to the nearest integer, as a plain cast would turn an order held as 3.9999
            // into 3.
            case idOrder:            input.order = (int) std::lround (v); break;
            case idRippleDb:         input.rippleDb = v; break;
            case idStopDb:           input.stopDb = v; break;
            case idTransitionWidth:  input.transitionWidth = v; break;
            case idPoleRho:          input.poleRho = v; break;
            case idPoleTheta:        input.poleTheta = v; break;
            case idZeroRho:          input.zeroRho = v; break;
            case idZeroTheta:        input.zeroTheta = v; break;
            case idPoleReal:         input.poleReal = v; break;
            case idZeroReal:         input.zeroReal = v; break;
            default:                 break;
        }
    }

    // 1000 Hz at a sample rate of 48000 Hz becomes about 0.0208. The sample rate must not be 0.
    input.frequency = frequencyHz / input.sampleRate;
    input.bandwidthHz = bandwidthHz / input.sampleRate;
    return input;
}

} // namespace Dsp
