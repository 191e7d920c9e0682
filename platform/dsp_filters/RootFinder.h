#pragma once

#include "platform/dsp_filters/Biquad.h"

#include <array>
#include <cmath>
#include <limits>

namespace Dsp
{

/** The roots of a polynomial of degree up to MaxDegree by the Aberth–Ehrlich iteration, which
    refines all of them at once. The polynomial is given only as a function returning its value
    and derivative at a point, so that it can be evaluated in whatever stable form it has.
*/
template <int MaxDegree>
class RootFinder
{
public:
    /** Most iterations before the roots are taken as they stand. */
    static constexpr int maxIterations = 500;

    /** The correction below which a root counts as found. */
    static constexpr double tolerance = 1.0e-15;

    /** Below this correction, a step that no longer halves means the roots have reached the
        rounding floor of the polynomial's evaluation (ill-conditioned roots stop there).
    */
    static constexpr double roundingFloor = 1.0e-6;

    /** Starts the roots on an ellipse of half-axes (a, b) about `centre`, turned a little off the
        real axis so that no two starts are conjugate.
    */
    RootFinder (int degree, Complex centre, double a, double b) noexcept
        : numRoots (degree)
    {
        constexpr double twoPi = 6.283185307179586;

        for (int k = 0; k < numRoots; ++k)
        {
            const auto angle = twoPi * (k + 0.25) / numRoots + 0.4;
            roots[(size_t) k] = centre + Complex (a * std::cos (angle), b * std::sin (angle));
        }
    }

    /** Runs the iteration; `evaluate` (Complex z, Complex& value, Complex& derivative). */
    template <typename Evaluate>
    void solve (Evaluate&& evaluate) noexcept
    {
        auto previousLargest = std::numeric_limits<double>::max();

        for (int iteration = 0; iteration < maxIterations; ++iteration)
        {
            double largest = 0.0;

            for (int k = 0; k < numRoots; ++k)
            {
                Complex value, derivative;
                evaluate (roots[(size_t) k], value, derivative);

                if (value == Complex())
                    continue;

                const auto ratio = value / derivative;
                Complex repulsion;

                for (int j = 0; j < numRoots; ++j)
                    if (j != k)
                        repulsion += 1.0 / (roots[(size_t) k] - roots[(size_t) j]);

                const auto step = ratio / (1.0 - ratio * repulsion);

                if (std::isfinite (step.real()) && std::isfinite (step.imag()))
                {
                    roots[(size_t) k] -= step;
                    largest = std::max (largest, std::abs (step) / std::max (1.0, std::abs (roots[(size_t) k])));
                }
            }

            if (largest < tolerance || (largest < roundingFloor && largest > 0.5 * previousLargest))
                break;

            previousLargest = largest;
        }
    }

    int getNumRoots() const noexcept            { return numRoots; }
    Complex getRoot (int index) const noexcept  { return roots[(size_t) index]; }

private:
    std::array<Complex, (size_t) MaxDegree> roots {};
    int numRoots;
};

} // namespace Dsp
