/*
 * Compares the classic pole-based designs with closed-form magnitudes and with the properties that
 * define each family. makeDesign builds a filter at shared band settings, and the textbook
 * functions map a frequency through the same settings to the prototype's axis, so both sides
 * describe one filter. Results are read in two ways, from the gain of sines run through the filter
 * and from `response`, so that an error in either the coefficients or the processing shows. The
 * fixture holds no data; the tests build the filters they use.
 */
#include "platform/dsp_filters/Bessel.h"
#include "platform/dsp_filters/Butterworth.h"
#include "platform/dsp_filters/ChebyshevI.h"
#include "platform/dsp_filters/ChebyshevII.h"
#include "platform/dsp_filters/Elliptic.h"
#include "platform/dsp_filters/FilterDesign.h"
#include "platform/dsp_filters/Legendre.h"
#include "FilterMeasurement.h"
#include "Textbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace FilterMeasurement;

namespace
{
    using Expected = std::function<double (double)>;    // |H|² at a frequency in Hz

    // These three feed both makeDesign and the prototype mappings below, so a change here moves
    // the filters and their textbook together. The sine frequencies and some limits in the tests
    // are fixed numbers chosen around them and do not follow.
    constexpr double cutoff = 1000.0;
    constexpr double centre = 2000.0;
    constexpr double width = 1000.0;

    /** Below this the textbook and the signal part ways in rounding; both are just "silent". */
    constexpr double floorDb = -60.0;

    /** The sine frequencies (multiples of 5 Hz) each case is measured at. */
    const double sineFrequencies[] { 50.0, 300.0, 700.0, 1000.0, 1200.0, 1500.0, 1800.0, 2000.0, 2500.0, 3000.0, 5000.0, 15000.0 };

    // Builds a one-channel design at the test rate, set to the shared frequency and width, then
    // applies the given values. The pointer is shared because textbookCases returns its cases
    // through an initializer list, whose elements can only be copied; a unique pointer would not
    // compile there.
    template <class D>
    std::shared_ptr<Dsp::Filter> makeDesign (int order, std::initializer_list<std::pair<int, double>> values)
    {
        auto filter = std::make_shared<Dsp::FilterDesign<D, 1, Dsp::DirectFormII>>();
        filter->setParamById (Dsp::idSampleRate, testRate);
        filter->setParamById (Dsp::idOrder, order);
        filter->setParamById (Dsp::idFrequency, D::isBand ? centre : cutoff);
        // Written for low and high passes as well, so setParamById has to tolerate an id that a
        // design may not use.
        filter->setParamById (Dsp::idBandwidthHz, width);

        // Applied last, so a caller's value wins over the settings above when it names the same
        // id.
        for (const auto& [id, value] : values)
            filter->setParamById (id, value);

        return filter;
    }

    /** The prototype frequency of f for each kind. */
    double lowX (double f)   { return Textbook::lowPassX (f, cutoff, testRate); }
    double highX (double f)  { return Textbook::highPassX (f, cutoff, testRate); }
    double bandX (double f)  { return Textbook::bandPassX (f, centre, width, testRate); }
    double stopX (double f)  { return Textbook::bandStopX (f, centre, width, testRate); }

    // One design paired with its expected magnitude. `expected` returns a squared magnitude and
    // not decibels, so it is converted with 10 log10, not 20.
    struct TextbookCase
    {
        std::string what;
        std::shared_ptr<Dsp::Filter> filter;
        Expected expected;
    };

    using namespace Dsp;

    // Builds the table afresh on each call. The template argument is the capacity for the order
    // and has to cover the order passed beside it: 50 here, or 25 for Bessel and Legendre.
    std::vector<TextbookCase> textbookCases()
    {
        using T = std::function<double (double)>;
        // These helpers bind an order and a frequency mapping into a function of Hz. The inner
        // lambdas capture by value because they outlive the helper's parameters; references would
        // dangle once the helper returns.
        const auto bw = [] (int n, double (*x) (double)) -> T { return [=] (double f) { return Textbook::butterworth (n, x (f)); }; };
        const auto c1 = [] (int n, double r, double (*x) (double)) -> T { return [=] (double f) { return Textbook::chebyshevI (n, r, x (f)); }; };
        const auto c2 = [] (int n, double s, double (*x) (double)) -> T { return [=] (double f) { return Textbook::chebyshevII (n, s, x (f)); }; };
        const auto be = [] (int n, double (*x) (double)) -> T { return [=] (double f) { return Textbook::bessel (n, x (f)); }; };

        // The values in each design's list have to be repeated in its textbook: a ripple of 0.5 dB
        // appears in both makeDesign and c1. Shelves spell out their own lambda, as the helpers
        // have no gain argument.
        return {
            { "Butterworth low pass 2",   makeDesign<Butterworth::Design::LowPass<50>> (2, {}), bw (2, lowX) },
            { "Butterworth low pass 9",   makeDesign<Butterworth::Design::LowPass<50>> (9, {}), bw (9, lowX) },
            { "Butterworth low pass 50",  makeDesign<Butterworth::Design::LowPass<50>> (50, {}), bw (50, lowX) },
            { "Butterworth high pass 3",  makeDesign<Butterworth::Design::HighPass<50>> (3, {}), bw (3, highX) },
            { "Butterworth high pass 50", makeDesign<Butterworth::Design::HighPass<50>> (50, {}), bw (50, highX) },
            { "Butterworth band pass 2",  makeDesign<Butterworth::Design::BandPass<50>> (2, {}), bw (2, bandX) },
            { "Butterworth band pass 50", makeDesign<Butterworth::Design::BandPass<50>> (50, {}), bw (50, bandX) },
            { "Butterworth band stop 5",  makeDesign<Butterworth::Design::BandStop<50>> (5, {}), bw (5, stopX) },
            { "Butterworth band stop 50", makeDesign<Butterworth::Design::BandStop<50>> (50, {}), bw (50, stopX) },
            { "Butterworth low shelf 3",  makeDesign<Butterworth::Design::LowShelf<50>> (3, { { idGain, 12.0 } }),
              [] (double f) { return Textbook::butterworthShelf (3, 12.0, lowX (f)); } },
            { "Butterworth high shelf 50", makeDesign<Butterworth::Design::HighShelf<50>> (50, { { idGain, -12.0 } }),
              [] (double f) { return Textbook::butterworthShelf (50, -12.0, highX (f)); } },
            { "Butterworth band shelf 4", makeDesign<Butterworth::Design::BandShelf<50>> (4, { { idGain, 9.0 } }),
              [] (double f) { return Textbook::butterworthShelf (4, 9.0, bandX (f)); } },

            { "Chebyshev I low pass 2",   makeDesign<ChebyshevI::Design::LowPass<50>> (2, { { idRippleDb, 1.0 } }), c1 (2, 1.0, lowX) },
            { "Chebyshev I low pass 7",   makeDesign<ChebyshevI::Design::LowPass<50>> (7, { { idRippleDb, 0.5 } }), c1 (7, 0.5, lowX) },
            { "Chebyshev I low pass 50",  makeDesign<ChebyshevI::Design::LowPass<50>> (50, { { idRippleDb, 1.0 } }), c1 (50, 1.0, lowX) },
            { "Chebyshev I high pass 5",  makeDesign<ChebyshevI::Design::HighPass<50>> (5, { { idRippleDb, 3.0 } }), c1 (5, 3.0, highX) },
            { "Chebyshev I band pass 6",  makeDesign<ChebyshevI::Design::BandPass<50>> (6, { { idRippleDb, 0.1 } }), c1 (6, 0.1, bandX) },
            { "Chebyshev I band stop 50", makeDesign<ChebyshevI::Design::BandStop<50>> (50, { { idRippleDb, 1.0 } }), c1 (50, 1.0, stopX) },
            { "Chebyshev I low shelf 4",  makeDesign<ChebyshevI::Design::LowShelf<50>> (4, { { idGain, 10.0 }, { idRippleDb, 1.0 } }),
              [] (double f) { return Textbook::chebyshevIShelf (4, 10.0, 1.0, lowX (f)); } },
            { "Chebyshev I band shelf 3", makeDesign<ChebyshevI::Design::BandShelf<50>> (3, { { idGain, -8.0 }, { idRippleDb, 0.5 } }),
              [] (double f) { return Textbook::chebyshevIShelf (3, -8.0, 0.5, bandX (f)); } },

            { "Chebyshev II low pass 2",   makeDesign<ChebyshevII::Design::LowPass<50>> (2, { { idStopDb, 40.0 } }), c2 (2, 40.0, lowX) },
            { "Chebyshev II low pass 8",   makeDesign<ChebyshevII::Design::LowPass<50>> (8, { { idStopDb, 48.0 } }), c2 (8, 48.0, lowX) },
            { "Chebyshev II low pass 50",  makeDesign<ChebyshevII::Design::LowPass<50>> (50, { { idStopDb, 60.0 } }), c2 (50, 60.0, lowX) },
            { "Chebyshev II high pass 9",  makeDesign<ChebyshevII::Design::HighPass<50>> (9, { { idStopDb, 30.0 } }), c2 (9, 30.0, highX) },
            { "Chebyshev II band pass 4",  makeDesign<ChebyshevII::Design::BandPass<50>> (4, { { idStopDb, 50.0 } }), c2 (4, 50.0, bandX) },
            { "Chebyshev II band stop 50", makeDesign<ChebyshevII::Design::BandStop<50>> (50, { { idStopDb, 20.0 } }), c2 (50, 20.0, stopX) },
            { "Chebyshev II high shelf 5", makeDesign<ChebyshevII::Design::HighShelf<50>> (5, { { idGain, 6.0 }, { idStopDb, 20.0 } }),
              [] (double f) { return Textbook::chebyshevIIShelf (5, 6.0, 20.0, highX (f)); } },
            { "Chebyshev II low shelf 4",  makeDesign<ChebyshevII::Design::LowShelf<50>> (4, { { idGain, -10.0 }, { idStopDb, 30.0 } }),
              [] (double f) { return Textbook::chebyshevIIShelf (4, -10.0, 30.0, lowX (f)); } },

            { "Bessel low pass 2",   makeDesign<Bessel::Design::LowPass<25>> (2, {}), be (2, lowX) },
            { "Bessel low pass 10",  makeDesign<Bessel::Design::LowPass<25>> (10, {}), be (10, lowX) },
            { "Bessel low pass 25",  makeDesign<Bessel::Design::LowPass<25>> (25, {}), be (25, lowX) },
            { "Bessel high pass 7",  makeDesign<Bessel::Design::HighPass<25>> (7, {}), be (7, highX) },
            { "Bessel band pass 25", makeDesign<Bessel::Design::BandPass<25>> (25, {}), be (25, bandX) },
            { "Bessel band stop 4",  makeDesign<Bessel::Design::BandStop<25>> (4, {}), be (4, stopX) },

            // Papoulis's L_3 = 3y³ - 3y² + y and L_4 = 6y⁴ - 8y³ + 3y² (y = ω²).
            { "Legendre low pass 3",  makeDesign<Legendre::Design::LowPass<25>> (3, {}),
              [] (double f) { const auto y = lowX (f) * lowX (f); return 1.0 / (1.0 + 3 * y * y * y - 3 * y * y + y); } },
            { "Legendre high pass 4", makeDesign<Legendre::Design::HighPass<25>> (4, {}),
              [] (double f) { const auto y = highX (f) * highX (f); return 1.0 / (1.0 + 6 * y * y * y * y - 8 * y * y * y + 3 * y * y); } },
        };
    }

    /** Every case's textbook, checked through the signal at a few frequencies and through
        `response` on a dense grid.
    */
    class PoleDesigns  : public ::testing::Test
    {
    protected:
        // Ties three numbers together at each sine: measured to textbook, and `response` to
        // measured. The dense grid then holds `response` to the textbook between the sines, where
        // running a signal for each point would be slow.
        static void expectTextbook (const TextbookCase& c)
        {
            SCOPED_TRACE (c.what);

            for (auto f : sineFrequencies)
            {
                // A squared magnitude of 0.5 gives -3.01 dB and 1e-6 gives -60 dB. An exact zero
                // gives minus infinity, which fails the comparison with floorDb and so takes the
                // silent branch.
                const auto expected = 10.0 * std::log10 (c.expected (f));
                const auto measured = measureGainDb (*c.filter, f);

                if (expected > floorDb)
                {
                    EXPECT_NEAR (measured, expected, 0.1) << f << " Hz";
                    EXPECT_NEAR (responseDb (*c.filter, f), measured, 0.1) << f << " Hz";
                }
                else
                {
                    // Down here only an upper limit is asked for: -75 dB measured where the
                    // textbook says -90 passes, but -55 fails.
                    EXPECT_LT (measured, floorDb + 0.1) << f << " Hz";
                }
            }

            // Steps of 2 % put about 350 points between 20 Hz and 20 kHz, spaced evenly in
            // octaves, so low frequencies are covered as closely as high ones.
            for (double f = 20.0; f < 20000.0; f *= 1.02)
            {
                const auto expected = 10.0 * std::log10 (c.expected (f));

                if (expected > floorDb)
                    EXPECT_NEAR (responseDb (*c.filter, f), expected, 0.1) << f << " Hz";
            }
        }
    };
}

TEST_F (PoleDesigns, MagnitudesFollowTheTextbook)
{
    for (const auto& c : textbookCases())
        expectTextbook (c);
}

// At the cutoff the prototype frequency is 1, and 1 / (1 + 1^(2n)) is 1/2 whatever n is, so 10
// log10 (0.5) = -3.01 dB has to hold for odd, even, small and large orders alike.
TEST_F (PoleDesigns, ButterworthIsThreeDecibelsDownAtCutoffAtEveryOrder)
{
    for (const int order : { 1, 2, 3, 8, 17, 31, 50 })
    {
        auto filter = makeDesign<Butterworth::Design::LowPass<50>> (order, {});
        EXPECT_NEAR (measureGainDb (*filter, cutoff), -3.01, 0.02) << order;
    }
}

TEST_F (PoleDesigns, ChebyshevBandsKeepTheirLimits)
{
    for (const int order : { 3, 12, 50 })
    {
        for (const double ripple : { 0.1, 1.0, 6.0 })
        {
            auto one = makeDesign<ChebyshevI::Design::LowPass<50>> (order, { { idRippleDb, ripple } });

            for (double f = 25.0; f <= cutoff; f += 25.0)
            {
                const auto db = responseDb (*one, f);
                // The ripple hangs below 0 dB, so the peaks touch 0 and the troughs touch -ripple.
                // The 1e-6 only absorbs rounding at those points.
                EXPECT_LE (db, 1.0e-6);
                EXPECT_GE (db, -ripple - 1.0e-6) << order << " " << ripple << " " << f;
            }
        }

        for (const double stop : { 3.0, 30.0, 60.0 })
        {
            auto two = makeDesign<ChebyshevII::Design::LowPass<50>> (order, { { idStopDb, stop } });

            for (double f = cutoff; f < 23000.0; f += 25.0)
                EXPECT_LE (responseDb (*two, f), -stop + 1.0e-6) << order << " " << stop << " " << f;

            // One check through the signal, as the loop above reads only the computed response; it
            // gets a wider margin for the error of measuring.
            EXPECT_LE (measureGainDb (*two, 1500.0), -stop + 0.1);
        }
    }
}

// Checks both bands for equal ripple: the limits have to be kept, and also reached, since a filter
// that stays well inside them would not be the elliptic one.
TEST_F (PoleDesigns, EllipticKeepsItsRippleAndReachesItsAttenuation)
{
    // `width` here is the transition as a fraction of the cutoff and hides the file's `width` in
    // Hz.
    struct Case { int order; double ripple; double width; };

    for (const auto c : { Case { 2, 1.0, 0.5 }, Case { 4, 0.5, 0.2 }, Case { 7, 0.1, 0.05 }, Case { 13, 1.0, 0.01 }, Case { 50, 1.0, 0.01 } })
    {
        auto filter = makeDesign<Elliptic::Design::LowPass<50>> (c.order, { { idRippleDb, c.ripple }, { idTransitionWidth, c.width } });
        const auto attenuation = Elliptic::stopbandAttenuation (c.order, c.ripple, c.width);
        // The transition ratio applies on the analogue axis, so the cutoff is warped with tan,
        // scaled and warped back. At a rate of 48 kHz a width of 0.5 puts the edge near 1497 Hz
        // and not at 1500.
        const auto stopEdge = std::atan (std::tan (pi * cutoff / testRate) * (1.0 + c.width)) * testRate / pi;
        SCOPED_TRACE (std::to_string (c.order) + " " + std::to_string (attenuation));

        // The maxima start far below the levels expected, so the first reading replaces them.
        // passMin can start at 0 because the pass band's own ceiling is 0 dB.
        double passMin = 0.0, passMax = -1000.0, stopMax = -1000.0;

        for (double f = 5.0; f <= cutoff; f += 5.0)
        {
            const auto db = responseDb (*filter, f);
            passMin = std::min (passMin, db);
            passMax = std::max (passMax, db);
        }

        for (double f = stopEdge; f < 23900.0; f += 1.0)
            stopMax = std::max (stopMax, responseDb (*filter, f));

        EXPECT_LE (passMax, 1.0e-6);
        EXPECT_GE (passMin, -c.ripple - 1.0e-6);
        EXPECT_NEAR (passMin, -c.ripple, 0.02) << "the pass band ripples to its full depth";
        EXPECT_LE (stopMax, -attenuation + 0.01);

        // Both sides are checked only for attenuations under 60 dB. For deeper stop bands rounding
        // can hide the exact peak, and the upper limit above has to do.
        if (attenuation < -floorDb)
            EXPECT_NEAR (stopMax, -attenuation, 0.1) << "the stop band rises to its limit";

        EXPECT_NEAR (measureGainDb (*filter, 500.0), responseDb (*filter, 500.0), 0.1);
        // The larger of the two limits applies: 30 dB of attenuation asks for less than -29.9 dB,
        // while 90 dB asks only for less than -59.9 dB.
        EXPECT_LT (measureGainDb (*filter, 5000.0), std::max (-attenuation, floorDb) + 0.1);
    }
}

// Checks stopbandAttenuation without building a filter: order, ripple, transition width and
// attenuation of an elliptic filter are bound by one equation, so the returned value has to
// balance its two sides.
TEST_F (PoleDesigns, EllipticAttenuationFollowsTheDegreeEquation)
{
    // The complete elliptic integral by the arithmetic-geometric mean.
    const auto completeK = [] (double k)
    {
        double a = 1.0, b = std::sqrt (1.0 - k * k);

        for (int i = 0; i < 40; ++i)
        {
            // Kept apart from `a` because the geometric mean on the next line still needs the old
            // value. The two means close in on each other quadratically, so 40 rounds are ample.
            const auto next = 0.5 * (a + b);
            b = std::sqrt (a * b);
            a = next;
        }

        return pi / (2.0 * a);
    };

    for (const int order : { 2, 3, 5, 8 })
    {
        const auto ripple = 0.5, widthRatio = 0.3;
        // The ratio of pass edge to stop edge, 1 / 1.3 = 0.769 here; it has to stay below 1 for
        // the integral to be finite.
        const auto k = 1.0 / (1.0 + widthRatio);
        const auto attenuation = Elliptic::stopbandAttenuation (order, ripple, widthRatio);
        const auto ep = std::sqrt (Textbook::epsilonSquaredOfRipple (ripple));
        // The ratio of the pass band's ripple factor to the stop band's. An attenuation of 30 dB
        // would put sqrt (1000 - 1) = 31.6 in the divisor.
        const auto k1 = ep / std::sqrt (std::pow (10.0, attenuation / 10.0) - 1.0);

        // N K'(k) / K(k) = K'(k1) / K(k1).
        const auto lhs = order * completeK (std::sqrt (1.0 - k * k)) / completeK (k);
        const auto rhs = completeK (std::sqrt (1.0 - k1 * k1)) / completeK (k1);
        EXPECT_NEAR (lhs, rhs, 1.0e-6 * rhs) << order;
    }
}

// Compares how far the group delay strays from its value near DC. A flat delay is what sets a
// Bessel filter apart, and the Butterworth of the same order serves as the yardstick.
TEST_F (PoleDesigns, BesselDelayIsFlatBelowHalfTheCutoff)
{
    // Delay in samples, from the phase difference across 1 Hz around f. It needs f above df, so
    // that both readings stay at positive frequencies.
    const auto groupDelay = [] (const Dsp::Filter& filter, double f)
    {
        const auto df = 0.5;
        const auto before = std::arg (filter.response ((f - df) / testRate));
        const auto after = std::arg (filter.response ((f + df) / testRate));
        // std::arg wraps at ±pi, so the difference can be a full turn off: from -3.1 to 3.1 reads
        // as 6.2, which the loops below bring back to -0.083.
        auto difference = after - before;

        while (difference > pi) difference -= 2.0 * pi;
        while (difference < -pi) difference += 2.0 * pi;

        // A falling phase means a positive delay, hence the minus. The divisor is the 1 Hz step in
        // radians per sample.
        return -difference / (2.0 * pi * 2.0 * df / testRate);
    };

    for (const int order : { 4, 10, 25 })
    {
        auto bessel = makeDesign<Bessel::Design::LowPass<25>> (order, {});
        auto butterworth = makeDesign<Butterworth::Design::LowPass<50>> (order, {});
        const auto besselAtDc = groupDelay (*bessel, 5.0);
        const auto butterworthAtDc = groupDelay (*butterworth, 5.0);
        double besselSpread = 0.0, butterworthSpread = 0.0;

        for (double f = 5.0; f <= cutoff / 2.0; f += 5.0)
        {
            besselSpread = std::max (besselSpread, std::abs (groupDelay (*bessel, f) / besselAtDc - 1.0));
            butterworthSpread = std::max (butterworthSpread, std::abs (groupDelay (*butterworth, f) / butterworthAtDc - 1.0));
        }

        EXPECT_LT (besselSpread, 0.01) << order;
        EXPECT_GT (butterworthSpread, 5.0 * besselSpread) << order;
    }

    // The delay is real: a step comes out of a tenth-order Bessel without ringing over 1 %.
    auto bessel = makeDesign<Bessel::Design::LowPass<25>> (10, {});
    // Filtered in place, so the vector holds the output afterwards. The single channel pointer
    // matches the one channel that makeDesign gives its filters.
    std::vector<float> step (4800, 1.0f);
    float* channels[] { step.data() };
    bessel->process ((int) step.size(), channels);
    EXPECT_LT (*std::max_element (step.begin(), step.end()), 1.01f);
}

// Walks the response in 5 Hz steps to twice the cutoff and asks that it never rises, then compares
// its depth there with a Butterworth of the same order.
TEST_F (PoleDesigns, LegendreIsMonotonicAndSteeperThanButterworth)
{
    for (int order = 2; order <= 25; ++order)
    {
        auto legendre = makeDesign<Legendre::Design::LowPass<25>> (order, {});
        auto butterworth = makeDesign<Butterworth::Design::LowPass<50>> (order, {});
        SCOPED_TRACE (order);

        // In decibels, and above the 0 dB of the pass band, so the first step passes.
        auto previous = 1.0;

        for (double f = 5.0; f < 2.0 * cutoff; f += 5.0)
        {
            const auto db = responseDb (*legendre, f);
            EXPECT_LE (db, previous + 1.0e-6) << f;
            previous = db;
        }

        EXPECT_NEAR (responseDb (*legendre, cutoff), -3.01, 0.01);
        EXPECT_NEAR (measureGainDb (*legendre, cutoff), -3.01, 0.1);

        // Order 2 is left out because the second-order Legendre polynomial is y², the same as
        // Butterworth's, and the two responses coincide.
        if (order > 2)
            EXPECT_LT (responseDb (*legendre, 2.0 * cutoff), responseDb (*butterworth, 2.0 * cutoff) - 0.5);
    }
}
