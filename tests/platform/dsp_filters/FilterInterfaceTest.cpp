/*
 * Exercises the parameter interface shared by the filter designs, then the catalogue that creates
 * designs from a family and a type number. The first tests cover parameter order, rejected writes,
 * copying between designs and values at the edges of their ranges. The catalogue tests walk
 * through the listed pairs and run each one at high order. Stability is judged in two ways: by the
 * largest pole radius, and by the impulse response or the computed frequency response staying
 * finite.
 */
#include "platform/dsp_filters/Bessel.h"
#include "platform/dsp_filters/Butterworth.h"
#include "platform/dsp_filters/Custom.h"
#include "platform/dsp_filters/DesignCatalogue.h"
#include "platform/dsp_filters/RBJ.h"
#include "platform/dsp_filters/SmoothedFilterDesign.h"
#include "FilterMeasurement.h"

#include <gtest/gtest.h>

#include <string>

using namespace FilterMeasurement;

namespace
{
    using LowPass = Dsp::FilterDesign<Dsp::RBJ::Design::LowPass, 1, Dsp::DirectFormII>;
    using BandPass = Dsp::FilterDesign<Dsp::RBJ::Design::BandPass2, 1, Dsp::DirectFormII>;
    using Butterworth = Dsp::FilterDesign<Dsp::Butterworth::Design::LowShelf<2>, 1, Dsp::DirectFormII>;

    bool sameParams (const Dsp::Filter& a, const Dsp::Params& b)
    {
        return a.getParams() == b;
    }
}

TEST (FilterInterface, DesignsListTheirParametersInOrder)
{
    // One design with the labels and ids it should list, both in index order.
    struct Case { std::shared_ptr<Dsp::Filter> filter; std::vector<std::string> labels; std::vector<int> ids; };

    // Ids name a parameter across designs, while the index is its place in one design. The two
    // differ: in the low shelf, id 7 (Order) is at index 1 and id 1 (Fc) at index 2.
    const Case cases[] {
        { std::make_shared<LowPass>(),     { "Fs", "Fc", "Q" },                  { 0, 1, 2 } },
        { std::make_shared<BandPass>(),    { "Fs", "Fc", "BW" },                 { 0, 1, 3 } },
        { std::make_shared<Butterworth>(), { "Fs", "Order", "Fc", "Gain" },      { 0, 7, 1, 5 } },
        { std::make_shared<Dsp::FilterDesign<Dsp::Butterworth::Design::BandShelf<2>, 1>>(), { "Fs", "Order", "Fc", "BW", "Gain" }, { 0, 7, 1, 4, 5 } },
        { std::make_shared<Dsp::FilterDesign<Dsp::Custom::Design::TwoPole, 1>>(), { "Fs", "Gain", "Pole Rho", "Pole Theta", "Zero Rho", "Zero Theta" }, { 0, 5, 11, 12, 13, 14 } },
    };

    for (const auto& c : cases)
    {
        ASSERT_EQ (c.filter->getNumParams(), (int) c.labels.size());

        for (int i = 0; i < c.filter->getNumParams(); ++i)
        {
            EXPECT_EQ (std::string (c.filter->getParamInfo (i).getLabel()), c.labels[(size_t) i]);
            EXPECT_EQ (c.filter->getParamInfo (i).getId(), c.ids[(size_t) i]);
            // Looking up an id must lead back to the index it was read from.
            EXPECT_EQ (c.filter->findParamId (c.ids[(size_t) i]), i);
        }

        // One past the end and -1 both return an invalid description, so callers can test it
        // instead of checking the range first.
        EXPECT_FALSE (c.filter->getParamInfo (c.filter->getNumParams()).isValid());
        EXPECT_FALSE (c.filter->getParamInfo (-1).isValid());
    }

    BandPass bandPass;
    EXPECT_EQ (bandPass.getParam (1), 2000.0) << "the band pass starts at 2000 Hz";
    EXPECT_EQ (bandPass.getParam (2), 1.0) << "and one octave";
    EXPECT_EQ (Butterworth().getParam (1), 2.0) << "order 2";
    EXPECT_EQ (std::string (bandPass.getParamInfo (1).getName()), "Center Frequency");
    EXPECT_EQ (std::string (LowPass().getParamInfo (1).getName()), "Cutoff Frequency");
}

TEST (FilterInterface, BadWritesChangeNothing)
{
    LowPass filter;
    filter.setParamById (Dsp::idFrequency, 500.0);
    // The parameters and one response value are kept, because a bad write could leave the
    // parameters alone and still disturb the coefficients.
    const auto before = filter.getParams();
    const auto responseBefore = filter.response (0.01);

    // The low pass has Fs, Fc and Q at 0 to 2, so 3 is the first index past the end.
    filter.setParam (3, 100.0);
    filter.setParam (-1, 100.0);
    filter.setParam (1, std::nan (""));
    filter.setParam (1, std::numeric_limits<double>::infinity());
    // An id that exists elsewhere but not in this design is ignored, just like the unknown 99.
    filter.setParamById (Dsp::idStopDb, 30.0);
    filter.setParamById (99, 30.0);

    EXPECT_TRUE (sameParams (filter, before));
    EXPECT_EQ (filter.response (0.01), responseBefore);

    auto withNaN = before;
    // Index 1 is the frequency and index 2 is Q. setParams() treats entries one by one: the NaN
    // keeps 500, while 1e9 is still applied and held at 16.
    withNaN[1] = std::nan ("");
    withNaN[2] = 1.0e9;
    filter.setParams (withNaN);
    EXPECT_EQ (filter.getParam (1), 500.0) << "a non-finite value keeps the old one";
    EXPECT_EQ (filter.getParam (2), 16.0) << "an out-of-range value is held at the end";
}

TEST (FilterInterface, CopyTakesSharedIdsIntoOwnRanges)
{
    LowPass lowPass;
    lowPass.setParamById (Dsp::idSampleRate, 96000.0);
    lowPass.setParamById (Dsp::idFrequency, 300.0);
    lowPass.setParamById (Dsp::idQ, 4.0);

    BandPass bandPass;
    // Set away from the default, so that the reset made by the copy can be seen.
    bandPass.setParamById (Dsp::idBandwidth, 3.0);
    bandPass.copyParamsFrom (&lowPass);
    EXPECT_EQ (bandPass.getParam (0), 96000.0);
    EXPECT_EQ (bandPass.getParam (1), 300.0);
    // The low pass has Q but no bandwidth, so the earlier 3.0 is replaced by the default of 1, not
    // kept.
    EXPECT_EQ (bandPass.getParam (2), 1.0) << "what the other lacks starts from the default";

    Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<50>, 1> high;
    // 40 is allowed for the source but exceeds the target's limit of 25.
    high.setParamById (Dsp::idOrder, 40.0);
    Dsp::FilterDesign<Dsp::Bessel::Design::LowPass<25>, 1> low;
    low.copyParamsFrom (&high);
    EXPECT_EQ (low.getParam (low.findParamId (Dsp::idOrder)), 25.0) << "held inside the own order range";

    // A null source has nothing to share, so every parameter goes back to its default.
    bandPass.copyParamsFrom (nullptr);
    EXPECT_TRUE (sameParams (bandPass, bandPass.getDefaultParams()));
}

TEST (FilterInterface, BadRatesAndFrequenciesStayFiniteAndStable)
{
    Dsp::FilterDesign<Dsp::Butterworth::Design::HighPass<50>, 2> filter;
    filter.setParamById (Dsp::idSampleRate, 0.0);
    filter.setParamById (Dsp::idOrder, 50.0);
    // The rate has already been raised from 0 to 1000, so half of it is 500 and this frequency is
    // far above what the design can use.
    filter.setParamById (Dsp::idFrequency, 22040.0);
    EXPECT_EQ (filter.getParam (0), 1000.0) << "the rate is held at its lowest";
    EXPECT_LT (filter.getMaxPoleRadius(), 1.0) << "a frequency above half the rate is held below it";

    std::vector<float> left (4096), right (4096);

    // A sine advancing one radian per sample, the same on both sides, keeps the filter busy for
    // the whole block.
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = (float) std::sin ((double) i);

    float* channels[] { left.data(), right.data() };
    filter.process ((int) left.size(), channels);
    EXPECT_TRUE (std::all_of (left.begin(), left.end(), [] (float x) { return std::isfinite (x); }));
}

TEST (FilterInterface, MonoBlocksTouchOnlyTheirChannel)
{
    // Built for two channels but given a single pointer, so reading a second one would run past
    // the array.
    Dsp::FilterDesign<Dsp::RBJ::Design::LowPass, 2> filter;
    filter.setParamById (Dsp::idSampleRate, testRate);
    filter.setParamById (Dsp::idFrequency, 100.0);

    std::vector<float> mono (256, 1.0f);
    float* channels[] { mono.data() };
    filter.process ((int) mono.size(), channels, 1);
    // The input is constantly 1, so an untouched sample would still be 1. A 100 Hz low pass has
    // barely begun to rise by the second sample.
    EXPECT_LT (mono[1], 0.5f) << "the only channel is filtered";
}

TEST (FilterInterface, CatalogueMakesEveryListedPair)
{
    // A family with its expected name and its type ids in listing order.
    struct Family { int id; const char* name; std::vector<int> types; };

    // Type ids keep their meaning across families, which leaves gaps: 3 occurs only in the first
    // family and in none of the others.
    const Family families[] {
        { 1, "RBJ Biquad",   { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { 2, "Butterworth",  { 1, 2, 4, 5, 6, 7, 8 } },
        { 3, "Chebyshev I",  { 1, 2, 4, 5, 6, 7, 8 } },
        { 4, "Chebyshev II", { 1, 2, 4, 5, 6, 7, 8 } },
        { 5, "Elliptic",     { 1, 2, 4, 5 } },
        { 6, "Bessel",       { 1, 2, 4, 5 } },
        { 7, "Legendre",     { 1, 2, 4, 5 } },
        { 8, "Custom",       { 1, 2 } },
    };

    for (const auto& family : families)
    {
        EXPECT_EQ (std::string (Dsp::DesignCatalogue::getFamilyName (family.id)), family.name);
        // Room for 16 ids, more than the nine of the largest family; the returned count says how
        // many to compare.
        int ids[16] {};
        const auto count = Dsp::DesignCatalogue::getTypeIds (family.id, ids, 16);
        EXPECT_EQ (std::vector<int> (ids, ids + count), family.types);

        for (const auto type : family.types)
        {
            auto products = Dsp::DesignCatalogue::create (family.id, type);
            ASSERT_NE (products.designFilter, nullptr);
            ASSERT_NE (products.smoothedFilter, nullptr);
            // The design filter serves one channel and the smoothed one two, yet both must start
            // from equal parameters, because values are handed from one to the other.
            EXPECT_EQ (products.designFilter->getNumChannels(), 1);
            EXPECT_EQ (products.smoothedFilter->getNumChannels(), 2);
            EXPECT_EQ (products.smoothedFilter->getFamilyId(), family.id);
            EXPECT_EQ (products.smoothedFilter->getTypeId(), type);
            EXPECT_EQ (products.designFilter->getParams(), products.smoothedFilter->getParams());
        }
    }

    EXPECT_STREQ (Dsp::DesignCatalogue::getTypeName (1, 4), "Band Pass 2");
    EXPECT_STREQ (Dsp::DesignCatalogue::getTypeName (5, 4), "Band Pass");
    EXPECT_STREQ (Dsp::DesignCatalogue::getTypeName (8, 1), "Two-Pole");
    // An unknown family gives an empty string and not a null pointer.
    EXPECT_STREQ (Dsp::DesignCatalogue::getFamilyName (9), "");

    // Gaps inside a family, types past its end, and family numbers on either side of the valid
    // range.
    for (const auto [family, type] : { std::pair { 2, 3 }, { 8, 3 }, { 0, 1 }, { 5, 6 }, { 6, 8 }, { 9, 1 }, { 1, 10 } })
    {
        auto products = Dsp::DesignCatalogue::create (family, type);
        EXPECT_EQ (products.designFilter, nullptr) << family << "/" << type;
        EXPECT_EQ (products.smoothedFilter, nullptr);
        EXPECT_FALSE (Dsp::DesignCatalogue::hasDesign (family, type));
    }
}

TEST (FilterInterface, EveryDesignIsStableAtItsMaximumOrder)
{
    for (int family = 1; family <= Dsp::DesignCatalogue::numFamilies; ++family)
    {
        int types[16] {};
        const auto count = Dsp::DesignCatalogue::getTypeIds (family, types, 16);

        for (int t = 0; t < count; ++t)
        {
            // The highest of these is 0.4 * 48000 = 19200 Hz, below half the rate.
            for (const auto frequency : { 100.0, 1000.0, 0.4 * testRate })
            {
                // Set up as a design exchange does: the holder takes the values, the gliding
                // design takes them all at once.
                auto products = Dsp::DesignCatalogue::create (family, types[t]);
                auto& holder = *products.designFilter;
                // The same four writes suit every design: an id it lacks is ignored, and an order
                // of 50 is held at the design's own maximum.
                holder.setParamById (Dsp::idSampleRate, testRate);
                holder.setParamById (Dsp::idOrder, 50.0);
                holder.setParamById (Dsp::idFrequency, frequency);
                holder.setParamById (Dsp::idGain, 24.0);
                auto& filter = products.smoothedFilter;
                // A plain list of values carries no ids, so this works only because both filters
                // order their parameters alike.
                filter->setParams (holder.getParams());
                ASSERT_FALSE (filter->getParams() != holder.getParams());
                SCOPED_TRACE (std::string (Dsp::DesignCatalogue::getFamilyName (family)) + " "
                              + Dsp::DesignCatalogue::getTypeName (family, types[t]) + " " + std::to_string (frequency));

                // A pole on or outside the unit circle would let the impulse ring for ever or
                // grow.
                EXPECT_LT (filter->getMaxPoleRadius(), 1.0);

                // settlingSamples() returns 9600 to 960000 samples, and the extra 4800 add a tail
                // of 0.1 s to inspect.
                const auto length = settlingSamples (*filter) + 4800;
                const auto impulse = impulseResponse (*filter, length);
                ASSERT_TRUE (std::all_of (impulse.begin(), impulse.end(), [] (float x) { return std::isfinite (x); }));
                // The tail must be below 1e-4 of the peak in the first 4800 samples, or of 1 if
                // that peak is smaller. An early peak of 5 allows 0.0005.
                EXPECT_LT (peakOf (impulse, (size_t) length - 4800, (size_t) length), 1.0e-4 * std::max (1.0, peakOf (impulse, 0, 4800)));
            }
        }
    }
}

TEST (FilterInterface, ExtremeSettingsStayStable)
{
    // A family and type with the values, by parameter id, that push it to the edge of its ranges.
    struct Case { int family, type; std::vector<std::pair<int, double>> values; };

    const Case cases[] {
        { 5, 1, { { Dsp::idRippleDb, 12.0 }, { Dsp::idTransitionWidth, 0.01 } } },
        { 5, 4, { { Dsp::idRippleDb, 0.001 }, { Dsp::idTransitionWidth, 4.0 }, { Dsp::idBandwidthHz, 10.0 } } },
        { 5, 5, { { Dsp::idRippleDb, 12.0 }, { Dsp::idTransitionWidth, 4.0 }, { Dsp::idBandwidthHz, 22040.0 } } },
        { 3, 1, { { Dsp::idRippleDb, 0.001 } } },
        { 3, 8, { { Dsp::idRippleDb, 12.0 }, { Dsp::idGain, -24.0 }, { Dsp::idBandwidthHz, 10.0 } } },
        { 4, 1, { { Dsp::idStopDb, 3.0 } } },
        { 4, 6, { { Dsp::idStopDb, 60.0 }, { Dsp::idGain, 24.0 } } },
        { 2, 4, { { Dsp::idBandwidthHz, 22040.0 } } },
        { 7, 5, { { Dsp::idBandwidthHz, 10.0 } } },
        { 1, 6, { { Dsp::idGain, -24.0 }, { Dsp::idSlope, 4.0 } } },
        { 1, 4, { { Dsp::idBandwidth, 16.0 } } },
        { 1, 1, { { Dsp::idQ, 16.0 } } },
    };

    for (const auto& c : cases)
    {
        // From 10 Hz to just under half of 48000, so band edges and shelves come close to both
        // ends of the spectrum.
        for (const auto frequency : { 10.0, 100.0, 12000.0, 22040.0 })
        {
            auto filter = Dsp::DesignCatalogue::create (c.family, c.type).designFilter;
            filter->setParamById (Dsp::idSampleRate, testRate);
            filter->setParamById (Dsp::idOrder, 50.0);
            filter->setParamById (Dsp::idFrequency, frequency);

            // Applied after the shared settings, so a case's own value wins if it names the same
            // id.
            for (const auto& [id, value] : c.values)
                filter->setParamById (id, value);

            SCOPED_TRACE (std::to_string (c.family) + "/" + std::to_string (c.type) + " at " + std::to_string (frequency));
            EXPECT_LT (filter->getMaxPoleRadius(), 1.0);

            // f is a fraction of the sample rate, so each step of 0.01 is 480 Hz and the sweep
            // runs from 0 Hz up to half the rate.
            for (double f = 0.0; f <= 0.5; f += 0.01)
            {
                const auto r = filter->response (f);
                // Both parts are checked, since a NaN or infinity may sit in just one of them.
                ASSERT_TRUE (std::isfinite (r.real()) && std::isfinite (r.imag())) << f;
            }
        }
    }
}
