/*
 * Joins the two roots given by `AppDataRoots` into the folder tree, and holds the shared ranges
 * and frequency conversions. The folders are first formed by an initialiser that must stay below
 * their definitions, since statics of one file are built in order. Statics of other files have no
 * such order and may find the paths empty. No lock guards them, so form them anew only while no
 * other thread reads them.
 */
#include "base/shell/ProgramConstants.h"

#include "platform/AppDataRoots.h"

namespace
{
    juce::File supportFolderUnder (const juce::File& root)
    {
        return root.getChildFile ("Application Support").getChildFile ("Velmora Software");
    }

    // Mel values past this give frequencies beyond the float range.
    constexpr float largestFiniteMel = 90000.0f;
}

juce::File commonSupportFolder, userSupportFolder, commonPresetsFolder, downloadsFolder, mediaFolder,
           settingsFolder, layoutsFolder, midiMapsFolder, testsFolder, updatesFolder, libraryFolder,
           userPresetsFolder, sampleBanksFolder;

void refreshProgramFolders()
{
    // The two support folders come first because the rest are built from them, as `mediaFolder` is
    // from `downloadsFolder`.
    commonSupportFolder = supportFolderUnder (AppDataRoots::allUsersRoot());
    userSupportFolder   = supportFolderUnder (AppDataRoots::currentUserRoot());
    commonPresetsFolder = commonSupportFolder.getChildFile ("Presets");
    // `PictureReader::readFileOutcome` deletes broken or oversized pictures below this folder.
    downloadsFolder     = userSupportFolder.getChildFile ("Downloads");
    mediaFolder         = downloadsFolder.getChildFile ("API").getChildFile ("Media");
    settingsFolder      = userSupportFolder.getChildFile ("Settings");
    layoutsFolder       = userSupportFolder.getChildFile ("Layouts");
    midiMapsFolder      = userSupportFolder.getChildFile ("Midi Maps");
    testsFolder         = userSupportFolder.getChildFile ("Tests");
    updatesFolder       = userSupportFolder.getChildFile ("Updates");
    libraryFolder       = userSupportFolder.getChildFile ("Library");
    userPresetsFolder   = userSupportFolder.getChildFile ("Presets");
    sampleBanksFolder   = userSupportFolder.getChildFile ("SampleBanks");
}

namespace
{
    // Forms the folders during static initialisation, right after their definitions above.
    [[maybe_unused]] const bool programFoldersFormed = (refreshProgramFolders(), true);
}

const juce::StringArray audioFileExtensions { ".wav", ".aif", ".aiff", ".flac", ".mp3" };
const juce::StringArray imageFileExtensions { ".jpg", ".jpeg", ".png" };
const juce::String companyShortName { "Velmora" };

// Linear 0..1 (interval 0, skew 1), snapping to off or on.
const juce::NormalisableRange<float> buttonRange {
    0.0f, 1.0f,
    [] (float start, float end, float x) { return start + (end - start) * x; },
    [] (float start, float end, float v) { return (v - start) / (end - start); },
    buttonSnap };
// Position 0 gives 39.98 Hz, so frequencies from 20 Hz up to there all map back to 0.
const juce::NormalisableRange<float> spectrumRange { 20.0f, 20000.0f, convertSpectrumFullRange,
                                                     convertSpectrumNormalized };
const juce::NormalisableRange<float> spectrumRangeMel { 20.0f, 20000.0f, convertSpectrumFullRange_Mel,
                                                        convertSpectrumNormalized_Mel };

float hzToMel (float f)
{
    return 2595.0f * std::log10 (1.0f + juce::jmax (0.0f, f) / 700.0f);
}

float melToHz (float m)
{
    // At the cap the power is about 4.8e34, and 700 times that still fits a float.
    return 700.0f * (std::pow (10.0f, juce::jlimit (0.0f, largestFiniteMel, m) / 2595.0f) - 1.0f);
}

double spectrumPositionToFraction (double x)
{
    // Position 0 gives 0.001, 0.5 about 0.032 and 1 exactly 1.
    return juce::jlimit (0.0, 1.0, 2.0 * std::pow (10.0, 3.0 * x + 1.0) / 20000.0);
}

double spectrumFractionToPosition (double a)
{
    a = juce::jlimit (0.0, 1.0, a);
    // A fraction of 0.1 gives (3 - 1) / 3, about 0.667. Zero makes the logarithm minus infinity,
    // which the outer clamp turns into 0, as it does everything below 0.001.
    return juce::jlimit (0.0, 1.0, (std::log10 (a * 20000.0 * 0.5) - 1.0) / 3.0);
}

juce::ValueTree userDataTree { "userData" };
