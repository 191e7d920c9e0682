#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

class InternalPlugin;

/** Records what a loaded clip's file tells about itself in the player's preset information:
    its names, the tags its reader gives, its length, the first loop of a sampler chunk (once,
    so a loop the user set survives) and a tempo.

    The sample player calls `read` right after it has loaded a clip from an existing file, on the
    thread it loads on.
*/
struct ClipMetadata
{
    using ReaderSource = std::function<std::unique_ptr<juce::AudioFormatReader> (const juce::File&)>;

    /** Writes into the player's `presetInfo` (its preset node for the clip's clean name when it
        has none). The length is measured at the player's rate, or the file's own before the
        player is prepared. A missing, unreadable or folder path leaves everything untouched.
    */
    static void read (InternalPlugin& player, const juce::File& clip, double tempo,
                      const ReaderSource& openReader = openWithBasicFormats);

    /** The file's base name with only ASCII letters, digits and "_" kept. */
    static juce::String cleanNameOf (const juce::File& clip);

    /** A reader from the framework's basic formats, tried in their order. */
    static std::unique_ptr<juce::AudioFormatReader> openWithBasicFormats (const juce::File& clip);

private:
    static void writeTags (juce::ValueTree& info, const juce::StringPairArray& metadata);
    static void writeLoop (juce::ValueTree& info, const juce::StringPairArray& metadata);
};
