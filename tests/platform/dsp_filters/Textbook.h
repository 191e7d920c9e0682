/*
 * Gives expected filter responses in two steps: a map turns a digital frequency in Hz into the
 * prototype frequency x, and a prototype function turns x into squared magnitude. The maps place
 * the band edge at x = 1, where the prototypes have their edge too. Results are power ratios, so
 * decibels are 10 log10 of them. Everything is a pure function without shared state.
 */
#pragma once

#include <cmath>
#include <complex>
#include <vector>

/** Textbook magnitude-squared responses of the normalised analog prototypes (edge at 1), and the
    frequency maps of the bilinear designs, written independently of the design code.
*/
namespace Textbook
{
    constexpr double pi = 3.14159265358979323846;

    /** T_N(x) squared. */
    inline double chebyshevSquared (int n, double x)
    {
        /* The cosine form holds for |x| up to 1 and the cosh form beyond it, as acos and acosh are
           defined on those ranges. For n = 2 and x = 2 the second gives T = 7, the same as 2x² -
           1, and 49 is returned. */
        const auto t = std::abs (x) <= 1.0 ? std::cos (n * std::acos (x)) : std::cosh (n * std::acosh (std::abs (x)));
        return t * t;
    }

    inline double butterworth (int n, double x)                  { return 1.0 / (1.0 + std::pow (x * x, n)); }
    inline double epsilonSquaredOfRipple (double rippleDb)        { return std::pow (10.0, rippleDb / 10.0) - 1.0; }
    /* A stop level of 20 dB gives 1 / 99, which makes the Chebyshev II response at x = 1 exactly
       0.01. */
    inline double epsilonSquaredOfStop (double stopDb)            { return 1.0 / (std::pow (10.0, stopDb / 10.0) - 1.0); }

    inline double chebyshevI (int n, double rippleDb, double x)
    {
        return 1.0 / (1.0 + epsilonSquaredOfRipple (rippleDb) * chebyshevSquared (n, x));
    }

    inline double chebyshevII (int n, double stopDb, double x)
    {
        /* The argument is inverted, so the equal ripple lies in the stop band at x above 1. x must
           not be 0. */
        const auto e = epsilonSquaredOfStop (stopDb) * chebyshevSquared (n, 1.0 / x);
        return e / (1.0 + e);
    }

    inline double butterworthShelf (int n, double gainDb, double x)
    {
        /* Near x = 0 the result is the full gain g2 and far above the edge it is 1. At x = 1 it is
           (g2 + 1) / 2: a 6 dB shelf has g2 = 3.98 and passes 2.49, or about 3.96 dB. */
        const auto g2 = std::pow (10.0, gainDb / 10.0), x2n = std::pow (x * x, n);
        return (g2 + x2n) / (1.0 + x2n);
    }

    inline double chebyshevIShelf (int n, double gainDb, double rippleDb, double x)
    {
        const auto g2 = std::pow (10.0, gainDb / 10.0), e = epsilonSquaredOfRipple (rippleDb) * chebyshevSquared (n, x);
        return (g2 + e) / (1.0 + e);
    }

    inline double chebyshevIIShelf (int n, double gainDb, double stopDb, double x)
    {
        const auto g2 = std::pow (10.0, gainDb / 10.0), e = epsilonSquaredOfStop (stopDb) * chebyshevSquared (n, 1.0 / x);
        return (1.0 + g2 * e) / (1.0 + e);
    }

    /** The reverse Bessel polynomial's coefficients, by θ_n = (2n - 1) θ_{n-1} + s² θ_{n-2}. */
    inline std::vector<double> besselPolynomial (int n)
    {
        /* Coefficients are stored from the lowest power up, starting with θ_0 = 1 and θ_1 = 1 + s.
           One step gives θ_2 = 3 (1 + s) + s², stored as 3, 3, 1. */
        std::vector<double> previous { 1.0 }, current { 1.0, 1.0 };

        if (n == 0)
            return previous;

        for (int m = 2; m <= n; ++m)
        {
            std::vector<double> next ((size_t) m + 1, 0.0);

            for (size_t k = 0; k < current.size(); ++k)
                next[k] += (2.0 * m - 1.0) * current[k];

            /* Multiplying by s² moves a coefficient up two places. The older polynomial has m - 1
               entries, so the last one lands at index m, the end of next. */
            for (size_t k = 0; k < previous.size(); ++k)
                next[k + 2] += previous[k];

            previous = current;
            current = next;
        }

        return current;
    }

    inline double besselDelayNormalised (const std::vector<double>& c, double w)
    {
        std::complex<double> value;

        /* Horner's scheme from the highest power down. The test decrements k before the body uses
           it, so the unsigned index reaches 0 without wrapping. */
        for (auto k = c.size(); k-- > 0;)
            value = value * std::complex<double> (0.0, w) + c[k];

        return std::norm (c[0] / value);
    }

    /** |θ(0)/θ(j x a)|² with a putting -3.01 dB at x = 1. */
    inline double bessel (int n, double x)
    {
        const auto c = besselPolynomial (n);
        double low = 0.0, high = 100.0;

        /* Bisection for the half-power point, relying on a response that falls as the frequency
           rises. For n = 1 the response is 1 / (1 + w²), so low closes in on 1. The 200 halvings
           take the interval down to the limit of a double. */
        for (int i = 0; i < 200; ++i)
        {
            const auto middle = 0.5 * (low + high);
            (besselDelayNormalised (c, middle) > 0.5 ? low : high) = middle;
        }

        return besselDelayNormalised (c, x * low);
    }

    /** The prewarped analog frequency of f (Hz) at the rate fs. */
    inline double warp (double f, double fs)       { return std::tan (pi * f / fs); }

    /** The prototype frequency x of a digital frequency, for each kind of transform. */
    inline double lowPassX (double f, double fc, double fs)   { return warp (f, fs) / warp (fc, fs); }
    inline double highPassX (double f, double fc, double fs)  { return warp (fc, fs) / warp (f, fs); }

    inline void bandEdges (double fc, double bw, double& low, double& high)
    {
        /* The edges lie bw apart and their product is fc². A centre of 1000 Hz with a bandwidth of
           1500 Hz gives 1250 - 750 = 500 Hz and 2000 Hz. */
        low = std::sqrt (bw * bw / 4.0 + fc * fc) - bw / 2.0;
        high = low + bw;
    }

    inline double bandPassX (double f, double fc, double bw, double fs)
    {
        double fl, fh;
        bandEdges (fc, bw, fl, fh);
        const auto wl = warp (fl, fs), wh = warp (fh, fs), w = warp (f, fs);
        /* Zero where w² equals wl wh, and 1 at either edge: w = wh leaves wh (wh - wl) over
           itself. The lower side comes out negative before the absolute value is taken. */
        return std::abs ((w * w - wl * wh) / (w * (wh - wl)));
    }

    inline double bandStopX (double f, double fc, double bw, double fs)
    {
        return 1.0 / bandPassX (f, fc, bw, fs);
    }
}
