/*
 * Checks that an automator's settings survive writeState and readState, and that bad input ends in
 * usable settings. Each test brings an automator into a known state, reads a tree, and compares
 * through expectSettings, which looks at both the settings and the wave generator they drive. The
 * last test goes through the parameter's own value state instead of calling the automator
 * directly.
 */
#include "AutomatorTestSupport.h"

namespace
{
    using AutomatorStateTest = AutomatorFixture;

    // Filled by position in the tests, so the field order is part of every initialiser. The base
    // is a 0..1 proportion, phase is in degrees, skew and range in per cent, and rate in measures.
    struct StoredSettings
    {
        float base;
        bool enabled;
        float phase, skew, range, rate;
    };

    StoredSettings settingsOf (ParameterAutomator& automator)
    {
        return { automator.getBaseValue(), automator.isEnabled(), automator.getPhase().getValue(),
                 automator.getSkew().getValue(), automator.getRange().getValue(), automator.getRate().getValue() };
    }

    // The generator keeps its own units, so it is checked as well: a skew of 50 must arrive as 0.5
    // and a phase of 90 as π/2. A read that restored only the settings would fail here.
    void expectSettings (ParameterAutomator& automator, const StoredSettings& expected)
    {
        const auto actual = settingsOf (automator);
        EXPECT_FLOAT_EQ (actual.base, expected.base);
        EXPECT_EQ (actual.enabled, expected.enabled);
        EXPECT_FLOAT_EQ (actual.phase, expected.phase);
        EXPECT_FLOAT_EQ (actual.skew, expected.skew);
        EXPECT_FLOAT_EQ (actual.range, expected.range);
        EXPECT_FLOAT_EQ (actual.rate, expected.rate);
        EXPECT_FLOAT_EQ (automator.getGenerator().skew.get(), expected.skew / 100.0f);
        EXPECT_NEAR (automator.getGenerator().getPhaseOffsetTarget(), expected.phase * LfoPhase::pi / 180.0f, 1.0e-6f);
    }

    const StoredSettings defaults { 0.5f, false, 0.0f, 0.0f, 50.0f, 1.0f };

    //==============================================================================
    TEST_F (AutomatorStateTest, EverySettingSurvivesARoundTrip)
    {
        auto& source = automator();
        // Each value differs from its default, so a key lost on the way would show up in the
        // comparison.
        source.setBaseValue (0.3f);
        source.setEnabled (true);
        source.getPhase().setValue (90.0f);
        source.getSkew().setValue (50.0f);
        source.getRange().setValue (75.0f);
        source.getRate().setValue (0.25f);

        juce::ValueTree tree ("Automator");
        source.writeState (tree);

        // The stored skew is the automator's per cent, not the wave's amount.
        EXPECT_DOUBLE_EQ ((double) tree["skew"], 50.0);
        EXPECT_DOUBLE_EQ ((double) tree["range"], 75.0);
        EXPECT_DOUBLE_EQ ((double) tree["rate"], 0.25);

        auto reader = makeParameter ("Cutoff", 0.0f, 1.0f);
        // The wave's increment needs a tempo and a sample rate, which come from this source.
        reader->setTransportSource (&transport);
        reader->getOrCreateAutomator().readState (tree);

        expectSettings (*reader->getAutomator(), { 0.3f, true, 90.0f, 50.0f, 75.0f, 0.25f });
        // A quarter measure at 120 bpm in 4/4 lasts 0.5 s, which is 2 cycles per second, turned
        // here into radians per sample at 48000 Hz.
        EXPECT_FLOAT_EQ (reader->getAutomator()->getGenerator().toneIncrement.get(), 2.0f / 48000.0f * LfoPhase::twoPi);
    }

    TEST_F (AutomatorStateTest, AnEmptyTreeGivesTheDefaults)
    {
        // Moved away from the defaults first, so a read that skipped absent keys would leave these
        // values behind and fail.
        automator().setEnabled (true);
        automator().getRange().setValue (10.0f);
        automator().readState (juce::ValueTree ("Automator"));

        expectSettings (automator(), defaults);
    }

    TEST_F (AutomatorStateTest, UnreadableKeysTakeTheirDefaults)
    {
        juce::ValueTree tree ("Automator");
        tree.setProperty ("baseValue", "half", nullptr);
        tree.setProperty ("enabled", "perhaps", nullptr);
        tree.setProperty ("phase", "nan", nullptr);
        tree.setProperty ("skew", juce::var (std::numeric_limits<double>::infinity()), nullptr);
        tree.setProperty ("range", juce::var (juce::Array<juce::var> { 1, 2 }), nullptr);
        tree.setProperty ("rate", "", nullptr);
        tree.setProperty ("waveType", 99, nullptr);
        tree.setProperty ("phaseAngleTarget", 2.0, nullptr);

        automator().readState (tree);
        expectSettings (automator(), defaults);
        EXPECT_EQ (automator().getGenerator().waveType.get(), LfoShape::Sine);
        // The stored phaseAngleTarget of 2.0 has no effect: the offset follows the phase setting,
        // which fell back to 0.
        EXPECT_FLOAT_EQ (automator().getGenerator().getPhaseOffsetTarget(), 0.0f);
    }

    TEST_F (AutomatorStateTest, OutOfRangeNumbersAreClampedIntoTheSettings)
    {
        juce::ValueTree tree ("Automator");
        tree.setProperty ("baseValue", 7.0, nullptr);
        tree.setProperty ("phase", -720.0, nullptr);
        tree.setProperty ("skew", 1.0e300, nullptr);
        tree.setProperty ("range", -5.0, nullptr);
        tree.setProperty ("rate", 100.0, nullptr);

        // Finite numbers go to the nearest limit. -720 becomes -180 and is not wrapped round to 0,
        // and 1.0e300, too large for a float, still gives 100, whereas the infinity in the test
        // before gave the default 0.
        automator().readState (tree);
        expectSettings (automator(), { 1.0f, false, -180.0f, 100.0f, 0.0f, 4.0f });
    }

    TEST_F (AutomatorStateTest, TheParameterStoresAndRestoresItsAutomation)
    {
        automator().setEnabled (true);
        automator().setBaseValue (0.4f);
        automator().getRange().setValue (20.0f);
        automator().getRate().setValue (0.5f);

        juce::ValueTree state ("State");
        parameter->writeValueState (state);

        auto reader = makeParameter ("Cutoff", 0.0f, 1.0f);
        reader->setTransportSource (&transport);
        // The reader has no automator of its own yet; the stored state has to create one and
        // switch it on before the settings can be compared.
        reader->readValueState (state);

        ASSERT_TRUE (reader->isAutomationPlaying());
        expectSettings (*reader->getAutomator(), { 0.4f, true, 0.0f, 0.0f, 20.0f, 0.5f });
    }
}
