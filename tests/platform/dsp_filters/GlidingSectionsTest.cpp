#include "platform/dsp_filters/DesignCatalogue.h"
#include "FilterMeasurement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace FilterMeasurement;

namespace
{
    /** The sweep's ends (Hz) and its length each way: ten octaves in 5 ms. */
    constexpr double sweepLow = 20.0, sweepHigh = 20000.0;
    constexpr int sweepSamples = 240;

    /** Automation writes the frequency once per block of this many samples. */
    constexpr int automationBlock = 48;

    /** Samples the sweep rests at each end, so that the glide arrives and any ringing shows. */
    constexpr int restSamples = 3072;

    /** Headroom over input peak × largest static gain that a sweep's output may take. */
    constexpr double allowedOvershootDb = 6.0;

    /** Designs so dispersive near their edges that a tone they sweep across reaches them as a
        chirp, which their group delay compresses: the time-warped filter alone, whatever its
        sections, overshoots further. High passes of order 25 and more, and the order-50
        Chebyshev II band pass, whose 100 poles of a 10 Hz band hold a tone for seconds.
    */
    struct Dispersive { int family, type; double fromOrder, overshootDb; };
    constexpr Dispersive dispersive[] {
        { -1,                      Dsp::typeHighPass, 25.0, 8.0 },
        { Dsp::familyChebyshevII,  Dsp::typeBandPass, 50.0, 10.0 },
    };

    /** The overshoot a sweep of the design may take. */
    double allowedOvershoot (const Dsp::Filter& design, double order)
    {
        for (const auto& d : dispersive)
            if ((d.family < 0 ? design.getFamilyId() != Dsp::familyRbj : design.getFamilyId() == d.family)
                && design.getTypeId() == d.type && order >= d.fromOrder)
                return d.overshootDb;

        return allowedOvershootDb;
    }

    /** The input tones (Hz): low, middle and high in the sweep's range. */
    constexpr double tones[] { 100.0, 1000.0, 8000.0 };

    /** The orders tried, where the design has an order (capped at its largest). */
    constexpr double orders[] { 2.0, 8.0, 25.0, 50.0 };

    /** Frequencies (control positions) and response points at which the static gain is read. */
    constexpr int gainPositions = 33, gainPoints = 1024;

    /** The catalogue's two products of a pair at an order (0: the design has none), at the test
        rate, with the gliding design holding the holder's parameters.
    */
    struct Pair
    {
        Dsp::DesignCatalogue::Products products;
        std::string name;

        Dsp::Filter& holder() const     { return *products.designFilter; }
        Dsp::Filter& gliding() const    { return *products.smoothedFilter; }

        void takeOver() const           { gliding().setParams (holder().getParams()); }
    };

    /** Calls `test` for every pair the catalogue lists, at each order of `orders` it can take,
        or once for a design without an order.
    */
    void forEachDesign (const std::function<void (const Pair&, double order)>& test)
    {
        for (int family = 1; family <= Dsp::DesignCatalogue::numFamilies; ++family)
        {
            int types[16] {};
            const auto count = Dsp::DesignCatalogue::getTypeIds (family, types, 16);

            for (int t = 0; t < count; ++t)
            {
                double last = -1.0;

                for (const auto wanted : orders)
                {
                    Pair pair { Dsp::DesignCatalogue::create (family, types[t]),
                                std::string (Dsp::DesignCatalogue::getFamilyName (family)) + " "
                                    + Dsp::DesignCatalogue::getTypeName (family, types[t]) };
                    const auto orderIndex = pair.holder().findParamId (Dsp::idOrder);
                    const auto order = orderIndex < 0 ? 0.0 : std::min (wanted, pair.holder().getParamInfo (orderIndex).getMaxValue());

                    if (order <= last)
                        break;

                    last = order;
                    pair.name += " order " + std::to_string ((int) order);
                    pair.holder().setParamById (Dsp::idSampleRate, testRate);
                    pair.holder().setParamById (Dsp::idOrder, order);
                    test (pair, order);
                }
            }
        }
    }

    /** Sets every resonance-like parameter of a design to its sharpest end: the most Q,
        ripple, gain, slope and pole radius, the narrowest bandwidth.
    */
    void sharpen (Dsp::Filter& design)
    {
        for (int i = 0; i < design.getNumParams(); ++i)
        {
            const auto& info = design.getParamInfo (i);

            switch (info.getId())
            {
                case Dsp::idQ: case Dsp::idRippleDb: case Dsp::idGain: case Dsp::idSlope: case Dsp::idPoleRho:
                    design.setParam (i, info.getMaxValue()); break;
                case Dsp::idBandwidth: case Dsp::idBandwidthHz:
                    design.setParam (i, info.getMinValue()); break;
                default: break;
            }
        }
    }

    /** The largest static gain of the design at any frequency setting of the sweep. */
    double largestStaticGain (Dsp::Filter& design)
    {
        const auto& frequency = design.getParamInfo (design.findParamId (Dsp::idFrequency));
        double largest = 0.0;

        for (int p = 0; p < gainPositions; ++p)
        {
            const auto at = sweepLow * std::pow (sweepHigh / sweepLow, p / (gainPositions - 1.0));
            design.setParamById (Dsp::idFrequency, at);
            largest = std::max (largest, std::abs (design.response (at / testRate)));

            for (int k = 0; k < gainPoints; ++k)
                largest = std::max (largest, std::abs (design.response (frequency.toNativeValue ((k + 0.5) / gainPoints) / testRate)));
        }

        return largest;
    }

    /** The peak of a full-scale tone through the gliding design while automation sweeps its
        frequency up and down twice, one write per block, or infinity once a sample is not finite.
        A steady sine leaves a filter at most its static gain at that frequency, so whatever
        rises above that comes from the sweep.
    */
    double sweptPeak (Dsp::Filter& gliding, double toneHz)
    {
        gliding.setParamById (Dsp::idFrequency, sweepLow);
        gliding.reset();
        double peak = 0.0;
        int written = 0;

        // Automation writes only while it moves: a write restarts the glide.
        const auto runBlock = [&] (double frequency)
        {
            if (frequency != gliding.getParam (gliding.findParamId (Dsp::idFrequency)))
                gliding.setParamById (Dsp::idFrequency, frequency);

            float left[automationBlock], right[automationBlock];

            for (int i = 0; i < automationBlock; ++i)
                left[i] = right[i] = (float) std::sin (2.0 * pi * toneHz * (written + i) / testRate);

            float* channels[] { left, right };
            gliding.process (automationBlock, channels);

            for (const auto x : left)
                peak = std::isfinite (x) ? std::max (peak, (double) std::abs (x)) : HUGE_VAL;

            written += automationBlock;
        };

        for (int round = 0; round < 2; ++round)
        {
            for (const auto [from, to] : { std::pair { sweepLow, sweepHigh }, { sweepHigh, sweepLow } })
            {
                for (int i = 1; i * automationBlock <= sweepSamples; ++i)
                    runBlock (from * std::pow (to / from, (double) (i * automationBlock) / sweepSamples));

                for (int i = 0; i < restSamples / automationBlock; ++i)
                    runBlock (to);
            }
        }

        return peak;
    }
}

TEST (GlidingSections, FastSweepsStayWithinTheLargestStaticGain)
{
    forEachDesign ([] (const Pair& pair, double order)
    {
        sharpen (pair.holder());
        pair.holder().setParamById (Dsp::idFrequency, sweepLow);
        pair.takeOver();
        const auto staticGain = largestStaticGain (pair.holder());
        const auto allowed = allowedOvershoot (pair.gliding(), order);

        for (const auto tone : tones)
        {
            const auto peak = sweptPeak (pair.gliding(), tone);
            ASSERT_TRUE (std::isfinite (peak)) << pair.name;
            EXPECT_LT (toDecibels (peak / staticGain), allowed)
                << pair.name << " with a " << tone << " Hz tone, largest static gain " << toDecibels (staticGain) << " dB";
        }
    });
}

TEST (GlidingSections, StaticResponseIsTheDesignsOwn)
{
    // Steady tones through the gliding design against the response of its sections, which the
    // direct forms realise exactly; deep stop bands are left to the float samples' noise.
    constexpr double floorDb = -50.0, toleranceDb = 0.1;

    forEachDesign ([] (const Pair& pair, double)
    {
        pair.holder().setParamById (Dsp::idFrequency, 1000.0);
        pair.takeOver();

        for (const auto f : { 100.0, 700.0, 1000.0, 1500.0, 5000.0, 15000.0 })
        {
            const auto expected = responseDb (pair.holder(), f);

            if (expected > floorDb)
                EXPECT_NEAR (measureGainDb (pair.gliding(), f), expected, toleranceDb) << pair.name << " at " << f << " Hz";
        }
    });
}
