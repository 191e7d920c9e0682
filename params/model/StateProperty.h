#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reads typed properties of stored state that may come from damaged presets, hosts or XML.

    A property that is missing, or is not a finite number (text that is no number, NaN,
    infinity), gives the fallback. Numbers written as text, as XML round trips leave them, are
    read as numbers.
*/
struct StateProperty
{
    /** The property as a finite number, if it is one. */
    static std::optional<double> findNumber (const juce::ValueTree& tree, const juce::Identifier& key);

    static double readNumber (const juce::ValueTree& tree, const juce::Identifier& key, double fallback);

    /** A finite number truncated to an int; numbers beyond the int range count as missing. */
    static int readInt (const juce::ValueTree& tree, const juce::Identifier& key, int fallback);

    /** true/false, "1"/"0" and numbers (non-zero is true). */
    static bool readBool (const juce::ValueTree& tree, const juce::Identifier& key, bool fallback);
};
