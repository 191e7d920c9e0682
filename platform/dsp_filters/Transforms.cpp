#include "platform/dsp_filters/Transforms.h"

#include <algorithm>
#include <cmath>

namespace Dsp
{

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** Digital poles and zeros on their way into sections: conjugate pairs (stored once) and
        real roots.
    */
    struct Layout
    {
        struct Roots
        {
            std::array<Complex, maxPrototypeOrder> pairs {};
            std::array<double, 2 * maxPrototypeOrder> reals {};
            int numPairs = 0, numReals = 0, nextPair = 0, nextReal = 0;

            void add (Complex root) noexcept
            {
                if (root.imag() != 0.0)
                {
                    if (numPairs < maxPrototypeOrder)
                        pairs[(size_t) numPairs++] = root;
                }
                else if (numReals < 2 * maxPrototypeOrder)
                {
                    reals[(size_t) numReals++] = root.real();
                }
            }

            double takeReal() noexcept      { return nextReal < numReals ? reals[(size_t) nextReal++] : 0.0; }

            /** The next pair of roots for one section: a conjugate pair if one is left, else
                two real roots.
            */
            void takeTwo (Complex out[2]) noexcept
            {
                if (nextPair < numPairs)
                {
                    out[0] = pairs[(size_t) nextPair++];
                    out[1] = std::conj (out[0]);
                    return;
                }

                out[0] = takeReal();
                out[1] = takeReal();
            }
        };

        Roots poles, zeros;
    };

    /** The bilinear transform of an analog root. */
    Complex bilinear (Complex s) noexcept
    {
        return (1.0 + s) / (1.0 - s);
    }

    /** The prewarped analog frequency of a digital one. */
    double prewarp (double fraction) noexcept
    {
        return std::tan (pi * Transforms::holdFrequency (fraction));
    }

    /** Adds the digital roots of the analog roots s with s² - r B s + Ω0² = 0 (r a prototype
        root): the band transform of one prototype root.
    */
    void addBandRoots (Layout::Roots& roots, Complex r, double bandwidth, double centreSquared) noexcept
    {
        const auto half = r * bandwidth * 0.5;
        const auto root = std::sqrt (half * half - centreSquared);
        const auto s1 = half + root;
        const auto s2 = half - root;

        if (r.imag() == 0.0 && s1.imag() != 0.0)
        {
            roots.add (bilinear (s1));
            return;
        }

        roots.add (bilinear (s1));
        roots.add (bilinear (s2));
    }

    /** Writes the sections of a layout in order: pole pairs first, then real poles two by two,
        each with the next zeros.
    */
    void assemble (Layout& layout, Cascade& cascade) noexcept
    {
        cascade.clear();
        auto& poles = layout.poles;

        for (int i = 0; i < poles.numPairs; ++i)
        {
            PoleZeroPair pair;
            pair.poles[0] = poles.pairs[(size_t) i];
            pair.poles[1] = std::conj (pair.poles[0]);
            layout.zeros.takeTwo (pair.zeros);
            cascade.addStage (Biquad::fromPoleZeroPair (pair));
        }

        for (int i = 0; i < poles.numReals; i += 2)
        {
            PoleZeroPair pair;
            pair.poles[0] = poles.reals[(size_t) i];
            pair.poles[1] = i + 1 < poles.numReals ? poles.reals[(size_t) i + 1] : 0.0;

            if (i + 1 < poles.numReals)
                layout.zeros.takeTwo (pair.zeros);
            else
                pair.zeros[0] = layout.zeros.takeReal();

            cascade.addStage (Biquad::fromPoleZeroPair (pair));
        }
    }

    void finish (Layout& layout, const AnalogPrototype& prototype, double referenceW, Cascade& cascade) noexcept
    {
        assemble (layout, cascade);
        cascade.normalise (referenceW, prototype.getReferenceMagnitude());
    }

    /** The band pass (s -> (s² + Ω0²) / (s B)) or band stop (s -> s B / (s² + Ω0²)) transform.
        A band stop maps each prototype root r as the band pass maps 1/r, and sends the zeros
        at infinity to the notch at ±j Ω0 where the band pass sends them to DC and Nyquist.
    */
    void bandTransform (const AnalogPrototype& prototype, double centre, double width, bool stop, Cascade& cascade) noexcept
    {
        double low, high;
        Transforms::bandEdges (centre, width, low, high);
        const auto wl = prewarp (low), wh = prewarp (high);
        const auto bandwidth = wh - wl;
        const auto centreSquared = wl * wh;
        const auto mapRoot = [stop] (Complex r) { return stop ? 1.0 / r : r; };
        Layout layout;

        for (int i = 0; i < prototype.getNumPoleRoots(); ++i)
            addBandRoots (layout.poles, mapRoot (prototype.getPole (i)), bandwidth, centreSquared);

        for (int i = 0; i < prototype.getNumZeroRoots(); ++i)
            addBandRoots (layout.zeros, mapRoot (prototype.getZero (i)), bandwidth, centreSquared);

        const auto notch = bilinear (Complex (0.0, std::sqrt (centreSquared)));

        for (int i = 0; i < prototype.getNumInfiniteZeros(); ++i)
        {
            if (stop)
            {
                layout.zeros.add (notch);
            }
            else
            {
                layout.zeros.add (1.0);
                layout.zeros.add (-1.0);
            }
        }

        // The prototype's DC lies at the centre of a band pass and at DC of a band stop; its
        // infinity the other way round.
        const auto centreW = 2.0 * std::atan (std::sqrt (centreSquared));
        const auto referenceAtCentre = prototype.isReferenceAtInfinity() == stop;
        finish (layout, prototype, referenceAtCentre ? centreW : 0.0, cascade);
    }
}

double Transforms::holdFrequency (double fraction) noexcept
{
    if (! std::isfinite (fraction))
        return highestFrequency;

    return std::clamp (fraction, lowestFrequency, highestFrequency);
}

void Transforms::bandEdges (double centre, double width, double& low, double& high) noexcept
{
    const auto f0 = holdFrequency (centre);
    const auto halfWidth = 0.5 * (std::isfinite (width) ? std::max (width, lowestFrequency) : lowestFrequency);
    low = holdFrequency (std::sqrt (halfWidth * halfWidth + f0 * f0) - halfWidth);
    high = holdFrequency (low + 2.0 * halfWidth);

    if (high <= low)
        low = high * 0.5;
}

void Transforms::lowPass (const AnalogPrototype& prototype, double cutoff, Cascade& cascade) noexcept
{
    const auto wc = prewarp (cutoff);
    Layout layout;

    for (int i = 0; i < prototype.getNumPoleRoots(); ++i)
        layout.poles.add (bilinear (wc * prototype.getPole (i)));

    for (int i = 0; i < prototype.getNumZeroRoots(); ++i)
        layout.zeros.add (bilinear (wc * prototype.getZero (i)));

    for (int i = 0; i < prototype.getNumInfiniteZeros(); ++i)
        layout.zeros.add (-1.0);

    finish (layout, prototype, prototype.isReferenceAtInfinity() ? pi : 0.0, cascade);
}

void Transforms::highPass (const AnalogPrototype& prototype, double cutoff, Cascade& cascade) noexcept
{
    const auto wc = prewarp (cutoff);
    Layout layout;

    for (int i = 0; i < prototype.getNumPoleRoots(); ++i)
        layout.poles.add (bilinear (wc / prototype.getPole (i)));

    for (int i = 0; i < prototype.getNumZeroRoots(); ++i)
        layout.zeros.add (bilinear (wc / prototype.getZero (i)));

    for (int i = 0; i < prototype.getNumInfiniteZeros(); ++i)
        layout.zeros.add (1.0);

    finish (layout, prototype, prototype.isReferenceAtInfinity() ? 0.0 : pi, cascade);
}

void Transforms::bandPass (const AnalogPrototype& prototype, double centre, double width, Cascade& cascade) noexcept
{
    bandTransform (prototype, centre, width, false, cascade);
}

void Transforms::bandStop (const AnalogPrototype& prototype, double centre, double width, Cascade& cascade) noexcept
{
    bandTransform (prototype, centre, width, true, cascade);
}

} // namespace Dsp
