/*
 * Checks the RBJ second-order designs at frequencies where their gain is known without a full
 * response formula: the centre or cutoff, half an octave from it, and far out on either side. A
 * table supplies a maker, a frequency and an expected level, and one loop compares the measured
 * sine, `response` and the second channel. Two further tests cover the notch, whose centre has no
 * finite level in decibels, and settings that could push the poles out of the unit circle.
 */
#include "platform/dsp_filters/FilterDesign.h"
#include "platform/dsp_filters/RBJ.h"
#include "FilterMeasurement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace FilterMeasurement;
namespace Design = Dsp::RBJ::Design;

namespace
{
    /** A stereo RBJ design at the test rate with the given parameters by id. */
    template <class D>
    std::unique_ptr<Dsp::Filter> makeRbj (std::initializer_list<std::pair<int, double>> values)
    {
        // Two channels, because the gain test below also measures channel 1 and compares it with
        // channel 0.
        auto filter = std::make_unique<Dsp::FilterDesign<D, 2, Dsp::DirectFormII>>();
        filter->setParamById (Dsp::idSampleRate, testRate);

        for (const auto& [id, value] : values)
            filter->setParamById (id, value);

        return filter;
    }

    // One gain to check. `make` is a function and not a filter, so the static table stays light
    // and each design is built only when its case runs.
    struct RbjCase
    {
        const char* what;
        std::function<std::unique_ptr<Dsp::Filter>()> make;
        double frequency;
        double expectedDb;
        double toleranceDb;
    };

    // A low or high pass has a gain of Q at its own frequency, so Q 2 gives +6.02 dB and Q 0.5
    // gives -6.02 dB. Cases that leave a parameter out rely on its default: a bandwidth of one
    // octave puts the -3 dB points of a 2000 Hz band pass near 1414 and 2828 Hz, and the default
    // shelf gain is -6 dB. Those band edges get a wider tolerance, since the bandwidth formula's
    // correction for frequency warping is approximate. For band pass 1, half an octave gives a Q
    // of about 2.84 at a rate of 48 kHz, or 9.06 dB.
    const RbjCase rbjCases[] {
        { "low pass Q 0.5 at Fc",    [] { return makeRbj<Design::LowPass> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idQ, 0.5 } }); }, 1000.0, 20.0 * std::log10 (0.5), 0.05 },
        { "low pass Q 2 at Fc",      [] { return makeRbj<Design::LowPass> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idQ, 2.0 } }); }, 1000.0, 20.0 * std::log10 (2.0), 0.05 },
        { "low pass Q 8 at Fc",      [] { return makeRbj<Design::LowPass> ({ { Dsp::idFrequency, 3000.0 }, { Dsp::idQ, 8.0 } }); }, 3000.0, 20.0 * std::log10 (8.0), 0.05 },
        { "low pass passes DC",      [] { return makeRbj<Design::LowPass> ({ { Dsp::idFrequency, 1000.0 } }); }, 20.0, 0.0, 0.05 },
        { "high pass Q 2 at Fc",     [] { return makeRbj<Design::HighPass> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idQ, 2.0 } }); }, 1000.0, 20.0 * std::log10 (2.0), 0.05 },
        { "band pass 2 centre",      [] { return makeRbj<Design::BandPass2> ({ { Dsp::idFrequency, 2000.0 } }); }, 2000.0, 0.0, 0.05 },
        { "band pass 2 half octave below", [] { return makeRbj<Design::BandPass2> ({ { Dsp::idFrequency, 2000.0 } }); }, 2000.0 / std::sqrt (2.0), -3.01, 0.15 },
        { "band pass 2 half octave above", [] { return makeRbj<Design::BandPass2> ({ { Dsp::idFrequency, 2000.0 } }); }, 2000.0 * std::sqrt (2.0), -3.01, 0.15 },
        { "band pass 1 peak is Q",   [] { return makeRbj<Design::BandPass1> ({ { Dsp::idFrequency, 2000.0 }, { Dsp::idBandwidth, 0.5 } }); }, 2000.0,
          20.0 * std::log10 (1.0 / (2.0 * std::sinh (std::log (2.0) / 2.0 * 0.5 * (2.0 * pi * 2000.0 / testRate) / std::sin (2.0 * pi * 2000.0 / testRate)))), 0.05 },
        { "all pass low",            [] { return makeRbj<Design::AllPass> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idQ, 4.0 } }); }, 100.0, 0.0, 0.02 },
        { "all pass at Fc",          [] { return makeRbj<Design::AllPass> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idQ, 4.0 } }); }, 1000.0, 0.0, 0.02 },
        { "all pass high",           [] { return makeRbj<Design::AllPass> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idQ, 4.0 } }); }, 15000.0, 0.0, 0.02 },
        { "low shelf gain end",      [] { return makeRbj<Design::LowShelf> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idGain, 12.0 } }); }, 20.0, 12.0, 0.1 },
        { "low shelf flat end",      [] { return makeRbj<Design::LowShelf> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idGain, 12.0 } }); }, 20000.0, 0.0, 0.1 },
        { "low shelf default cut",   [] { return makeRbj<Design::LowShelf> ({ { Dsp::idFrequency, 500.0 } }); }, 20.0, -6.0, 0.1 },
        { "high shelf gain end",     [] { return makeRbj<Design::HighShelf> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idGain, -18.0 } }); }, 20000.0, -18.0, 0.1 },
        { "high shelf flat end",     [] { return makeRbj<Design::HighShelf> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idGain, -18.0 } }); }, 20.0, 0.0, 0.1 },
        { "band shelf centre",       [] { return makeRbj<Design::BandShelf> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idGain, 9.0 } }); }, 1000.0, 9.0, 0.05 },
        { "band shelf far away",     [] { return makeRbj<Design::BandShelf> ({ { Dsp::idFrequency, 1000.0 }, { Dsp::idGain, 9.0 } }); }, 20.0, 0.0, 0.1 },
    };
}

TEST (RbjDesigns, MeasuredGainsFollowTheCookbook)
{
    for (const auto& c : rbjCases)
    {
        SCOPED_TRACE (c.what);
        auto filter = c.make();
        const auto measured = measureGainDb (*filter, c.frequency);
        EXPECT_NEAR (measured, c.expectedDb, c.toleranceDb);
        // Compared with the measured level and not with the expected one, so a failure here alone
        // points to `response` and not to the design.
        EXPECT_NEAR (responseDb (*filter, c.frequency), measured, 0.1) << "response agrees with the signal";
        EXPECT_NEAR (measureGainDb (*filter, c.frequency, 1), measured, 1.0e-6) << "both channels filter alike";
    }
}

// The ideal gain at the centre is zero, minus infinity in decibels, so only an upper limit can be
// asked for. Far below, the signal passes unchanged, and half an octave up lies the -3 dB edge of
// the one-octave band.
TEST (RbjDesigns, BandStopRemovesItsCentre)
{
    auto filter = makeRbj<Design::BandStop> ({ { Dsp::idFrequency, 2000.0 }, { Dsp::idBandwidth, 1.0 } });
    EXPECT_LT (measureGainDb (*filter, 2000.0), -60.0);
    EXPECT_NEAR (measureGainDb (*filter, 100.0), 0.0, 0.1);
    EXPECT_NEAR (measureGainDb (*filter, 2000.0 * std::sqrt (2.0)), -3.01, 0.15);
}

// With 24 dB of gain, A = 10^(24/40) = 3.98, and a slope of 4 makes the cookbook's radicand (A +
// 1/A) (1/4 - 1) + 2 about -1.17. An unguarded square root would turn the coefficients into NaN,
// so the design has to limit the slope as well as the frequency.
TEST (RbjDesigns, SteepShelfSlopesAndTopFrequenciesStayStable)
{
    // A slope steeper than the gain allows, and a frequency above half the rate.
    auto shelf = makeRbj<Design::LowShelf> ({ { Dsp::idFrequency, 22040.0 }, { Dsp::idGain, 24.0 }, { Dsp::idSlope, 4.0 } });
    // Lowered only after the frequency was accepted at the test rate, which leaves 22040 Hz far
    // above the new half rate of 4000 Hz.
    shelf->setParamById (Dsp::idSampleRate, 8000.0);
    EXPECT_LT (shelf->getMaxPoleRadius(), 1.0);

    // Six seconds at 8 kHz, long enough for a stable filter to fall silent even with poles close
    // to the circle.
    const auto impulse = impulseResponse (*shelf, 48000);
    // Checked apart from the peak, as NaN compares false and a search for the largest sample can
    // miss it.
    EXPECT_TRUE (std::all_of (impulse.begin(), impulse.end(), [] (float x) { return std::isfinite (x); }));
    // The last second, samples 40000 to 48000, has to have died away; slow growth or steady
    // ringing would still be finite and pass the check above.
    EXPECT_LT (peakOf (impulse, 40000, 48000), 1.0e-6);
}
