/*
 * Tests an equaliser of four bands both by its audio and magnitude response and by the filter
 * design inside each band. Controls are set through bandParameter(), designValue() reads what
 * arrived in the filter, and render() or measureGainDb() run audio through it. Further instances
 * brought up by prepare() serve as references for eq. The filters glide to new settings, so audio
 * has to run before a response or a running design is compared. Bands count from zero in the calls
 * but from one in the stored child names.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"
#include "platform/dsp_filters/Butterworth.h"
#include "platform/dsp_filters/SmoothedFilterDesign.h"
#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // The floor keeps the logarithm finite: a magnitude of zero comes out as -600 dB.
    double toDecibels (double x)     { return 20.0 * std::log10 (std::max (x, 1.0e-30)); }

    /** The largest difference between the design and a state-variable design of the same kind and
        settings, each run from rest over the same noise.
    */
    template <template <int> class Design>
    float differenceFromStateVariableForm (Dsp::Filter& design)
    {
        // The reference is new and at rest, so only the design under test needs a reset. That
        // design has to be settled beforehand, because the reference takes the parameters at once
        // while a smoothed design would still be gliding towards them.
        Dsp::FilterDesign<Design<2>, 2, Dsp::StateVariableForm> reference;
        reference.setParams (design.getParams());
        design.reset();

        auto viaDesign = noiseBlock (4 * blockSize, 7);
        auto viaReference = viaDesign;
        design.process (viaDesign.getNumSamples(), viaDesign.getArrayOfWritePointers(), 2);
        reference.process (viaReference.getNumSamples(), viaReference.getArrayOfWritePointers(), 2);

        // Subtracts one output from the other, so the magnitude left in channel 0 is the peak of
        // their difference.
        viaDesign.addFrom (0, 0, viaReference, 0, 0, viaDesign.getNumSamples(), -1.0f);
        return viaDesign.getMagnitude (0, 0, viaDesign.getNumSamples());
    }

    class ParametricEQTest  : public ::testing::Test
    {
    protected:
        void SetUp() override   { prepare (eq); }

        // Static, so tests can bring further instances into the same state as eq. The play head is
        // needed for sound: without one the bands clear the block, as the headless case below
        // shows.
        static void prepare (ParametricEQProcessor& processor)
        {
            processor.setPlayHead (&processor.shared->playHead);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        // Reads the design rather than the control and holds designLock while the pointer is in
        // use. An id the design lacks gives NaN, which fails the NEAR and EQ checks made on it,
        // even against another NaN.
        static double designValue (DynFilterProcessor& band, int id)
        {
            const juce::ScopedLock lock (band.designLock);
            auto* design = band.getDesign();
            const auto index = design->findParamId (id);
            return index >= 0 ? design->getParam (index) : std::numeric_limits<double>::quiet_NaN();
        }

        static MidiParam& bandParameter (ParametricEQProcessor& processor, int band, DynFilterProcessor::ParameterIndex index)
        {
            return processor.getBand (band).getEffectParameter (index);
        }

        /** Band 2 near 1 kHz with +6 dB. */
        static void boostBandTwo (ParametricEQProcessor& processor)
        {
            bandParameter (processor, 1, DynFilterProcessor::freqIndex).setUnitValue (1000.0f);
            // 0.625 is a position on the control's travel, not decibels. It reaches the design as
            // 6 dB, which ABoostedBandMatchesItsResponse checks.
            bandParameter (processor, 1, DynFilterProcessor::levelIndex).setNormalisedValue (0.625f, true, 0.0);
        }

        /** The steady gain (dB) of a sine through the equaliser, after the bands' slow start
            (a shelf at 10 Hz takes about a second to settle).
        */
        static double measureGainDb (ParametricEQProcessor& processor, double frequency)
        {
            // At 48 kHz 96000 samples are two seconds, twice what the slow shelf needs, and 48000
            // are one second.
            return steadySineGainDb (processor, frequency, sampleRate, blockSize, 96000, 48000);
        }

        /** The output of a run of noise blocks, channel 0. */
        static std::vector<float> render (ParametricEQProcessor& processor, int numBlocks = 6)
        {
            std::vector<float> output;
            juce::MidiBuffer midi;

            for (int n = 0; n < numBlocks; ++n)
            {
                // Each call starts again at noise 0, and equal arguments give equal noise, so the
                // outputs of two processors can be compared sample by sample. The processor's own
                // state runs on between calls.
                auto block = noiseBlock (blockSize, n);
                processor.processBlock (block, midi);
                output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
            }

            return output;
        }

        // GoogleTest builds a new fixture for each test, so no setting or filter state passes from
        // one test to another.
        ParametricEQProcessor eq;
    };

    //==============================================================================
    TEST_F (ParametricEQTest, ANewEqualiserIsFlatWithItsBandsAtTheBottom)
    {
        EXPECT_EQ (eq.getName(), "Parametric EQ");

        const struct { int family, type; } designs[] {
            { Dsp::familyButterworth, Dsp::typeLowShelf },  { Dsp::familyButterworth, Dsp::typeBandShelf },
            { Dsp::familyButterworth, Dsp::typeBandShelf }, { Dsp::familyButterworth, Dsp::typeHighShelf },
        };

        for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
        {
            SCOPED_TRACE (i);
            auto& band = eq.getBand (i);
            EXPECT_FLOAT_EQ (bandParameter (eq, i, DynFilterProcessor::freqIndex).getUnitValue(), 10.0f);
            // The design starts at 0.01 dB, not exactly 0. Even four such bands adding up stay
            // within the 0.05 dB allowed at the end of this test.
            EXPECT_NEAR (designValue (band, Dsp::idGain), 0.01, 1.0e-9);
            EXPECT_DOUBLE_EQ (designValue (band, Dsp::idOrder), 2.0);
            EXPECT_FALSE (band.runAnalyser.load());

            // Held for the rest of this pass, as long as the design pointer is in use.
            const juce::ScopedLock lock (band.designLock);
            auto* design = band.getRunningDesign();
            EXPECT_EQ (design->getFamilyId(), designs[i].family);
            EXPECT_EQ (design->getTypeId(), designs[i].type);
            EXPECT_EQ (design->getParamInfo (design->findParamId (Dsp::idOrder)).getMaxValue(), 2.0);

            // The cast gives null for another filter kind, maximum order or section form, so one
            // check covers them all. It can match only the two band shelves in the middle, hence
            // the test of i below.
            auto* smoothed = dynamic_cast<Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::BandShelf<2>, 2, Dsp::DirectFormII>*> (design);

            if (i == 1 || i == 2)
            {
                ASSERT_NE (smoothed, nullptr);
                EXPECT_EQ (smoothed->getTransitionLength(), 50);
            }
        }

        // Positions and names go by parameter index. From index 9 on the name is the same as the
        // identifier.
        const float positions[] { 0.1f, 0.0f, 1.0f, 0.3f, 0.0f, 1.0f, 0.6f, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f };
        const char* names[] { "Mix", "Fc", "Gain", "Mix", "Fc", "Gain", "Mix", "Mix", "Fc", "p9", "p10", "p11" };
        const ObjectWithParamArray& array = eq;
        ASSERT_EQ (array.getNumParameters(), 12);
        ASSERT_EQ (eq.getParameters().size(), 12);

        for (int i = 0; i < 12; ++i)
        {
            EXPECT_EQ (array.getParameter (i)->getIdentifierText(), "p" + juce::String (i));
            EXPECT_EQ (array.getParameter (i)->getName (16), names[i]);
            EXPECT_FLOAT_EQ (array.getParameter (i)->getProportion(), positions[i]) << i;
        }

        EXPECT_NEAR (measureGainDb (eq, 1000.0), 0.0, 0.05);
    }

    TEST_F (ParametricEQTest, ANewEqualiserStartsWithoutATransient)
    {
        // Its flat bands leave noise as it is from the first sample on.
        juce::MidiBuffer midi;
        // Nothing settles beforehand, unlike in measureGainDb(), so a click in the very first
        // samples counts as well.
        auto largest = 0.0f;

        for (int n = 0; n < 20; ++n)
        {
            const auto input = noiseBlock (blockSize, n);
            auto block = input;
            eq.processBlock (block, midi);

            for (int i = 0; i < blockSize; ++i)
                largest = std::max (largest, std::abs (block.getSample (0, i) - input.getSample (0, i)));
        }

        EXPECT_LT (largest, 0.01f);
    }

    TEST_F (ParametricEQTest, ItsOwnParametersAndTheBandsMixChangeNothing)
    {
        // Boosted like eq, so a band is really at work and an effect of the parameters moved below
        // would show in the output.
        ParametricEQProcessor reference;
        prepare (reference);
        boostBandTwo (eq);
        boostBandTwo (reference);

        const ObjectWithParamArray& array = eq;

        // The values run from 0.77 down to 0.22, each different from that parameter's starting
        // position, so all twelve really move.
        for (int i = 0; i < 12; ++i)
            array.getParameter (i)->setNormalisedValue (0.77f - 0.05f * (float) i, true, 0.0);

        for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
            bandParameter (eq, i, DynFilterProcessor::mixIndex).setNormalisedValue (0.0f, true, 0.0);

        // Exact equality over 3072 samples: both instances do the same arithmetic, so even a
        // rounding difference would mean that one of these parameters took part.
        EXPECT_EQ (render (eq), render (reference));
    }

    TEST_F (ParametricEQTest, ABoostedBandMatchesItsResponse)
    {
        boostBandTwo (eq);
        auto& band = eq.getBand (1);

        // The control's 1 kHz is a position; the design maps it onto its own range.
        const auto centre = designValue (band, Dsp::idFrequency);
        EXPECT_NEAR (centre, 628.0, 5.0);
        EXPECT_NEAR (designValue (band, Dsp::idGain), 6.0, 1.0e-4);

        // Measured at the design's own centre, since at the control's 1 kHz the band is already
        // past its full 6 dB.
        EXPECT_NEAR (measureGainDb (eq, centre), 6.0, 0.2);
        // The argument is a fraction of half the sample rate: 628 Hz gives 2 · 628 / 48000 =
        // 0.026. The measurement above has already run the audio that brings the sections to their
        // settings.
        const auto response = eq.getMagnitudeResponse (2.0 * centre / sampleRate);
        EXPECT_NEAR (toDecibels (response.real()), measureGainDb (eq, centre), 0.1);
        EXPECT_EQ (response.imag(), 0.0);

        // Switched off, the band passes the audio and leaves the response.
        band.enabledParam.setUnitValue (0.0f);
        EXPECT_NEAR (measureGainDb (eq, centre), 0.0, 0.05);
        EXPECT_NEAR (toDecibels (eq.getMagnitudeResponse (2.0 * centre / sampleRate).real()), 0.0, 0.01);
    }

    TEST_F (ParametricEQTest, ANaNResponseGivesZero)
    {
        EXPECT_EQ (eq.getMagnitudeResponse (std::numeric_limits<double>::quiet_NaN()), Dsp::Complex());
    }

    TEST_F (ParametricEQTest, ThePlayHeadReachesEveryStageAndTheAnalyserSeesTheOutput)
    {
        // prepare() sets the play head on the equaliser alone, so finding it here shows that it
        // was passed on.
        for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
            EXPECT_EQ (eq.getBand (i).getPlayHead(), &eq.shared->playHead) << i;

        EXPECT_EQ (eq.analyser.getPlayHead(), &eq.shared->playHead);

        const auto before = eq.analyser.lastCaptureTime.load();
        // Lets the clock move on, so that a new capture time is greater than the old one even if
        // the clock ticks coarsely.
        juce::Thread::sleep (20);
        render (eq, 1);
        EXPECT_GT (eq.analyser.lastCaptureTime.load(), before);
        EXPECT_TRUE (eq.analyser.signalPresent.load());

        // Without a play head each band's frame clears the block.
        ParametricEQProcessor headless;
        headless.prepareToPlay (sampleRate, blockSize);
        auto block = noiseBlock (blockSize, 1);
        juce::MidiBuffer midi;
        headless.processInternal (block, midi);
        EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
    }

    TEST_F (ParametricEQTest, ABandGoingBadSilencesTheBlockForTheRest)
    {
        juce::MidiBuffer midi;
        auto poisoned = noiseBlock (blockSize, 1);
        // One infinite sample has to silence the whole block, the three samples before it
        // included.
        poisoned.setSample (0, 3, std::numeric_limits<float>::infinity());
        eq.processBlock (poisoned, midi);
        EXPECT_EQ (poisoned.getMagnitude (0, blockSize), 0.0f);
        EXPECT_FALSE (eq.analyser.signalPresent.load());

        // This instance never met the bad sample. Equal output from both shows that the bad block
        // left no trace in the filter state of eq.
        ParametricEQProcessor fresh;
        prepare (fresh);
        auto next = noiseBlock (blockSize, 2);
        auto reference = next;
        eq.processBlock (next, midi);
        fresh.processBlock (reference, midi);

        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (next.getSample (0, i), reference.getSample (0, i)) << i;
    }

    TEST_F (ParametricEQTest, EveryBandIsStoredAndComesBack)
    {
        // Each band ends up different: the first untouched, the second boosted, the third switched
        // off, the fourth cut. Settings stored under the wrong band would therefore show.
        boostBandTwo (eq);
        bandParameter (eq, 3, DynFilterProcessor::freqIndex).setUnitValue (5000.0f);
        bandParameter (eq, 3, DynFilterProcessor::levelIndex).setUnitValue (-9.0f);
        eq.getBand (2).enabledParam.setUnitValue (0.0f);

        juce::ValueTree tree ("ParametricEQ");
        eq.saveExtraState (tree);

        for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
            EXPECT_TRUE (tree.getChildWithName ("Band" + juce::String (i + 1)).isValid()) << i;

        ParametricEQProcessor restored;
        restored.restoreExtraState (tree);
        prepare (restored);

        for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
        {
            SCOPED_TRACE (i);
            auto& band = restored.getBand (i);
            EXPECT_EQ (band.enabledParam.getUnitValue(), eq.getBand (i).enabledParam.getUnitValue());

            EXPECT_NEAR (designValue (band, Dsp::idFrequency), designValue (eq.getBand (i), Dsp::idFrequency), 1.0e-3);
            EXPECT_EQ (designValue (band, Dsp::idOrder), 2.0);

            // An unmoved band's design leaves its construction's 0.01 dB for its "Gain" of 0 dB.
            EXPECT_NEAR (designValue (band, Dsp::idGain), designValue (eq.getBand (i), Dsp::idGain), 0.011);

            const juce::ScopedLock lock (band.designLock);
            auto* smoothed = dynamic_cast<Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::BandShelf<2>, 2, Dsp::DirectFormII>*> (band.getRunningDesign());

            if (i == 1)
            {
                ASSERT_NE (smoothed, nullptr) << "the band's own design stays";
                EXPECT_EQ (smoothed->getTransitionLength(), 50);
            }
        }

        // The responses are those of the sections in use: let both glides end.
        render (eq, 1);
        render (restored, 1);

        for (const auto f : { 100.0, 628.0, 3000.0, 12000.0 })
            EXPECT_NEAR (restored.getMagnitudeResponse (2.0 * f / sampleRate).real(),
                         eq.getMagnitudeResponse (2.0 * f / sampleRate).real(), 2.0e-3) << f;

        // A state without band children keeps the constructor's bands.
        ParametricEQProcessor untouched;
        untouched.restoreExtraState (juce::ValueTree ("ParametricEQ"));
        EXPECT_FLOAT_EQ (bandParameter (untouched, 1, DynFilterProcessor::freqIndex).getUnitValue(), 10.0f);
    }

    // A band swept fast between two frequencies, down or up, boosted or cut, peaks no higher
    // than the same noise does through the band settled at points along the way: the sections'
    // change of scale between designs never rings (it gave up to 300 times the input near 10 Hz).
    TEST_F (ParametricEQTest, ABandSweptFastStaysAtTheLevelOfItsSettings)
    {
        // level is a control position from 0 to 1; from and to are in hertz as the control takes
        // them, not as the design maps them.
        struct Sweep { int band; float level; float from, to; int sweepBlocks; };

        // The largest sample of 200 noise blocks after a settled start at `from`, while the band
        // moves to `to` over the first sweepBlocks blocks (none: it stays).
        const auto peakWhileSweeping = [] (const Sweep& c)
        {
            ParametricEQProcessor swept;
            prepare (swept);
            auto& freq = bandParameter (swept, c.band, DynFilterProcessor::freqIndex);
            freq.setUnitValue (c.from);
            bandParameter (swept, c.band, DynFilterProcessor::levelIndex).setNormalisedValue (c.level, true, 0.0);
            // 200 blocks are 102400 samples, a little over two seconds, which outlasts the slow
            // start of a shelf at 10 Hz.
            render (swept, 200);

            juce::MidiBuffer midi;
            auto largest = 0.0f;

            for (int n = 0; n < 200; ++n)
            {
                // The steps are geometric: 1000 to 10 Hz over 4 blocks goes through 316, 100 and
                // 31.6 Hz and arrives with the fourth. One block makes a jump. With zero blocks
                // the condition above is never true, so nothing is divided by zero.
                if (n < c.sweepBlocks)
                    freq.setUnitValue (c.from * std::pow (c.to / c.from, (float) (n + 1) / (float) c.sweepBlocks));

                // Noise from 1000 on differs from the settling noise but is the same in each call,
                // so the sweep and its settled references are judged on the same input.
                auto block = noiseBlock (blockSize, 1000 + n);
                swept.processBlock (block, midi);
                largest = std::max (largest, block.getMagnitude (0, 0, blockSize));
            }

            return largest;
        };

        // Settled references at the ends and between them: a boosted shelf edge passing a
        // frequency band can peak higher on the way than at either end.
        constexpr int pathPoints = 4;

        const Sweep cases[] = {
            { 1, 0.625f, 1000.0f, 10.0f, 1 },   // +6 dB, a jump
            { 1, 0.625f, 1000.0f, 10.0f, 4 },
            { 1, 0.625f, 10.0f, 1000.0f, 4 },
            { 1, 0.1f, 1000.0f, 10.0f, 4 },     // a cut
            { 2, 0.9f, 5000.0f, 10.0f, 8 },
            { 0, 0.625f, 1000.0f, 10.0f, 4 },
            { 0, 0.9f, 1000.0f, 10.0f, 1 },
            { 3, 0.625f, 1000.0f, 10.0f, 4 },
            { 3, 0.9f, 20000.0f, 10.0f, 2 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.band) + ": " + juce::String (c.from) + " -> " + juce::String (c.to) + " Hz");
            auto settled = 0.0f;

            // k includes 4, which makes five settled points; for 1000 to 10 Hz they are 1000, 316,
            // 100, 31.6 and 10. The highest of their peaks is the reference.
            for (int k = 0; k <= pathPoints; ++k)
            {
                const auto f = c.from * std::pow (c.to / c.from, (float) k / (float) pathPoints);
                settled = std::max (settled, peakWhileSweeping ({ c.band, c.level, f, f, 0 }));
            }

            // The extra quarter leaves room for a higher peak between two of the points, while
            // ringing of the size named above lies far beyond it.
            EXPECT_LT (peakWhileSweeping (c), 1.25f * settled);
        }
    }

    // The bands' steady output is the one their designs always gave: only the section state's
    // form differs, and with settled coefficients both forms compute the same filter.
    TEST_F (ParametricEQTest, SettledBandsFilterAsTheStateVariableDesignsDo)
    {
        for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
        {
            bandParameter (eq, i, DynFilterProcessor::freqIndex).setUnitValue (300.0f + 2000.0f * (float) i);
            bandParameter (eq, i, DynFilterProcessor::levelIndex).setNormalisedValue (0.625f, true, 0.0);
        }

        // Ends the glides first; otherwise the helper would compare a design still on its way with
        // one already at its goal.
        render (eq, 200);

        // The template argument has to name the kind of filter the band runs, because the
        // reference takes over that band's parameters.
        const float differences[] = {
            differenceFromStateVariableForm<Dsp::Butterworth::Design::LowShelf> (*eq.getBand (0).getRunningDesign()),
            differenceFromStateVariableForm<Dsp::Butterworth::Design::BandShelf> (*eq.getBand (1).getRunningDesign()),
            differenceFromStateVariableForm<Dsp::Butterworth::Design::BandShelf> (*eq.getBand (2).getRunningDesign()),
            differenceFromStateVariableForm<Dsp::Butterworth::Design::HighShelf> (*eq.getBand (3).getRunningDesign()),
        };

        // The limit is not zero, since the two forms round differently on the way to the same
        // result.
        for (const auto difference : differences)
            EXPECT_LT (difference, 1.0e-5f);
    }

    TEST_F (ParametricEQTest, TheFactoryMakesItUnderSixAndBlocksAllocateNothing)
    {
        auto made = createInternalEffect (ParametricEQProcessor::effectTypeNumber);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getName(), "Parametric EQ");
        EXPECT_EQ (made->getParameters().size(), 12);

        boostBandTwo (eq);
        // One block takes up the new settings before counting starts, so work done once after a
        // change stays out of the count.
        render (eq, 1);
        auto block = noiseBlock (blockSize, 4);
        juce::MidiBuffer midi;

        AllocationCounter counter;

        for (int i = 0; i < 8; ++i)
            eq.processBlock (block, midi);

        EXPECT_EQ (counter.getCount(), 0u);
    }
}
