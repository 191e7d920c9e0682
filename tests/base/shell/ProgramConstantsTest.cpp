/*
 * Pins the values that the shared constants must give: where each program folder lies, the
 * extension lists, the bare user data tree and the conversions behind the button and spectrum
 * ranges. The folder tests put their roots in place first and only then read the folder globals,
 * an order they depend on. The conversion tests send table rows through small adapters with one
 * common signature, then try round trips and extreme inputs, and end with the range objects
 * themselves.
 */
#include "base/shell/ProgramConstants.h"
#include "platform/AppDataRoots.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // The native separator becomes a slash, so one expected string per folder serves on Windows as
    // well.
    juce::String relativeTo (const juce::File& f, const juce::File& root)
    {
        return f.getRelativePathFrom (root).replaceCharacter ('\\', '/');
    }
}

TEST (ProgramFolders, EachFolderIsItsStatedChildOfItsRoot)
{
    const TemporaryAppData appData;
    const auto user = appData.getCurrentUserRoot();
    const auto common = appData.getAllUsersRoot();

    // Each row refers to the folder global itself instead of copying it, so the loop reads the
    // value the folder has while appData's roots are in place.
    const struct { const juce::File& folder; const juce::File& root; const char* path; } cases[] = {
        { commonSupportFolder, common, "Application Support/Velmora Software" },
        { commonPresetsFolder, common, "Application Support/Velmora Software/Presets" },
        { userSupportFolder,   user,   "Application Support/Velmora Software" },
        { downloadsFolder,     user,   "Application Support/Velmora Software/Downloads" },
        { mediaFolder,         user,   "Application Support/Velmora Software/Downloads/API/Media" },
        { settingsFolder,      user,   "Application Support/Velmora Software/Settings" },
        { layoutsFolder,       user,   "Application Support/Velmora Software/Layouts" },
        { midiMapsFolder,      user,   "Application Support/Velmora Software/Midi Maps" },
        { testsFolder,         user,   "Application Support/Velmora Software/Tests" },
        { updatesFolder,       user,   "Application Support/Velmora Software/Updates" },
        { libraryFolder,       user,   "Application Support/Velmora Software/Library" },
        { userPresetsFolder,   user,   "Application Support/Velmora Software/Presets" },
        { sampleBanksFolder,   user,   "Application Support/Velmora Software/SampleBanks" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (relativeTo (c.folder, c.root), juce::String (c.path)) << c.path;
        // A folder found here would mean that working out its path had also created it on disk.
        EXPECT_FALSE (c.folder.exists()) << "named only, never created: " << c.path;
    }

    EXPECT_EQ (userSupportFolder.getParentDirectory().getFileName(), "Application Support");
}

TEST (ProgramFolders, AnUnnamedRootFormsItsChildrenFromTheEmptyFile)
{
    const TemporaryAppData appData;
    // Both roots become the empty file, so the user and common folders must come out equal. The
    // folders are recomputed straight after, so that the checks below see the new roots.
    AppDataRoots::redirect (juce::File(), juce::File());
    refreshProgramFolders();

    // Built with the same getChildFile steps instead of a spelled-out path, so the test does not
    // depend on what JUCE makes of a child of an empty file.
    const auto expected = juce::File().getChildFile ("Application Support").getChildFile ("Velmora Software");
    EXPECT_EQ (userSupportFolder, expected);
    EXPECT_EQ (commonSupportFolder, expected);
    EXPECT_EQ (settingsFolder, expected.getChildFile ("Settings"));
    EXPECT_FALSE (settingsFolder.exists());
}

TEST (ProgramConstants, ListsNamesAndUserDataTree)
{
    // StringArray compares element by element and by case, so reordering the extensions or writing
    // ".WAV" fails here.
    EXPECT_EQ (audioFileExtensions, juce::StringArray ({ ".wav", ".aif", ".aiff", ".flac", ".mp3" }));
    EXPECT_EQ (imageFileExtensions, juce::StringArray ({ ".jpg", ".jpeg", ".png" }));
    EXPECT_EQ (companyShortName, "Velmora");
    // An invalid tree has no type, so this also proves that the tree exists. It must still be bare
    // when the test runs, so a test that adds to it has to clear it again.
    EXPECT_TRUE (userDataTree.hasType ("userData"));
    EXPECT_EQ (userDataTree.getNumChildren(), 0);
    EXPECT_EQ (userDataTree.getNumProperties(), 0);
}

//==============================================================================
struct RangeCase
{
    const char* name;
    float input, expected, tolerance;
    // A plain function pointer, so a row can only name a function that takes one float and returns
    // one; anything with more arguments needs an adapter.
    float (*function) (float);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RangeCase. Without it a failing row is printed as raw bytes.
void PrintTo (const RangeCase& c, std::ostream* os) { *os << c.name; }

class RangeFunctions : public testing::TestWithParam<RangeCase> {};

TEST_P (RangeFunctions, GiveTheirFormulasValues)
{
    const auto& c = GetParam();
    const auto result = c.function (c.input);
    EXPECT_TRUE (std::isfinite (result));
    // A tolerance of 0 demands the exact value, which suits the snapped and clamped rows.
    EXPECT_NEAR (result, c.expected, c.tolerance);
}

namespace
{
    // Adapters that fix the limits, 20 Hz to 20 kHz for the spectrum, and cast to float where
    // needed, so that every conversion fits the table's pointer type.
    float snap (float v)         { return buttonSnap (0.0f, 1.0f, v); }
    float toHz (float x)         { return convertSpectrumFullRange (20.0f, 20000.0f, x); }
    float fromHz (float f)       { return convertSpectrumNormalized (20.0f, 20000.0f, f); }
    float toHzMel (float x)      { return convertSpectrumFullRange_Mel (20.0f, 20000.0f, x); }
    float fromHzMel (float f)    { return convertSpectrumNormalized_Mel (20.0f, 20000.0f, f); }
    float positionToFraction (float x) { return (float) spectrumPositionToFraction (x); }
    float fractionToPosition (float a) { return (float) spectrumFractionToPosition (a); }
}

// The numbers fit a fraction of 10^(3x - 3): position 0 gives 0.001, 0.5 gives 0.0316228 and 1
// gives 1. Hence "full 0" is 20 + 19980 * 0.001 = 39.98 and not 20. Backwards, fraction 0.01 gives
// 1 - 2/3 = 1/3, and fraction 0, which has no logarithm, gives 0. The mel rows fit 2595 * log10 (1
// + f / 700), so 20 Hz gives 31.748. A huge mel value must stay near 3.4e37, a tenth of the
// largest float.
INSTANTIATE_TEST_SUITE_P (Table, RangeFunctions, testing::Values (
    RangeCase { "snap 0.5",         0.5f,   1.0f,     0.0f,   snap },
    RangeCase { "snap 0.49",        0.49f,  0.0f,     0.0f,   snap },
    RangeCase { "full 0",           0.0f,   39.98f,   0.001f, toHz },
    RangeCase { "full 1",           1.0f,   20000.0f, 0.01f,  toHz },
    RangeCase { "full below 0",    -3.0f,   39.98f,   0.001f, toHz },
    RangeCase { "full above 1",     7.0f,   20000.0f, 0.01f,  toHz },
    RangeCase { "normalised 39.98", 39.98f, 0.0f,     1e-5f,  fromHz },
    RangeCase { "normalised 20000", 20000.0f, 1.0f,   1e-5f,  fromHz },
    RangeCase { "normalised 5 Hz",  5.0f,   0.0f,     0.0f,   fromHz },
    RangeCase { "normalised 1 MHz", 1.0e6f, 1.0f,     0.0f,   fromHz },
    RangeCase { "mel 0",            0.0f,   20.0f,    0.01f,  toHzMel },
    RangeCase { "mel 1",            1.0f,   20000.0f, 1.0f,   toHzMel },
    RangeCase { "mel below 0",     -1.0f,   20.0f,    0.01f,  toHzMel },
    RangeCase { "mel 20 Hz",        20.0f,  0.0f,     1e-5f,  fromHzMel },
    RangeCase { "mel 20 kHz",       20000.0f, 1.0f,   1e-4f,  fromHzMel },
    RangeCase { "mel 1 Hz",         1.0f,   0.0f,     1e-5f,  fromHzMel },
    RangeCase { "hzToMel 1000",     1000.0f, 999.99f, 0.05f,  hzToMel },
    RangeCase { "hzToMel 20",       20.0f,  31.748f,  0.01f,  hzToMel },
    RangeCase { "hzToMel -5000",   -5000.0f, 0.0f,    0.0f,   hzToMel },
    RangeCase { "melToHz 1000",     1000.0f, 1000.0f, 0.05f,  melToHz },
    RangeCase { "melToHz huge",     1.0e30f, 3.4e37f, 1.0e37f, melToHz },
    RangeCase { "position 0",       0.0f,   0.001f,   1e-7f,  positionToFraction },
    RangeCase { "position 1",       1.0f,   1.0f,     1e-7f,  positionToFraction },
    RangeCase { "position 0.5",     0.5f,   0.0316228f, 1e-6f, positionToFraction },
    RangeCase { "fraction 1",       1.0f,   1.0f,     1e-7f,  fractionToPosition },
    RangeCase { "fraction 0",       0.0f,   0.0f,     0.0f,   fractionToPosition },
    RangeCase { "fraction 0.01",    0.01f,  1.0f / 3.0f, 1e-6f, fractionToPosition }),
    [] (const auto& info)
    {
        // Test names may hold only letters, digits and underscores, so "snap 0.49" becomes
        // "snap049". Names must stay unique after this: "mel -1" and "mel 1" would both become
        // "mel1".
        return juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString();
    });

TEST (RangeFunctions, PairsAreInversesOverTheUnitRange)
{
    // The trip starts from the position, since not every frequency comes back: 5 Hz gives position
    // 0, which gives 39.98 Hz.
    for (int i = 0; i <= 100; ++i)
    {
        const auto x = (float) i / 100.0f;
        EXPECT_NEAR (fromHz (toHz (x)), x, 2e-5f) << x;
        EXPECT_NEAR (fromHzMel (toHzMel (x)), x, 2e-5f) << x;
        EXPECT_NEAR (fractionToPosition (positionToFraction (x)), x, 1e-6f) << x;
        EXPECT_NEAR (hzToMel (melToHz (x * 3000.0f)), x * 3000.0f, 0.05f) << x;
    }
}

TEST (RangeFunctions, NoFiniteInputGivesANonFiniteResult)
{
    // The largest floats show whether a step inside a conversion overflows or takes the logarithm
    // of a negative number before its input is limited.
    const float extremes[] = { -std::numeric_limits<float>::max(), -1.0e9f, -1.0f, 0.0f, 1.0e9f,
                               std::numeric_limits<float>::max() };

    for (auto v : extremes)
    {
        for (auto* f : { snap, toHz, fromHz, toHzMel, fromHzMel, hzToMel, melToHz, positionToFraction, fractionToPosition })
            EXPECT_TRUE (std::isfinite (f (v))) << v;
    }
}

TEST (SharedRanges, ApplyTheirFunctions)
{
    EXPECT_EQ (buttonRange.snapToLegalValue (0.7f), 1.0f);
    EXPECT_EQ (buttonRange.snapToLegalValue (0.2f), 0.0f);
    // A linear range from 20 would give 20 at position 0, so 39.98 shows that the range uses its
    // own conversion.
    EXPECT_NEAR (spectrumRange.convertFrom0to1 (0.0f), 39.98f, 0.001f);
    EXPECT_NEAR (spectrumRange.convertTo0to1 (20000.0f), 1.0f, 1e-5f);
    EXPECT_NEAR (spectrumRangeMel.convertFrom0to1 (0.0f), 20.0f, 0.01f);
    EXPECT_NEAR (spectrumRangeMel.convertTo0to1 (20000.0f), 1.0f, 1e-4f);
}
