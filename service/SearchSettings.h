#pragma once

#include <juce_core/juce_core.h>

/** The parameters of one catalogue search; the service client keeps a copy of the last one so
    that the browser can ask for the next page or repeat the search with changes.
*/
struct SearchSettings
{
    /** Which search `API_Adaptor::runSearch` makes. */
    enum Kind
    {
        audioClips = 0,
        samplePacks = 1,
        presets = 2,
        presetPacks = 3
    };

    juce::String text;          ///< the words searched for ("search")
    juce::String productName;   ///< product whose presets or preset packs are searched
    juce::String artistName;    ///< artist by name, used when `artistId` is -1
    int artistId = -1;          ///< artist by number; -1 = none
    juce::String genre;
    int packId = -1;            ///< pack number; -1 = none
    float bpmLow = 0.0f;        ///< lowest tempo; 0 = none
    float bpmHigh = 0.0f;       ///< highest tempo; 0 = none
    juce::String type;          ///< content type
    bool ownedOnly = false;     ///< only what the user owns
    int page = 1;               ///< page asked for
    int pageCount = 1;          ///< pages of the current result, kept up to date by the browser
    int kind = audioClips;
};
