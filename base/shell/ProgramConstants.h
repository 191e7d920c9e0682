#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Program-wide constants: the folder tree under the application-data roots, the file-extension
    lists, the maker's short name, the shared value ranges and the program-wide user-data tree.
    All are built during static initialisation and live until static destruction. The folders
    are only named here, never created.
*/

//==============================================================================
// Folders. They are variables, not constants, only so that `refreshProgramFolders` can form
// them anew after the roots were redirected (tests do this before building anything else).
extern juce::File commonSupportFolder;
extern juce::File userSupportFolder;
extern juce::File commonPresetsFolder;
extern juce::File downloadsFolder;
extern juce::File mediaFolder;
extern juce::File settingsFolder;
extern juce::File layoutsFolder;
extern juce::File midiMapsFolder;
extern juce::File testsFolder;
extern juce::File updatesFolder;
extern juce::File libraryFolder;
extern juce::File userPresetsFolder;
extern juce::File sampleBanksFolder;

/** Forms every folder above from the current application-data roots. */
void refreshProgramFolders();

//==============================================================================
extern const juce::StringArray audioFileExtensions;
extern const juce::StringArray imageFileExtensions;
extern const juce::String companyShortName;

//==============================================================================
// Range functions, each taking (range start, range end, value) and ignoring the first two:
// their range ends are fixed in the formulas.

/** Snaps a button value to off (below 0.5) or on. */
inline const auto buttonSnap = [] (float, float, float v) { return v >= 0.5f ? 1.0f : 0.0f; };

/** 0..1 to 39.98..20000 Hz: three decades above 10 Hz, shifted by the range's 20 Hz start. */
inline const auto convertSpectrumFullRange = [] (float, float, float x)
{
    x = juce::jlimit (0.0f, 1.0f, x);
    const auto b = std::pow (10.0f, 3.0f * x + 1.0f);
    const auto c = juce::jlimit (0.0f, 1.0f, 2.0f * b / 20000.0f);
    return 20.0f + 19980.0f * c;
};

/** The inverse of `convertSpectrumFullRange`, clamped to 0..1. */
inline const auto convertSpectrumNormalized = [] (float, float, float f)
{
    const auto a = juce::jlimit (0.0f, 1.0f, (f - 20.0f) / 19980.0f);
    return juce::jlimit (0.0f, 1.0f, (std::log10 (a * 20000.0f * 0.5f) - 1.0f) / 3.0f);
};

// The mel scale spans 31.748415 mel (20 Hz) to 3816.913415 mel (20000 Hz).
inline constexpr float melOf20Hz = 31.748415f;
inline constexpr float melSpan20HzTo20kHz = 3785.165f;

/** 0..1 to 20..20000 Hz, even steps on the mel scale. */
inline const auto convertSpectrumFullRange_Mel = [] (float, float, float x)
{
    x = juce::jlimit (0.0f, 1.0f, x);
    return 700.0f * (std::pow (10.0f, (x * melSpan20HzTo20kHz + melOf20Hz) / 2595.0f) - 1.0f);
};

/** The inverse of `convertSpectrumFullRange_Mel`, for frequencies within 20..20000 Hz. */
inline const auto convertSpectrumNormalized_Mel = [] (float, float, float f)
{
    f = juce::jlimit (20.0f, 20000.0f, f);
    return (2595.0f * std::log10 (1.0f + f / 700.0f) - melOf20Hz) / melSpan20HzTo20kHz;
};

extern const juce::NormalisableRange<float> buttonRange;
extern const juce::NormalisableRange<float> spectrumRange;
extern const juce::NormalisableRange<float> spectrumRangeMel;

//==============================================================================
/** Frequency in Hz to mel; negative frequencies count as 0 Hz. */
float hzToMel (float f);

/** Mel to frequency in Hz; the input is held where the result stays a finite float. */
float melToHz (float m);

/** A 0..1 display position to its fraction of the spectrum, on the `spectrumRange` scale. */
double spectrumPositionToFraction (double x);

/** The inverse of `spectrumPositionToFraction`, for fractions within 0..1. */
double spectrumFractionToPosition (double a);

//==============================================================================
/** The signed-in user's data as the online services fill it; type "userData", empty at start. */
extern juce::ValueTree userDataTree;
