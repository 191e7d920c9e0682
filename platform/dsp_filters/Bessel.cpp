#include "platform/dsp_filters/Bessel.h"

#include "platform/dsp_filters/RootFinder.h"

#include <cmath>

namespace Dsp
{

namespace
{
    /** The normalised poles of every order, found once (they depend on the order alone). */
    struct PoleTable
    {
        PoleTable() noexcept
        {
            for (int order = 1; order <= Bessel::maxOrder; ++order)
                findPoles (order);
        }

        void findPoles (int order) noexcept
        {
            // The roots of θ_N lie in the left half plane within about N of the origin.
            RootFinder<Bessel::maxOrder> finder (order, Complex (-0.5 * order, 0.0), 0.6 * order, 0.8 * order + 0.5);

            finder.solve ([order] (Complex s, Complex& value, Complex& derivative)
            {
                value = {};
                derivative = {};

                for (int k = order; k >= 0; --k)
                {
                    derivative = derivative * s + value;
                    value = value * s + Bessel::polynomialCoefficient (order, k);
                }
            });

            const auto scale = Bessel::magnitudeScale (order);

            for (int i = 0; i < order; ++i)
                poles[(size_t) order][(size_t) i] = finder.getRoot (i) / scale;
        }

        std::array<std::array<Complex, Bessel::maxOrder>, Bessel::maxOrder + 1> poles {};
    };

    const PoleTable& poleTable() noexcept
    {
        static const PoleTable table;
        return table;
    }

    /** |θ_N(0) / θ_N(j w)|². */
    double magnitudeSquared (int order, double w) noexcept
    {
        Complex value;

        for (int k = order; k >= 0; --k)
            value = value * Complex (0.0, w) + Bessel::polynomialCoefficient (order, k);

        return std::norm (Bessel::polynomialCoefficient (order, 0) / value);
    }

    /** Bisection steps of the -3 dB search: far below double precision. */
    constexpr int scaleSearchSteps = 200;
}

double Bessel::polynomialCoefficient (int order, int k) noexcept
{
    return std::exp (std::lgamma (2.0 * order - k + 1.0) - (order - k) * std::log (2.0)
                     - std::lgamma (k + 1.0) - std::lgamma (order - k + 1.0));
}

double Bessel::magnitudeScale (int order) noexcept
{
    double low = 0.0, high = 2.0 * order + 2.0;

    for (int step = 0; step < scaleSearchSteps; ++step)
    {
        const auto middle = 0.5 * (low + high);
        (magnitudeSquared (order, middle) > 0.5 ? low : high) = middle;
    }

    return 0.5 * (low + high);
}

void Bessel::Family::prototype (int order, const DesignInput&, AnalogPrototype& prototype) noexcept
{
    prototype.clear();
    prototype.addPoleSet (poleTable().poles[(size_t) order].data(), order);
    prototype.setReference (1.0, false);
}

} // namespace Dsp
