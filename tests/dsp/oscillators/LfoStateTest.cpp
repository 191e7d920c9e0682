/*
 * Checks how the oscillator's settings travel through a ValueTree: writeState fixes the keys,
 * their order and types, and readState has to cope with complete, empty and damaged trees. Most
 * tests start from an oscillator moved away from its defaults, so that a restored value, a default
 * and a kept setting can be told apart. Reading a phase offset only sets a target, which later
 * rendering glides towards.
 */
#include "dsp/oscillators/LFO_Generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    const juce::Identifier stateType { "WaveGenProcessor" };

    /** An oscillator whose every stored setting differs from its defaults. */
    void setAwayFromDefaults (LFO_Generator& lfo)
    {
        lfo.setShape ((int) LfoShape::Triangle);
        // Apart from the tone, the numbers used here are exact in binary, so a kept or restored
        // setting can be compared without a tolerance.
        lfo.masterPitchOffset = 2.0f;
        lfo.setTone (7.0f);
        lfo.volume = 0.25f;
        lfo.pan = 0.75f;
        lfo.skew = -0.5f;
        lfo.blepOvertoneDepth = 32.0f;
        lfo.setPhaseOffsetTarget (1.25f);
        lfo.stereo = true;
        lfo.hardSync = false;
    }
}

TEST (LfoState, WritesItsSettingsUnderTheirKeysInOrder)
{
    LFO_Generator lfo;
    setAwayFromDefaults (lfo);

    juce::ValueTree tree (stateType);
    lfo.writeState (tree);

    const char* keys[] = { "waveType", "masterPitchOffset", "volume", "pan", "skew", "blepOvertoneDepth",
                           "phaseAngleTarget", "stereo", "hardSync", "toneOffset" };

    // Stops here on a wrong count, before the loop asks for properties by index.
    ASSERT_EQ (tree.getNumProperties(), 10);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (tree.getPropertyName (i).toString(), juce::String (keys[i]));

    // The shape is stored as its number, so the order of LfoShape is part of the preset format:
    // renumbering it would change what saved presets play.
    EXPECT_EQ ((int) tree["waveType"], 3);
    EXPECT_DOUBLE_EQ ((double) tree["masterPitchOffset"], 2.0);
    EXPECT_NEAR ((double) tree["toneOffset"], 7.0, 1.0e-5);
    EXPECT_FALSE ((bool) tree["hardSync"]);
    EXPECT_TRUE (tree["volume"].isDouble());
}

TEST (LfoState, RoundTripRestoresEverySettingButHardSyncComesBackOn)
{
    LFO_Generator original;
    setAwayFromDefaults (original);

    juce::ValueTree tree (stateType);
    original.writeState (tree);

    // Through text, as a preset file stores it.
    const auto reloaded = juce::ValueTree::fromXml (tree.toXmlString());

    LFO_Generator restored;
    restored.readState (reloaded);

    EXPECT_EQ (restored.waveType.get(), LfoShape::Triangle);
    EXPECT_FLOAT_EQ (restored.masterPitchOffset, 2.0f);
    EXPECT_NEAR (restored.getTone(), 7.0f, 1.0e-4f);
    // The ratio combines both settings: 2 for the master times 2^(7/12), about 1.498, gives about
    // 2.997.
    EXPECT_NEAR (restored.toneRatio, 2.0f * std::exp2 (7.0f / 12.0f), 1.0e-5f);
    EXPECT_FLOAT_EQ (restored.volume, 0.25f);
    EXPECT_FLOAT_EQ (restored.pan, 0.75f);
    EXPECT_FLOAT_EQ (restored.skew, -0.5f);
    EXPECT_FLOAT_EQ (restored.blepOvertoneDepth, 32.0f);
    EXPECT_FLOAT_EQ (restored.getPhaseOffsetTarget(), 1.25f);
    EXPECT_TRUE (restored.stereo);
    // The tree says false here, yet the oscillator comes back with hard sync on.
    EXPECT_TRUE (restored.hardSync);
}

TEST (LfoState, RestoredPhaseOffsetGlidesToItsTarget)
{
    LFO_Generator lfo;
    lfo.prepare (48000.0f, 512);
    // A tone at rest renders nothing, so the oscillator needs some increment for its blocks to
    // run.
    lfo.toneIncrement = 0.001f;

    juce::ValueTree tree (stateType);
    tree.setProperty ("phaseAngleTarget", juce::MathConstants<double>::halfPi, nullptr);
    lfo.readState (tree);

    juce::AudioBuffer<float> out (2, 1200);
    lfo.renderBlock (out, 1200);
    // The glide takes 50 ms, 2400 samples at 48 kHz. After 1200 the offset is halfway, at π/4, and
    // the second block ends exactly on the target.
    EXPECT_NEAR (lfo.getCurrentPhaseOffset(), juce::MathConstants<float>::halfPi * 0.5f, 1.0e-3f);

    lfo.renderBlock (out, 1200);
    EXPECT_FLOAT_EQ (lfo.getCurrentPhaseOffset(), juce::MathConstants<float>::halfPi);
}

TEST (LfoState, EmptyStateGivesDefaultsAndKeepsLevelPanAndSkew)
{
    LFO_Generator lfo;
    setAwayFromDefaults (lfo);

    lfo.readState (juce::ValueTree (stateType));

    // Missing keys fall into two groups. These settings go back to their defaults, whatever the
    // oscillator had before.
    EXPECT_EQ (lfo.waveType.get(), LfoShape::Sine);
    EXPECT_EQ (lfo.masterPitchOffset, 1.0f);
    EXPECT_EQ (lfo.blepOvertoneDepth, 64.0f);
    EXPECT_NEAR (lfo.getTone(), 0.0f, 1.0e-6f);
    EXPECT_FALSE (lfo.stereo);
    EXPECT_TRUE (lfo.hardSync);

    // These keep their current values when the key is absent, the phase offset target among them.
    EXPECT_EQ (lfo.volume, 0.25f);
    EXPECT_EQ (lfo.pan, 0.75f);
    EXPECT_EQ (lfo.skew, -0.5f);
    EXPECT_EQ (lfo.getPhaseOffsetTarget(), 1.25f);
}

TEST (LfoState, BadValuesAreClampedOrKeepTheCurrentSetting)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case { const char* key; juce::var stored; const char* field; float expected; };

    // The oscillator starts from setAwayFromDefaults: ratio 2, tone 7, volume 0.25, pan 0.75,
    // skew -0.5, depth 32, phase target 1.25.
    const Case cases[] = {
        { "waveType",          9,      "shape",  0.0f },
        { "waveType",          -1,     "shape",  0.0f },
        { "waveType",          1.0e20, "shape",  0.0f },
        { "waveType",          "abc",  "shape",  0.0f },
        { "masterPitchOffset", 0.0,    "ratio",  2.0f },
        { "masterPitchOffset", -3.0,   "ratio",  2.0f },
        { "masterPitchOffset", nan,    "ratio",  2.0f },
        { "masterPitchOffset", inf,    "ratio",  2.0f },
        { "volume",            nan,    "volume", 0.25f },
        { "pan",               inf,    "pan",    0.75f },
        { "pan",               3.0,    "pan",    1.0f },
        { "pan",               -1.0,   "pan",    0.0f },
        { "skew",              -inf,   "skew",   -0.5f },
        { "skew",              5.0,    "skew",   1.0f },
        { "volume",            1.0e300, "volume", 0.25f },
        { "blepOvertoneDepth", 1000.0, "depth",  128.0f },
        { "blepOvertoneDepth", 1.0,    "depth",  4.0f },
        { "blepOvertoneDepth", nan,    "depth",  32.0f },
        { "phaseAngleTarget",  nan,    "target", 1.25f },
        { "toneOffset",        nan,    "tone",   7.0f },
    };

    for (const auto& c : cases)
    {
        // A fresh oscillator for each row keeps one bad value from colouring the next.
        LFO_Generator lfo;
        setAwayFromDefaults (lfo);

        juce::ValueTree tree (stateType);
        // Without this key the ratio would fall back to its default of 1. In the rows about the
        // ratio itself, the next line replaces it with the bad value.
        tree.setProperty ("masterPitchOffset", 2.0, nullptr); // every case but its own keeps ratio 2
        tree.setProperty (c.key, c.stored, nullptr);
        lfo.readState (tree);

        const juce::String field (c.field);
        // Shape numbers and flags of different types are brought to one float for the comparison.
        // A field name not listed here is read as the tone.
        const float actual = field == "shape"  ? (float) (int) lfo.waveType.get()
                           : field == "ratio"  ? lfo.masterPitchOffset.get()
                           : field == "volume" ? lfo.volume.get()
                           : field == "pan"    ? lfo.pan.get()
                           : field == "skew"   ? lfo.skew.get()
                           : field == "depth"  ? lfo.blepOvertoneDepth.get()
                           : field == "target" ? lfo.getPhaseOffsetTarget()
                                               : lfo.getTone();

        EXPECT_NEAR (actual, c.expected, 1.0e-4f) << c.key << " = " << c.stored.toString();
        // The tone ratio is derived from the pitch ratio and the tone, so a NaN or infinity let in
        // through either would surface here.
        EXPECT_TRUE (std::isfinite (lfo.toneRatio.get())) << c.key;
    }
}
