#include "platform/dsp_filters/Legendre.h"

#include "platform/dsp_filters/RootFinder.h"

#include <cmath>

namespace Dsp
{

namespace
{
    /** Gauss–Legendre nodes on [-1, 1]: enough to integrate the degree 2 maxOrder - 2 integrand
        exactly.
    */
    constexpr int numNodes = Legendre::maxOrder;

    /** Newton steps for each node, from Tricomi's first guess. */
    constexpr int nodeNewtonSteps = 50;

    constexpr double pi = 3.14159265358979323846;

    /** P_n (x) and P_n' (x), by the three-term recurrence. */
    void legendrePolynomial (int n, double x, double& value, double& derivative) noexcept
    {
        double previous = 1.0, current = x;

        if (n == 0)
        {
            value = 1.0;
            derivative = 0.0;
            return;
        }

        for (int m = 1; m < n; ++m)
        {
            const auto next = ((2.0 * m + 1.0) * x * current - m * previous) / (m + 1.0);
            previous = current;
            current = next;
        }

        value = current;
        derivative = n * (x * current - previous) / (x * x - 1.0);
    }

    struct Quadrature
    {
        Quadrature() noexcept
        {
            for (int i = 0; i < numNodes; ++i)
            {
                auto x = std::cos (pi * (i + 0.75) / (numNodes + 0.5));
                double value = 0.0, derivative = 1.0;

                for (int step = 0; step < nodeNewtonSteps; ++step)
                {
                    legendrePolynomial (numNodes, x, value, derivative);
                    x -= value / derivative;
                }

                legendrePolynomial (numNodes, x, value, derivative);
                nodes[(size_t) i] = x;
                weights[(size_t) i] = 2.0 / ((1.0 - x * x) * derivative * derivative);
            }
        }

        std::array<double, numNodes> nodes {}, weights {};
    };

    const Quadrature& quadrature() noexcept
    {
        static const Quadrature q;
        return q;
    }

    /** The integrand q(x) of L_N: the square of the order's Legendre series, times (x + 1) for
        even orders. The weights are Papoulis's, up to a common factor that the normalisation
        L_N(1) = 1 removes.
    */
    Complex integrand (int order, Complex x) noexcept
    {
        const auto odd = order % 2 != 0;
        const auto k = odd ? (order - 1) / 2 : (order - 2) / 2;

        Complex previous, current (1.0, 0.0), sum;

        for (int i = 0; i <= k; ++i)
        {
            if (odd || i % 2 == k % 2)
                sum += (2.0 * i + 1.0) * current;

            // P_{i+1} from P_i and P_{i-1}.
            const auto next = ((2.0 * i + 1.0) * x * current - (double) i * previous) / (i + 1.0);
            previous = current;
            current = next;
        }

        return odd ? sum * sum : (x + 1.0) * sum * sum;
    }

    /** The integral of q from -1 to x, along the straight path. */
    Complex integral (int order, Complex x) noexcept
    {
        const auto& q = quadrature();
        const auto halfLength = (x + 1.0) * 0.5;
        Complex sum;

        for (int i = 0; i < numNodes; ++i)
            sum += q.weights[(size_t) i] * integrand (order, -1.0 + halfLength * (q.nodes[(size_t) i] + 1.0));

        return sum * halfLength;
    }

    /** The normalised poles of every order, found once (they depend on the order alone). */
    struct PoleTable
    {
        PoleTable() noexcept
        {
            for (int order = 1; order <= Legendre::maxOrder; ++order)
                findPoles (order);
        }

        void findPoles (int order) noexcept
        {
            const auto scale = 1.0 / integral (order, 1.0).real();

            // 1 + L_N = 0 in x = 2ω² - 1; the roots hug the segment [-1, 1].
            RootFinder<Legendre::maxOrder> finder (order, Complex (-0.2, 0.0), 1.3, 0.6);

            finder.solve ([order, scale] (Complex x, Complex& value, Complex& derivative)
            {
                value = 1.0 + scale * integral (order, x);
                derivative = scale * integrand (order, x);
            });

            // ω² = (x + 1) / 2 and s² = -ω²: the left-half root of each.
            for (int i = 0; i < order; ++i)
                poles[(size_t) order][(size_t) i] = -std::sqrt (-(finder.getRoot (i) + 1.0) * 0.5);
        }

        std::array<std::array<Complex, Legendre::maxOrder>, Legendre::maxOrder + 1> poles {};
    };

    const PoleTable& poleTable() noexcept
    {
        static const PoleTable table;
        return table;
    }
}

Complex Legendre::characteristic (int order, Complex y) noexcept
{
    return integral (order, 2.0 * y - 1.0) / integral (order, 1.0).real();
}

void Legendre::Family::prototype (int order, const DesignInput&, AnalogPrototype& prototype) noexcept
{
    prototype.clear();
    prototype.addPoleSet (poleTable().poles[(size_t) order].data(), order);
    prototype.setReference (1.0, false);
}

} // namespace Dsp
