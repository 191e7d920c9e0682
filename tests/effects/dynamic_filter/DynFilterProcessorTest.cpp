/*
 * Drives a DynFilterProcessor through its parameters and audio blocks, then compares the filter
 * design it holds with expected numbers or with a reference design built on the spot. Most checks
 * go two ways: a parameter is moved and the design's own value is read back under designLock, or a
 * block is processed and its samples are inspected. Exchanging the design redefines what
 * parameters 2 and 3 are called, which range they have and what they drive, so several tests
 * exchange first and set values afterwards. The later tests cover stored state, bad input,
 * allocations and the identity of the design object.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "platform/dsp_filters/DesignCatalogue.h"
#include "platform/dsp_filters/Butterworth.h"
#include "platform/dsp_filters/FilterDesign.h"
#include "platform/dsp_filters/RBJ.h"
#include "platform/dsp_filters/SmoothedFilterDesign.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    // At 48 kHz a block lasts about 10.7 ms, which is the scale for every "after n blocks" wait
    // below.
    constexpr int blockSize = 512;

    /** Counts the effect's change messages. */
    struct ChangeCounter  : public juce::ChangeListener
    {
        // A ChangeBroadcaster delivers its messages asynchronously on the message thread, so count
        // moves only while a test pumps messages.
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
        int count = 0;
    };

    // GoogleTest builds a new fixture for each test, so no design, parameter value or filter
    // history carries over from one test to the next.
    class DynFilterTest  : public ::testing::Test
    {
    protected:
        void SetUp() override   { prepare (effect); }

        // Static, so that tests which need a second processor, such as a restored or loaded one,
        // can set it up exactly like the fixture's own.
        static void prepare (DynFilterProcessor& processor)
        {
            processor.setPlayHead (&processor.shared->playHead);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        MidiParam& parameter (DynFilterProcessor::ParameterIndex index)   { return effect.getEffectParameter (index); }

        // Reads one value from the current design by its identifier. A design without that
        // parameter yields NaN, which compares equal or near to nothing, so a check on a missing
        // parameter fails instead of passing by chance. The lock is held for as long as the design
        // pointer is used, because an exchange replaces the object.
        double designValue (int id)
        {
            const juce::ScopedLock lock (effect.designLock);
            auto* design = effect.getDesign();
            const auto index = design->findParamId (id);
            return index >= 0 ? design->getParam (index) : std::numeric_limits<double>::quiet_NaN();
        }

        // Returns a copy made under the lock, so two snapshots can be compared later without
        // holding it and without the first following the design's changes.
        Dsp::Params designParams()
        {
            const juce::ScopedLock lock (effect.designLock);
            return effect.getDesign()->getParams();
        }

        /** The steady gain (dB) of a sine through the effect, after any glide has ended. */
        double measureGainDb (double frequency)
        {
            return steadySineGainDb (effect, frequency, sampleRate, blockSize, 24000, 9600);
        }

        DynFilterProcessor effect;
    };
}

// Pins the starting state. The frequency parameter and the design map the same 0 .. 1 position
// differently, so the two frequencies are expected to disagree slightly.
TEST_F (DynFilterTest, NewEffectIsAnOctaveBandPassAtTwoHundredHertz)
{
    EXPECT_EQ (effect.getName(), "Dynamic Filter");
    EXPECT_EQ (effect.getEffectType(), 14);

    const char* names[] { "Mix", "Fc", "Gain", "BW" };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (parameter ((DynFilterProcessor::ParameterIndex) i).getName (100), names[i]);

    {
        const juce::ScopedLock lock (effect.designLock);
        EXPECT_EQ (effect.getDesign()->getFamilyId(), Dsp::familyRbj);
        EXPECT_EQ (effect.getDesign()->getTypeId(), Dsp::typeBandPass);
    }

    EXPECT_NEAR (parameter (DynFilterProcessor::freqIndex).getUnitValue(), 200.0f, 0.01f);
    // The parameter runs from 10 to 22000 Hz with a skew of 0.2: (200 − 10) / (22000 − 10) raised
    // to 0.2 is about 0.3866.
    EXPECT_NEAR (parameter (DynFilterProcessor::freqIndex).getProportion(), std::pow (190.0 / 21990.0, 0.2), 1.0e-5);
    // The design maps positions logarithmically, as 10 · 2204^position. At 0.3866 that gives about
    // 196.2 Hz, not the 200 Hz the parameter shows.
    EXPECT_NEAR (designValue (Dsp::idFrequency), 196.2, 0.1) << "the design's own mapping of the position";
    EXPECT_DOUBLE_EQ (designValue (Dsp::idBandwidth), 1.0);
    EXPECT_DOUBLE_EQ (designValue (Dsp::idSampleRate), sampleRate);

    // On the width's −4 .. 4 range, 2 stands at position 0.75, and the design turns that into 2^(8
    // · 0.75 − 4) = 4.
    parameter (DynFilterProcessor::widthIndex).setUnitValue (2.0f);
    EXPECT_NEAR (designValue (Dsp::idBandwidth), std::pow (2.0, 8.0 * 0.75 - 4.0), 1.0e-5) << "parameter 3 moves the bandwidth";

    auto made = createInternalEffect (14);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "Dynamic Filter");
    EXPECT_EQ (made->getParameters().size(), 4);
}

TEST_F (DynFilterTest, BandPassFiltersTheSignal)
{
    // Inverts the design's mapping to place its centre on 2000 Hz: log (200) / log (2204) is about
    // 0.688. Setting the parameter to 2000 in its own units would land on a different frequency,
    // and the gains measured below depend on the exact centre.
    parameter (DynFilterProcessor::freqIndex).setNormalisedValue ((float) (std::log (2000.0 / 10.0) / std::log (2204.0)), true, 0.0);
    EXPECT_NEAR (designValue (Dsp::idFrequency), 2000.0, 0.5);

    EXPECT_NEAR (measureGainDb (2000.0), 0.0, 0.1);
    // A band one octave wide has its edges half an octave either side of the centre, a factor of
    // √2, and these are the −3 dB points.
    EXPECT_NEAR (measureGainDb (2000.0 * std::sqrt (2.0)), -3.0, 0.2);
    // A decade below the centre, an analogue band-pass of this width (Q about 1.41) is some 23 dB
    // down, so −15 dB is a loose bound that still fails for an unfiltered signal.
    EXPECT_LT (measureGainDb (200.0), -15.0);
}

TEST_F (DynFilterTest, RolesFollowTheDesign)
{
    // One design and what parameters 2 (level) and 3 (width) must become under it. A drives value
    // of −1 means that the parameter moves nothing in the design.
    struct RoleCase
    {
        int family, type;
        const char* levelName; float levelStart, levelEnd; const char* levelUnits; int levelDrives;
        const char* widthName; float widthStart, widthEnd; const char* widthUnits; int widthDrives;
    };

    const RoleCase cases[] {
        { 1, 6, "Gain",   -24.0f, 24.0f, "dB", Dsp::idGain,     "Slope", -2.0f, 2.0f,     "",   Dsp::idSlope },
        { 1, 1, "Gain",   -24.0f, 24.0f, "",   -1,              "Q",     -4.0f, 4.0f,     "",   Dsp::idQ },
        { 1, 8, "Gain",   -24.0f, 24.0f, "dB", Dsp::idGain,     "BW",    -4.0f, 4.0f,     "",   Dsp::idBandwidth },
        { 4, 1, "Stop",   3.0f,   60.0f, "dB", Dsp::idStopDb,   "none",  -4.0f, 4.0f,     "",   -1 },
        { 3, 4, "Ripple", 0.001f, 12.0f, "dB", Dsp::idRippleDb, "BW",    10.0f, 22040.0f, "Hz", Dsp::idBandwidthHz },
        { 5, 1, "Ripple", 0.001f, 12.0f, "dB", Dsp::idRippleDb, "none",  -4.0f, 4.0f,     "",   -1 },
        { 2, 8, "Gain",   -24.0f, 24.0f, "dB", Dsp::idGain,     "BW",    10.0f, 22040.0f, "Hz", Dsp::idBandwidthHz },
        { 2, 1, "Gain",   -24.0f, 24.0f, "",   -1,              "none",  -4.0f, 4.0f,     "",   -1 },
        { 8, 1, "Gain",   -24.0f, 24.0f, "dB", Dsp::idGain,     "none",  -4.0f, 4.0f,     "",   -1 },
    };

    for (const auto& c : cases)
    {
        // A new processor for each row, so names, ranges and values come from this one exchange
        // and not from the row before.
        DynFilterProcessor fresh;
        prepare (fresh);
        ASSERT_TRUE (fresh.exchangeDesign (c.family, c.type));
        SCOPED_TRACE (std::string (Dsp::DesignCatalogue::getFamilyName (c.family)) + " " + Dsp::DesignCatalogue::getTypeName (c.family, c.type));

        auto& level = fresh.getEffectParameter (DynFilterProcessor::levelIndex);
        auto& width = fresh.getEffectParameter (DynFilterProcessor::widthIndex);
        EXPECT_EQ (level.getName (100), c.levelName);
        EXPECT_EQ (level.getUnits(), c.levelUnits);
        EXPECT_EQ (width.getName (100), c.widthName);
        // Only the displayed name follows the design. The identifier has to stay put, as it is
        // what a parameter is recognised by.
        EXPECT_EQ (width.getParameterID(), "Res") << "the identifier stays";

        // The units of a width that drives nothing are left unchecked, so the empty units in the
        // "none" rows are not an expectation.
        if (c.widthDrives >= 0)
            EXPECT_EQ (width.getUnits(), c.widthUnits);

        const auto& levelRange = level.getValueObject()->getCurrentRange();
        EXPECT_FLOAT_EQ (levelRange.start, c.levelStart);
        EXPECT_FLOAT_EQ (levelRange.end, c.levelEnd);
        const auto& widthRange = width.getValueObject()->getCurrentRange();
        EXPECT_FLOAT_EQ (widthRange.start, c.widthStart);
        EXPECT_FLOAT_EQ (widthRange.end, c.widthEnd);

        ChangeCounter changes;
        fresh.addChangeListener (&changes);
        // Delivers whatever the exchange has queued before the count is cleared, so that only
        // messages caused by the moves below are counted.
        pumpMessages (20);
        changes.count = 0;

        Dsp::Params before;
        {
            const juce::ScopedLock lock (fresh.designLock);
            before = fresh.getDesign()->getParams();
        }

        // Moves both parameters in turn to position 0.8 and compares the driven design value with
        // the design's own conversion of that position. It must also differ from the snapshot,
        // which shows that the move arrived and the value was not simply there already.
        for (auto [parameter, drives] : { std::pair { &level, c.levelDrives }, { &width, c.widthDrives } })
        {
            parameter->setNormalisedValue (0.8f, true, 0.0);
            const juce::ScopedLock lock (fresh.designLock);
            auto* design = fresh.getDesign();

            if (drives >= 0)
            {
                const auto index = design->findParamId (drives);
                EXPECT_NEAR (design->getParam (index), design->getParamInfo (index).toNativeValue (parameter->getProportion()), 1.0e-4);
                EXPECT_NE (design->getParam (index), before[(size_t) index]);
            }
        }

        // Only { 2, 1 } has −1 for both parameters. There the whole parameter set must equal the
        // snapshot, where the other rows are checked for the driven values alone.
        if (c.levelDrives < 0 && c.widthDrives < 0)
        {
            const juce::ScopedLock lock (fresh.designLock);
            EXPECT_EQ (fresh.getDesign()->getParams(), before) << "moving 2 or 3 changes nothing";
            pumpMessages (20);
            EXPECT_EQ (changes.count, 0) << "and sends no change message";
        }

        // The broadcaster keeps a plain pointer to its listener, and the counter, declared after
        // the processor, is destroyed before it.
        fresh.removeChangeListener (&changes);
    }
}

// A level of 0 is valid in the −24 .. 24 dB gain range but lies below the 3 .. 60 dB stop range,
// so the exchange has to raise it to 3 in the parameter and in the design alike.
TEST_F (DynFilterTest, StopRangeHoldsAnOldZeroAtItsStart)
{
    parameter (DynFilterProcessor::levelIndex).setUnitValue (0.0f);
    ASSERT_TRUE (effect.exchangeDesign (Dsp::familyChebyshevII, Dsp::typeLowPass));
    EXPECT_FLOAT_EQ (parameter (DynFilterProcessor::levelIndex).getUnitValue(), 3.0f);
    EXPECT_NEAR (designValue (Dsp::idStopDb), 3.0, 1.0e-4) << "the held value reaches the design";
}

// The two-pole custom design has nothing for the frequency parameter to drive, while the level
// still reaches its gain.
TEST_F (DynFilterTest, CustomDesignIgnoresFrequency)
{
    ASSERT_TRUE (effect.exchangeDesign (Dsp::familyCustom, Dsp::typeTwoPole));
    const auto before = designParams();
    parameter (DynFilterProcessor::freqIndex).setUnitValue (5000.0f);
    EXPECT_EQ (designParams(), before);

    parameter (DynFilterProcessor::levelIndex).setUnitValue (12.0f);
    EXPECT_NEAR (designValue (Dsp::idGain), 12.0, 1.0e-4);
}

TEST_F (DynFilterTest, ExchangeKeepsSharedParametersAndStartsFromRest)
{
    // Starts from a low-pass, so the exchange further down brings in a bandwidth that the previous
    // design could not hand over, next to a frequency that it could.
    ASSERT_TRUE (effect.exchangeDesign (Dsp::familyRbj, Dsp::typeLowPass));
    parameter (DynFilterProcessor::freqIndex).setUnitValue (1000.0f);
    const auto frequency = designValue (Dsp::idFrequency);

    // Leave signal in the old design's history.
    juce::MidiBuffer midi;
    auto noise = sineBlock (300.0, sampleRate, blockSize);
    effect.processBlock (noise, midi);

    ASSERT_TRUE (effect.exchangeDesign (Dsp::familyRbj, Dsp::typeBandPass));
    // Compared exactly: the design value itself is carried over, with no rounding from a trip
    // through the parameter's different scale.
    EXPECT_DOUBLE_EQ (designValue (Dsp::idFrequency), frequency);
    EXPECT_DOUBLE_EQ (designValue (Dsp::idBandwidth), 1.0) << "the band starts at the default octave";

    // The same design built afresh, fully at those values: no glide, empty history.
    Dsp::FilterDesign<Dsp::RBJ::Design::BandPass2, 2, Dsp::DirectFormII> reference;
    reference.setParams (designParams());

    // An impulse exposes both faults at once. Leftover history would add to the response, and a
    // glide from other values would bend it away from the reference.
    juce::AudioBuffer<float> impulse (2, blockSize);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    auto expected = impulse;
    effect.processBlock (impulse, midi);
    reference.process (blockSize, expected.getArrayOfWritePointers());

    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (impulse.getSample (0, i), expected.getSample (0, i), 1.0e-6) << i;

    // The refused exchange must leave the old object in place. The bandwidth read next would be
    // NaN if a design without one had replaced it.
    EXPECT_FALSE (effect.exchangeDesign (Dsp::familyButterworth, Dsp::typeBandPass1));
    EXPECT_DOUBLE_EQ (designValue (Dsp::idBandwidth), 1.0) << "an unlisted pair changes nothing";
}

// Automation sweeping "Freq" from 20 Hz to 20 kHz and back in 5 ms over an order-50 band stop at
// its narrowest and most rippled: the output stays within twice the tone, the design's largest
// gain being 0 dB.
TEST_F (DynFilterTest, FastSweepsOfTheSteepestDesignStayWithinItsGain)
{
    ASSERT_TRUE (effect.exchangeDesign (Dsp::familyChebyshevI, Dsp::typeBandStop));

    {
        // Order and ripple are written straight into the design, under the lock that guards it.
        const juce::ScopedLock lock (effect.designLock);
        effect.getDesign()->setParamById (Dsp::idOrder, 50.0);
        effect.getDesign()->setParamById (Dsp::idRippleDb, 12.0);
    }

    parameter (DynFilterProcessor::mixIndex).setNormalisedValue (1.0f, true, 0.0);
    // The lowest width position gives a 10 Hz band. The assertions that follow make sure this and
    // the ripple set above really hold, since a milder design would make the sweep prove little.
    parameter (DynFilterProcessor::widthIndex).setNormalisedValue (0.0f, true, 0.0);
    ASSERT_DOUBLE_EQ (designValue (Dsp::idBandwidthHz), 10.0);
    ASSERT_DOUBLE_EQ (designValue (Dsp::idRippleDb), 12.0);
    auto& freq = parameter (DynFilterProcessor::freqIndex);
    AutomationSweep sweep;
    // The sweep works in positions, so each end is set in Hz and read back. With the parameter's
    // skew, 20 Hz lies near 0.215 and 20 kHz near 0.981. The parameter is left at the upper end
    // when the sweep starts.
    freq.setUnitValue (20.0f);
    sweep.low = freq.getProportion();
    freq.setUnitValue (20000.0f);
    sweep.high = freq.getProportion();
    EXPECT_LT (sweptSinePeak (effect, freq, 1000.0, sampleRate, sweep), 2.0);
}

// One NaN in one channel must silence the whole block in both channels, including the samples
// before it, and must not linger in the filter's history.
TEST_F (DynFilterTest, NonFiniteBlocksComeOutSilentAndTheNextIsFiltered)
{
    juce::MidiBuffer midi;

    // Past the glide toward the constructor's frequency.
    for (int i = 0; i < 3; ++i)
    {
        // Three blocks are 32 ms. Without them the effect could still be gliding when it is
        // compared with a reference that starts at its final values.
        auto settle = sineBlock (500.0, sampleRate, blockSize);
        effect.processBlock (settle, midi);
    }

    auto poisoned = sineBlock (500.0, sampleRate, blockSize);
    poisoned.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    effect.processBlock (poisoned, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (poisoned.getSample (c, i), 0.0f);

    // The next block runs from a cleared state, exactly as a fresh design.
    Dsp::FilterDesign<Dsp::RBJ::Design::BandPass2, 2, Dsp::DirectFormII> reference;
    // The reference has never processed anything, so agreement with it shows that the history was
    // cleared and that the parameters did not begin a new glide.
    reference.setParams (designParams());
    auto next = sineBlock (500.0, sampleRate, blockSize);
    auto expected = next;
    effect.processBlock (next, midi);
    reference.process (blockSize, expected.getArrayOfWritePointers());

    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (next.getSample (1, i), expected.getSample (1, i), 1.0e-6);

    // The loop above compares the right channel. This one looks at the left, where the NaN was,
    // and makes sure it sounds again.
    EXPECT_GT (next.getRMSLevel (0, 0, blockSize), 0.0f);
}

// The order of the three runs matters: the capture FIFO is never emptied here, so the two runs
// that must leave it at zero come before the one that fills it.
TEST_F (DynFilterTest, EnabledAndAnalyserSwitches)
{
    juce::MidiBuffer midi;
    const auto input = sineBlock (300.0, sampleRate, blockSize);

    effect.enabledParam.setUnitValue (0.0f);
    auto block = input;
    effect.processInternal (block, midi);
    EXPECT_EQ (effect.analyser.captureFifo.getNumReady(), 0);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (block.getSample (0, i), input.getSample (0, i)) << "disabled passes unchanged";

    effect.enabledParam.setUnitValue (1.0f);
    effect.runAnalyser = false;
    // Processing works in place, so each run needs a new copy of the input.
    block = input;
    effect.processInternal (block, midi);
    EXPECT_EQ (effect.analyser.captureFifo.getNumReady(), 0);
    EXPECT_NE (block.getSample (0, 100), input.getSample (0, 100)) << "filtered";

    effect.runAnalyser = true;
    block = input;
    effect.processInternal (block, midi);
    EXPECT_GT (effect.analyser.captureFifo.getNumReady(), 0) << "the analyser sees the filtered block";
}

// The buffer has a single channel although the design processes two. The level check at the end
// rules out a result that is finite only because it is silent.
TEST_F (DynFilterTest, MonoBlocksAreFilteredWithoutReadingPastThem)
{
    juce::MidiBuffer midi;
    auto mono = sineBlock (200.0, sampleRate, blockSize, 0, 1);
    effect.processInternal (mono, midi);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_TRUE (std::isfinite (mono.getSample (0, i)));

    EXPECT_GT (mono.getRMSLevel (0, 0, blockSize), 0.0f);
}

TEST_F (DynFilterTest, StoredStateBringsBackTheChosenDesign)
{
    ASSERT_TRUE (effect.exchangeDesign (Dsp::familyButterworth, Dsp::typeLowPass));
    parameter (DynFilterProcessor::freqIndex).setUnitValue (3000.0f);

    juce::ValueTree tree ("state");

    for (int i = 0; i < 4; ++i)
        parameter ((DynFilterProcessor::ParameterIndex) i).writeValueState (tree);

    effect.saveExtraState (tree);

    DynFilterProcessor restored;
    prepare (restored);

    // The values are read while the restored effect still has its initial band-pass, and the
    // exchange in restoreExtraState comes after. The frequency must survive that exchange and
    // reach the new design.
    for (int i = 0; i < 4; ++i)
        restored.getEffectParameter ((DynFilterProcessor::ParameterIndex) i).readValueState (tree);

    restored.restoreExtraState (tree);

    {
        const juce::ScopedLock lock (restored.designLock);
        EXPECT_EQ (restored.getDesign()->getFamilyId(), Dsp::familyButterworth);
        EXPECT_EQ (restored.getDesign()->getTypeId(), Dsp::typeLowPass);
        EXPECT_EQ (restored.getDesign()->getParams(), designParams());
    }

    EXPECT_EQ (restored.getEffectParameter (DynFilterProcessor::widthIndex).getName (100), "none");
    EXPECT_FLOAT_EQ (restored.getEffectParameter (DynFilterProcessor::freqIndex).getUnitValue(), 3000.0f);

    // States without the design, or naming no design, keep the design there is.
    for (auto bad : { juce::ValueTree ("state"),
                      juce::ValueTree ("state").setProperty ("designFamily", 2, nullptr).setProperty ("designType", 3, nullptr),
                      juce::ValueTree ("state").setProperty ("designFamily", "two", nullptr).setProperty ("designType", 1, nullptr) })
    {
        // Each of the three trees must leave the Butterworth design alone: one has no design
        // properties, one names a pair that is not listed, and one has text where the family
        // number belongs.
        restored.restoreExtraState (bad);
        const juce::ScopedLock lock (restored.designLock);
        EXPECT_EQ (restored.getDesign()->getFamilyId(), Dsp::familyButterworth);
    }
}

TEST_F (DynFilterTest, ProcessingMovesAndGlidesAllocateNothing)
{
    ASSERT_TRUE (effect.exchangeDesign (Dsp::familyElliptic, Dsp::typeBandPass));
    juce::MidiBuffer midi;
    auto block = sineBlock (1000.0, sampleRate, blockSize);
    // Run before counting starts, as is the exchange above, which has to create a design. Only the
    // steady work is measured.
    effect.processBlock (block, midi);

    parameter (DynFilterProcessor::freqIndex).getValueObject()->setValue (4000.0f);

    AllocationCounter counter;

    // Calls the effect's parameter callback directly, so the count covers what the effect does
    // with a change, apart from the setValue call made before the counter existed.
    for (auto index : { DynFilterProcessor::freqIndex, DynFilterProcessor::levelIndex, DynFilterProcessor::widthIndex })
        effect.parameterValueChanged (index, 0.0f);

    // Four blocks are 2048 samples, about 43 ms, in which the design moves toward the new
    // frequency.
    for (int i = 0; i < 4; ++i)
        effect.processBlock (block, midi);

    EXPECT_EQ (counter.getCount(), 0u);
}

TEST_F (DynFilterTest, BadRatesAndValuesStayFinite)
{
    DynFilterProcessor unprepared;
    unprepared.setPlayHead (&unprepared.shared->playHead);
    // With a sample rate of 0 no frequency can be related to the rate. This run only has to
    // return; its output is checked indirectly, as the same block then goes through the prepared
    // effect.
    unprepared.prepareToPlay (0.0, blockSize);
    juce::MidiBuffer midi;
    auto block = sineBlock (1000.0, sampleRate, blockSize);
    unprepared.processInternal (block, midi);

    // Infinity must not stick in the parameter or the design. The next value, 22000 Hz, is the top
    // of the range and close to the 24 kHz Nyquist limit.
    parameter (DynFilterProcessor::freqIndex).setUnitValue (std::numeric_limits<float>::infinity());
    parameter (DynFilterProcessor::freqIndex).setUnitValue (22000.0f);
    effect.processBlock (block, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (c, i)));
}

// A stop level of 40 dB lies outside the −24 .. 24 range that a new effect starts with. If the
// level were applied under that range and not corrected after the exchange, it would come back as
// 24.
TEST_F (DynFilterTest, HostStateRoundTripKeepsDesignAndItsLevel)
{
    ASSERT_TRUE (effect.exchangeDesign (Dsp::familyChebyshevII, Dsp::typeLowPass));
    parameter (DynFilterProcessor::levelIndex).setUnitValue (40.0f);
    parameter (DynFilterProcessor::freqIndex).setUnitValue (800.0f);

    juce::MemoryBlock state;
    effect.getStateInformation (state);

    DynFilterProcessor loaded;
    prepare (loaded);
    loaded.setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages (20);
    // Loading may go on after setStateInformation returns, so messages are pumped until the effect
    // reports that it has finished; reading earlier could show the initial design.
    ASSERT_TRUE (pumpMessagesUntil ([&loaded] { return ! loaded.isBusyLoading(); }));

    const juce::ScopedLock lock (loaded.designLock);
    auto* design = loaded.getDesign();
    EXPECT_EQ (design->getFamilyId(), Dsp::familyChebyshevII);
    EXPECT_EQ (design->getTypeId(), Dsp::typeLowPass);
    EXPECT_FLOAT_EQ (loaded.getEffectParameter (DynFilterProcessor::levelIndex).getUnitValue(), 40.0f)
        << "a level outside the first design's range survives the reload";
    EXPECT_NEAR (design->getParam (design->findParamId (Dsp::idStopDb)), 40.0, 1.0e-3);
    EXPECT_EQ (design->getParams(), designParams());
}

// Restoring must compare the stored family and type with the current design before building
// anything. An exchange for an equal pair would replace the owner's object with the catalogue's
// and lose its settings.
TEST_F (DynFilterTest, AStoredDesignEqualToTheOneInUseKeepsIt)
{
    // An owner's design of its own order and glide, which the catalogue would not make.
    effect.setFilter (std::make_unique<Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::LowPass<2>, 2, Dsp::DirectFormII>> (50));
    // The pointer outlives the lock, which suffices here because it is used mainly to tell one
    // object from another.
    const auto design = [this]
    {
        const juce::ScopedLock lock (effect.designLock);
        return effect.getDesign();
    };

    const auto* ownDesign = design();
    juce::ValueTree tree ("DynamicFilter");
    effect.saveExtraState (tree);
    effect.restoreExtraState (tree);
    EXPECT_EQ (design(), ownDesign);

    // With just the type changed, the stored pair no longer matches the design in use, so this
    // time a new object has to take its place.
    tree.setProperty ("designType", Dsp::typeHighPass, nullptr);
    effect.restoreExtraState (tree);
    EXPECT_NE (design(), ownDesign);
    EXPECT_EQ (design()->getTypeId(), Dsp::typeHighPass);
}
