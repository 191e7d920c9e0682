#pragma once

#include "platform/dsp_filters/AnalogPrototype.h"
#include "platform/dsp_filters/Cascade.h"

namespace Dsp
{

/** The four frequency transforms that turn a normalised analog prototype into a digital
    cascade, each followed by the bilinear transform z = (1 + s) / (1 - s) on prewarped
    frequencies Ω = tan(π f / fs). Frequencies are fractions of the sample rate; they are held
    inside (0, 0.49], so a design never meets the Nyquist frequency.

    With the prototype response P(s), the digital magnitude at Ω is
    - low pass:  |P(j Ω / Ωc)|
    - high pass: |P(Ωc / (j Ω))|
    - band pass: |P((Ω² - Ω0²) / (j Ω B))|, with Ω0² = Ωl Ωh and B = Ωh - Ωl
    - band stop: |P(j Ω B / (Ω0² - Ω²))|
    where the band edges fl, fh lie `width` apart with their geometric mean at the centre.
*/
namespace Transforms
{
    /** The highest frequency (fraction of the sample rate) a design is placed at. */
    constexpr double highestFrequency = 0.49;

    /** The lowest. */
    constexpr double lowestFrequency = 1.0e-6;

    /** A frequency held inside the range the transforms accept. */
    double holdFrequency (double fraction) noexcept;

    /** The band edges (fractions of the sample rate) of a centre and width, held in range. */
    void bandEdges (double centre, double width, double& low, double& high) noexcept;

    void lowPass (const AnalogPrototype& prototype, double cutoff, Cascade& cascade) noexcept;
    void highPass (const AnalogPrototype& prototype, double cutoff, Cascade& cascade) noexcept;
    void bandPass (const AnalogPrototype& prototype, double centre, double width, Cascade& cascade) noexcept;
    void bandStop (const AnalogPrototype& prototype, double centre, double width, Cascade& cascade) noexcept;
}

} // namespace Dsp
