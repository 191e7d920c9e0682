/*
 * Computes one biquad per design from closed formulas and hands it over as the whole cascade. Each
 * Design::design picks its values out of the DesignInput and calls the matching section function,
 * which turns the frequency into an Angle, derives alpha or the shelf term from Q, octaves or
 * slope, and lets section() normalise the six coefficients. Nothing is kept between calls, so the
 * same input gives the same section. The limits on alpha and the shelf term keep extreme settings
 * from producing unusable poles.
 */
#include "platform/dsp_filters/RBJ.h"

#include "platform/dsp_filters/Transforms.h"

#include <algorithm>
#include <cmath>

namespace Dsp
{

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** The smallest value of the shelf's slope term under its square root: a slope steeper than
        the gain allows would make it negative, so it is held here, just short of a section
        whose poles reach the unit circle.
    */
    constexpr double leastShelfSlopeTerm = 1.0e-3;

    /** The largest alpha of a section: a band far wider than the room below Nyquist would
        otherwise overflow and put the poles on the unit circle; at 100 they stay at a radius
        of 0.99.
    */
    constexpr double largestAlpha = 100.0;

    /** The angle and its sine and cosine of a frequency (held below Nyquist). */
    struct Angle
    {
        // The frequency is a fraction of the sample rate, so 0.25 gives w = pi/2, sine 1 and
        // cosine 0. The sine and cosine are computed from w, which works because members are
        // initialised in the order they are declared; w must stay first.
        explicit Angle (double frequency) noexcept
            : w (2.0 * pi * Transforms::holdFrequency (frequency)), sine (std::sin (w)), cosine (std::cos (w)) {}

        double w, sine, cosine;

        // Divides by q, so q must not be zero. The Q row starts at 1/16, where alpha is 8 times
        // the sine, so no ceiling is applied here.
        double alphaOfQ (double q) const noexcept            { return sine / (2.0 * q); }

        double alphaOfOctaves (double octaves) const noexcept
        {
            // At w = pi/2 one octave gives sinh (0.544), about 0.57, while 16 octaves give about
            // 3000 and are held at 100.
            const auto alpha = sine * std::sinh (std::log (2.0) / 2.0 * octaves * w / sine);
            // The finite test comes first because std::min would return a NaN alpha unchanged.
            return std::isfinite (alpha) ? std::min (alpha, largestAlpha) : largestAlpha;
        }
    };

    /** A section from the cookbook's six coefficients, divided through by a0. */
    Biquad section (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
    {
        // Dividing by a0 makes the leading feedback coefficient 1, which is why Biquad needs no
        // a0. For a low pass at w = pi/2 and Q = 1, a0 is 1.5 and the b values 0.5, 1, 0.5 become
        // 1/3, 2/3, 1/3.
        Biquad s;
        s.b0 = b0 / a0;
        s.b1 = b1 / a0;
        s.b2 = b2 / a0;
        s.a1 = a1 / a0;
        s.a2 = a2 / a0;
        return s;
    }

    void useSection (Cascade& c, const Biquad& s) noexcept
    {
        // The cascade outlives a redesign, so the previous section has to go before the new one is
        // added.
        c.clear();
        c.addStage (s);
    }

    /** The shelf's 2 sqrt(A) alpha for a slope. */
    double shelfTerm (const Angle& a, double amplitude, double slope) noexcept
    {
        // A slope of 1 leaves 2 whatever the gain. At 24 dB the amplitude is about 3.98, and a
        // slope of 4 gives 4.23 × -0.75 + 2 = -1.17, which is held at the least term.
        const auto under = (amplitude + 1.0 / amplitude) * (1.0 / slope - 1.0) + 2.0;
        return 2.0 * std::sqrt (amplitude) * a.sine / 2.0 * std::sqrt (std::max (under, leastShelfSlopeTerm));
    }
}

Biquad RBJ::lowPass (double frequency, double q) noexcept
{
    const Angle a (frequency);
    const auto alpha = a.alphaOfQ (q);
    const auto c = a.cosine;
    // Both zeros fall at Nyquist, and the b and a sums are both 2 (1 - c) before normalising, so
    // the gain at 0 Hz is 1.
    return section ((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad RBJ::highPass (double frequency, double q) noexcept
{
    const Angle a (frequency);
    const auto alpha = a.alphaOfQ (q);
    const auto c = a.cosine;
    // The low pass mirrored: both zeros fall at 0 Hz and the gain at Nyquist is 1.
    return section ((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad RBJ::bandPass1 (double frequency, double octaves) noexcept
{
    const Angle a (frequency);
    const auto alpha = a.alphaOfOctaves (octaves);
    // The numerator leaves out alpha, so the bandwidth moves the peak and not the skirts.
    return section (a.sine / 2.0, 0.0, -a.sine / 2.0, 1.0 + alpha, -2.0 * a.cosine, 1.0 - alpha);
}

Biquad RBJ::bandPass2 (double frequency, double octaves) noexcept
{
    const Angle a (frequency);
    const auto alpha = a.alphaOfOctaves (octaves);
    // With alpha in the numerator as well, it cancels at the centre and the peak stays at 1 for
    // any bandwidth.
    return section (alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * a.cosine, 1.0 - alpha);
}

Biquad RBJ::bandStop (double frequency, double octaves) noexcept
{
    const Angle a (frequency);
    const auto alpha = a.alphaOfOctaves (octaves);
    // The zeros lie on the unit circle at the centre angle, giving a full null there; alpha moves
    // the poles alone and so sets the width.
    return section (1.0, -2.0 * a.cosine, 1.0, 1.0 + alpha, -2.0 * a.cosine, 1.0 - alpha);
}

Biquad RBJ::lowShelf (double frequency, double gainDb, double slope) noexcept
{
    const Angle a (frequency);
    // Dividing by 40 rather than 20 makes A the square root of the linear gain. The section
    // reaches A² at 0 Hz and 1 at Nyquist, so -6 dB gives A of about 0.71 and a gain of about 0.5.
    const auto A = std::pow (10.0, gainDb / 40.0);
    const auto t = shelfTerm (a, A, slope);
    const auto c = a.cosine;
    return section (A * ((A + 1.0) - (A - 1.0) * c + t),
                    2.0 * A * ((A - 1.0) - (A + 1.0) * c),
                    A * ((A + 1.0) - (A - 1.0) * c - t),
                    (A + 1.0) + (A - 1.0) * c + t,
                    -2.0 * ((A - 1.0) + (A + 1.0) * c),
                    (A + 1.0) + (A - 1.0) * c - t);
}

Biquad RBJ::highShelf (double frequency, double gainDb, double slope) noexcept
{
    const Angle a (frequency);
    const auto A = std::pow (10.0, gainDb / 40.0);
    const auto t = shelfTerm (a, A, slope);
    const auto c = a.cosine;
    // The low shelf with the sign of c turned over and both middle terms negated, which swaps the
    // ends: 1 at 0 Hz and A² at Nyquist.
    return section (A * ((A + 1.0) + (A - 1.0) * c + t),
                    -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
                    A * ((A + 1.0) + (A - 1.0) * c - t),
                    (A + 1.0) - (A - 1.0) * c + t,
                    2.0 * ((A - 1.0) - (A + 1.0) * c),
                    (A + 1.0) - (A - 1.0) * c - t);
}

Biquad RBJ::bandShelf (double frequency, double gainDb, double octaves) noexcept
{
    const Angle a (frequency);
    const auto A = std::pow (10.0, gainDb / 40.0);
    const auto alpha = a.alphaOfOctaves (octaves);
    // At the centre the gain is alpha A over alpha / A, which is A². At 0 dB numerator and
    // denominator match and the signal passes unchanged; a negated gain swaps the two, so a cut
    // undoes the equal boost.
    return section (1.0 + alpha * A, -2.0 * a.cosine, 1.0 - alpha * A,
                    1.0 + alpha / A, -2.0 * a.cosine, 1.0 - alpha / A);
}

Biquad RBJ::allPass (double frequency, double q) noexcept
{
    const Angle a (frequency);
    const auto alpha = a.alphaOfQ (q);
    // The numerator is the denominator in reverse order, which holds the magnitude at 1 everywhere
    // and leaves just the phase to change.
    return section (1.0 - alpha, -2.0 * a.cosine, 1.0 + alpha, 1.0 + alpha, -2.0 * a.cosine, 1.0 - alpha);
}

namespace RBJ::Design
{
    // Each design reads the fields its row list in RBJ.h names, so the two have to change
    // together.
    void LowPass::design (const DesignInput& in, Cascade& c) noexcept    { useSection (c, lowPass (in.frequency, in.q)); }
    void HighPass::design (const DesignInput& in, Cascade& c) noexcept   { useSection (c, highPass (in.frequency, in.q)); }
    void BandPass1::design (const DesignInput& in, Cascade& c) noexcept  { useSection (c, bandPass1 (in.frequency, in.bandwidthOctaves)); }
    void BandPass2::design (const DesignInput& in, Cascade& c) noexcept  { useSection (c, bandPass2 (in.frequency, in.bandwidthOctaves)); }
    void BandStop::design (const DesignInput& in, Cascade& c) noexcept   { useSection (c, bandStop (in.frequency, in.bandwidthOctaves)); }
    void LowShelf::design (const DesignInput& in, Cascade& c) noexcept   { useSection (c, lowShelf (in.frequency, in.gainDb, in.slope)); }
    void HighShelf::design (const DesignInput& in, Cascade& c) noexcept  { useSection (c, highShelf (in.frequency, in.gainDb, in.slope)); }
    // Gain goes before octaves; both are doubles, so the compiler would not catch a swap.
    void BandShelf::design (const DesignInput& in, Cascade& c) noexcept  { useSection (c, bandShelf (in.frequency, in.gainDb, in.bandwidthOctaves)); }
    void AllPass::design (const DesignInput& in, Cascade& c) noexcept    { useSection (c, allPass (in.frequency, in.q)); }
}

} // namespace Dsp
