/*
 * Checks the arithmetic between a proportion of 0 to 1 and the unit value, together with the
 * names, shared value objects and modulation around it. A written proportion passes through
 * inversion, the current range with its skew, and the quantising rules before it becomes the unit
 * value. While modulation holds the parameter, writes go to a held proportion instead, and the
 * unit value is worked out from that plus the offset. The order of the set-up calls matters, as
 * ranges, modes and units depend on what was set before.
 */
#include "ParameterTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // A set-up step applied to a fresh parameter, the proportion then written, and the unit value
    // that must come out.
    struct MappingCase
    {
        const char* what;
        std::function<void (MidiParam&)> setUp;
        float proportion;
        float expectedValue;
    };

    TEST (MidiParamMapping, ProportionsMapThroughRangesInversionAndRules)
    {
        // Inverted, 0.25 becomes 0.75 of 100. After a second, narrower setRange, proportions span
        // the narrower range, so 0 gives 100 and 1 gives 1000. Whole numbers are cut toward zero,
        // so -3.7 gives -3 and not -4. A proportion of 7 is limited to the top of the range. On
        // the beat grid 0.3 moves to 0.25, and in the scale 61.5 moves to 62.
        const MappingCase cases[] {
            { "inverted", [] (MidiParam& p) { p.setRange (0.0f, 100.0f); p.setInverted (true); }, 0.25f, 75.0f },
            { "current range low", [] (MidiParam& p) { p.setRange (20.0f, 20000.0f); p.setRange (100.0f, 1000.0f); }, 0.0f, 100.0f },
            { "current range high", [] (MidiParam& p) { p.setRange (20.0f, 20000.0f); p.setRange (100.0f, 1000.0f); }, 1.0f, 1000.0f },
            { "whole numbers", [] (MidiParam& p) { p.setRange (-24.0f, 24.0f); p.setBeatQuantisation (6); }, (24.0f - 3.7f) / 48.0f, -3.0f },
            { "clamped above", [] (MidiParam& p) { p.setRange (0.0f, 10.0f); }, 7.0f, 10.0f },
            { "straight beat grid", [] (MidiParam& p) {
                  p.setModeRange (ValueModeKind::Beat, { 0.0f, 4.0f }, false);
                  p.setBeatQuantisation (3); }, 0.3f / 4.0f, 0.25f },
            { "major scale", [] (MidiParam& p) {
                  p.setModeRange (ValueModeKind::Pitch, { 48.0f, 72.0f }, false);
                  p.setPitchQuantisation (2741); }, (61.5f - 48.0f) / 24.0f, 50.0f + 12.0f },
        };

        for (const auto& c : cases)
        {
            MidiParam parameter ("P", { 0.0f, 1.0f });
            c.setUp (parameter);
            parameter.setNormalisedValue (c.proportion, false, 0.0);
            EXPECT_NEAR (parameter.getUnitValue(), c.expectedValue, 1.0e-3f) << c.what;
        }
    }

    // Runs over a positive range and its mirror image, because cutting toward zero goes up for
    // negative numbers and down for positive ones.
    TEST (MidiParamMapping, WholeNumbersSetOnASkewedRangeKeepTheirValue)
    {
        // The proportion's round trip lands a whole number a float step below itself; cutting
        // that toward zero gave 3 for a 4.
        for (const auto negative : { false, true })
        {
            MidiParam parameter ("P", { 0.0f, 1.0f });
            parameter.getValueObject()->setWholeNumbers (true);
            // The full range is set first, so that the setRange after it lies within it and covers
            // it completely.
            negative ? parameter.setFullRange (-200.0f, -1.0f) : parameter.setFullRange (1.0f, 200.0f);
            negative ? parameter.setRange (-200.0f, -1.0f) : parameter.setRange (1.0f, 200.0f);
            // The skew sends each value through a power function on its way to a proportion and
            // back, which is where the small float error comes from.
            parameter.setSkewForCentre (negative ? -10.0f : 10.0f);

            for (int value = 1; value <= 200; ++value)
            {
                const auto unit = (float) (negative ? -value : value);
                parameter.setUnitValue (unit);
                // Compared exactly, since a tolerance could hide a value that is a float step off.
                ASSERT_EQ (parameter.getUnitValue(), unit) << (negative ? "negative " : "") << value;
            }
        }
    }

    // A range inside the full one narrows just the current range, while one that reaches outside
    // replaces the full range too.
    TEST (MidiParamMapping, SetRangeSetsNarrowsOrReplaces)
    {
        MidiParam parameter ("Gain", { 0.0f, 1.0f });
        auto& object = *parameter.getValueObject();

        // -80 to 6 does not fit in the initial 0 to 1, so both the full and the current range are
        // replaced.
        parameter.setRange (-80.0f, 6.0f);
        EXPECT_EQ (object.getFullRange().start, -80.0f);
        EXPECT_EQ (object.getFullRange().end, 6.0f);
        EXPECT_EQ (object.getCurrentRange().start, -80.0f);

        parameter.setRange (-40.0f, 0.0f);
        EXPECT_EQ (object.getFullRange().start, -80.0f);
        EXPECT_EQ (object.getCurrentRange().start, -40.0f);
        EXPECT_EQ (object.getCurrentRange().end, 0.0f);
        EXPECT_EQ (parameter.getUnitValue(), 0.0f);   // clamped into the new range

        // -100 lies below the full range's start of -80, so the full range is replaced as a whole:
        // its end drops from 6 to 0 as well.
        parameter.setRange (-100.0f, 0.0f);
        EXPECT_EQ (object.getFullRange().start, -100.0f);
        EXPECT_EQ (object.getFullRange().end, 0.0f);

        // Comparisons with NaN are false, so such a range could slip past ordinary bounds checks;
        // the call must leave the ranges as they were.
        parameter.setRange (std::nanf (""), 1.0f);
        EXPECT_EQ (object.getCurrentRange().start, -100.0f);
    }

    // Outside a beat mode the request for "meas" is ignored and the earlier unit stays, so the
    // mode has to be set before the unit.
    TEST (MidiParamMapping, MeasuresNeedABeatMode)
    {
        MidiParam parameter ("Time", { 0.0f, 1.0f });
        parameter.setUnits ("ms");

        parameter.setUnits ("meas");
        EXPECT_EQ (parameter.getUnits(), "ms");

        parameter.setModeRange (ValueModeKind::Beat, { 0.25f, 4.0f });
        parameter.setUnits ("meas");
        EXPECT_EQ (parameter.getUnits(), "meas");
    }

    TEST (MidiParamMapping, SkewForCentrePutsTheCentreAtOneHalf)
    {
        MidiParam parameter ("Freq", { 0.0f, 1.0f });
        parameter.setRange (20.0f, 20000.0f);
        parameter.setSkewForCentre (1000.0f);

        // The skew is log(0.5) / log((1000 - 20) / (20000 - 20)), about -0.693 / -3.015 = 0.2299.
        EXPECT_NEAR (parameter.getNormalisableRange().skew, 0.2299f, 1.0e-4f);
        EXPECT_NEAR (parameter.getNormalisableRange().convertTo0to1 (1000.0f), 0.5f, 1.0e-5f);

        // A centre above the end would make the second logarithm positive and the skew negative,
        // which no longer maps the range onto 0 to 1.
        parameter.setSkewForCentre (50000.0f);   // outside the range: ignored
        EXPECT_NEAR (parameter.getNormalisableRange().skew, 0.2299f, 1.0e-4f);
    }

    // Letters and digits of the first real name form the identifier, and later names change just
    // the displayed text. MIDI maps are stored under the identifier, so if it followed a rename, a
    // saved map would no longer be found.
    TEST (MidiParamNames, IdentifierComesFromTheFirstNameOnly)
    {
        MidiParam parameter ("Loop Length (1/4)", { 0.0f, 1.0f });
        EXPECT_EQ (parameter.getIdentifier().toString(), "LoopLength14");
        EXPECT_EQ (parameter.getName (100), "Loop Length (1/4)");
        EXPECT_EQ (parameter.getVersionHint(), 809);

        MidiParam unnamed ("", { 0.0f, 1.0f });
        EXPECT_EQ (unnamed.getIdentifier().toString(), "none");
        EXPECT_EQ (unnamed.getParameterID(), "invalid");

        // The placeholder "none" doesn't count as a first name, so this one still sets the
        // identifier.
        unnamed.setName ("LFO Warp");
        EXPECT_EQ (unnamed.getIdentifier().toString(), "LFOWarp");

        unnamed.setName ("Skew");
        EXPECT_EQ (unnamed.getIdentifier().toString(), "LFOWarp");
        EXPECT_EQ (unnamed.getName (100), "Skew");
        EXPECT_EQ (unnamed.getName (2), "Sk");
    }

    // A handle takes its identifier from the name it is given, but its displayed name is the
    // source's, cut to ten characters: "LFO Frequency" becomes "LFO Freque". A plain copy keeps
    // the source's identifier.
    TEST (MidiParamNames, HandlesShareTheValueAndCutTheName)
    {
        MidiParam source ("LFO Frequency", { 0.0f, 1.0f });
        // Set before the handle is made, because the handle takes the flag over from its source on
        // construction.
        source.setStoreValueWithSettings (true);

        MidiParam handle ("LFO Freq", source);
        EXPECT_EQ (handle.getIdentifier().toString(), "LFOFreq");
        EXPECT_EQ (handle.getName (100), "LFO Freque");
        EXPECT_EQ (handle.getValueObject(), source.getValueObject());
        EXPECT_TRUE (handle.storesValueWithSettings());

        MidiParam copy (source);
        EXPECT_EQ (copy.getIdentifier().toString(), "LFOFrequency");

        CountingListener listener;
        source.getValueObject()->addListener (&listener);
        // Written through the handle but heard on the source's object, and just once, since both
        // use the same one.
        handle.setNormalisedValue (0.75f, true, 0.0);
        EXPECT_EQ (source.getUnitValue(), 0.75f);
        EXPECT_EQ (listener.calls, 1);
        // The listener is destroyed before the source at the end of the test, so it has to be
        // removed first.
        source.getValueObject()->removeListener (&listener);

        // With no source to copy from, the handle gets a value object of its own and the
        // placeholder name, so later writes no longer reach the source.
        handle.copySettingsFrom (nullptr, true);
        EXPECT_NE (handle.getValueObject(), source.getValueObject());
        EXPECT_EQ (handle.getName (100), "none");
    }

    TEST (MidiParamModulation, OffsetsAboveTheHeldProportionAndReturns)
    {
        MidiParam parameter ("Cutoff", { 0.0f, 1.0f });
        parameter.setRange (0.0f, 100.0f);
        parameter.setUnitValue (40.0f);

        // The offset is the modulation times the depth, 0.2 * 0.5 = 0.1, added to the held 0.4.
        // The unit value moves to 50 while getValue still reports 0.4.
        parameter.setModulation (0.2);   // depth 0.5: +0.1
        EXPECT_NEAR (parameter.getUnitValue(), 50.0f, 1.0e-3f);
        EXPECT_NEAR (parameter.getValue(), 0.4f, 1.0e-6f);

        // While held, writes move the held proportion, not the value.
        parameter.setNormalisedValue (0.6f, false, 0.0);
        EXPECT_NEAR (parameter.getHeldProportion(), 0.6f, 1.0e-6f);
        EXPECT_NEAR (parameter.getUnitValue(), 50.0f, 1.0e-3f);

        // Ending without a fade releases at once, and the value goes to the proportion written
        // during the hold, 0.6, not to the 0.4 from before it.
        parameter.endModulation (false);
        EXPECT_FALSE (parameter.isHeld());
        EXPECT_NEAR (parameter.getUnitValue(), 60.0f, 1.0e-3f);

        // At a depth of 0.5 this would add 0.0025 units, more than the tolerance of 0.001, so the
        // check shows that so small a modulation is not applied.
        parameter.setModulation (0.00005);
        EXPECT_NEAR (parameter.getUnitValue(), 60.0f, 1.0e-3f);
        parameter.clearModulation();
        EXPECT_EQ (parameter.getModulationDepth(), 0.0f);
    }

    // A rate of 1000 makes one sample last one millisecond, so ramp lengths in samples are easy to
    // follow; the position is left empty.
    struct FixedTransport  : public TransportSource
    {
        double getCurrentSampleRate() const noexcept override                   { return 1000.0; }
        juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept override { return {}; }
    };

    TEST (MidiParamModulation, SmoothEndFadesOverTheRampThenReleases)
    {
        // Declared before the parameter, which is given its address, so it is destroyed after it.
        FixedTransport transport;
        MidiParam parameter ("Cutoff", { 0.0f, 1.0f });
        parameter.setTransportSource (&transport);
        parameter.setInverted (true);
        parameter.setUnitValue (0.2f);

        // The first modulation applies at once, without a ramp: 0.2 + 0.4 * 0.5 = 0.4.
        parameter.setModulation (0.4);
        EXPECT_NEAR (parameter.getUnitValue(), 0.4f, 1.0e-5f);   // inversion does not flip the base

        parameter.setModulation (0.8);                             // ramps over 50 samples
        // The target is now 0.2 + 0.8 * 0.5 = 0.6, and 25 of 50 samples is half the way from 0.4,
        // which gives 0.5.
        parameter.updateModulation (25);
        EXPECT_NEAR (parameter.getUnitValue(), 0.5f, 1.0e-4f);

        // A smooth end starts another ramp back to the base of 0.2. The parameter stays held until
        // updateModulation has covered all 50 samples, so a caller that stopped updating would
        // leave it held.
        parameter.endModulation (true);
        EXPECT_TRUE (parameter.isHeld());
        parameter.updateModulation (50);
        EXPECT_FALSE (parameter.isHeld());
        EXPECT_NEAR (parameter.getUnitValue(), 0.2f, 1.0e-5f);
    }
}
