/*
 * Copies what a clip's file says about itself into a player's preset tree. The reader is opened
 * first, and nothing is written unless that succeeds. The file's tags then go in under their own
 * filtered names, followed by the fixed properties, the loop and the tempo. That order matters,
 * because a later write replaces an earlier one of the same name. The writes pass no undo manager,
 * so they cannot be undone.
 */
#include "sampler/clip/ClipMetadata.h"

#include "dsp/codecs/AudioFileFormats.h"
#include "plugin/frame/InternalPlugin.h"

namespace
{
    // Serves both as the filter for clip names and as the one for property names made from tags.
    const juce::String nameCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");

    const juce::Identifier filenameProperty ("filename"), pathProperty ("path"), titleProperty ("title"),
                           artistProperty ("artist"), albumProperty ("album"), durationProperty ("duration"),
                           lengthProperty ("length"), loopStartProperty ("loop_start"), loopEndProperty ("loop_end"),
                           bpmProperty ("bpm"), tempoProperty ("tempo");
}

juce::String ClipMetadata::cleanNameOf (const juce::File& clip)
{
    // "My Loop (1).wav" becomes "MyLoop1". A name without a single allowed character ends up
    // empty.
    return juce::File::createLegalFileName (clip.getFileNameWithoutExtension()).retainCharacters (nameCharacters);
}

std::unique_ptr<juce::AudioFormatReader> ClipMetadata::openWithBasicFormats (const juce::File& clip)
{
    juce::AudioFormatManager formats;
    AudioFileFormats::registerWith (formats);
    // The format manager gives the new reader to its caller, or null when no registered format can
    // read the file.
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (clip));
}

void ClipMetadata::read (InternalPlugin& player, const juce::File& clip, double tempo, const ReaderSource& openReader)
{
    if (! clip.existsAsFile())
        return;

    const auto reader = openReader (clip);

    if (reader == nullptr)
        return;

    const auto& metadata = reader->metadataValues;
    const auto cleanName = cleanNameOf (clip);
    // True for a file with any tag at all, so the three keys looked up below may still be missing.
    const auto tagged = metadata.size() > 0;

    // A ValueTree is a handle to shared data, so writing through this copy changes the player's
    // own tree. The assignment below only points the local handle at another node.
    auto info = player.presetInfo;

    if (! info.isValid())
        info = player.getPresetNode (cleanName);

    // Comes before the fixed properties, so that a tag named "path" or "title" cannot replace the
    // values set below.
    writeTags (info, metadata);

    // Before the player is prepared its rate is 0: the file's own rate gives the length then.
    const auto rate = player.getSampleRate() > 0.0 ? player.getSampleRate() : reader->sampleRate;
    // 96000 samples at a rate of 48000 give 2 seconds; the result is 0 when neither rate is
    // positive.
    const auto seconds = rate > 0.0 ? (double) (float) reader->lengthInSamples / rate : 0.0;

    info.setProperty (filenameProperty, cleanName, nullptr);
    info.setProperty (pathProperty, clip.getFullPathName(), nullptr);
    info.setProperty (titleProperty, tagged ? metadata.getValue ("TIT2", cleanName) : cleanName, nullptr);
    // The fallback tells two cases apart: "unknown" for a tagged file without this key, "Unknown"
    // for a file without tags.
    info.setProperty (artistProperty, tagged ? metadata.getValue ("TPE1", "unknown") : juce::String ("Unknown"), nullptr);
    info.setProperty (albumProperty, tagged ? metadata.getValue ("TALB", "unknown") : juce::String(), nullptr);
    info.setProperty (durationProperty, seconds, nullptr);
    info.setProperty (lengthProperty, seconds, nullptr);
    writeLoop (info, metadata);
    info.setProperty (bpmProperty, tempo, nullptr);
    info.setProperty (tempoProperty, tempo, nullptr);
}

// Names that filter down to the same property overwrite each other, and the last one stays: "a-b"
// and "ab" both write "ab".
void ClipMetadata::writeTags (juce::ValueTree& info, const juce::StringPairArray& metadata)
{
    for (int i = 0; i < metadata.size(); ++i)
    {
        const auto& name = metadata.getAllKeys()[i];

        // A property needs a name: tags without a letter, digit or "_" are skipped.
        if (const auto property = name.retainCharacters (nameCharacters); property.isNotEmpty())
            info.setProperty (property, metadata.getAllValues()[i], nullptr);
    }
}

void ClipMetadata::writeLoop (juce::ValueTree& info, const juce::StringPairArray& metadata)
{
    // An existing start guards both ends, so a stored start is not paired with an end from another
    // file.
    if (! metadata.containsKey ("Loop0Start") || info.hasProperty (loopStartProperty))
        return;

    // Both values are stored as the text the reader gave, without conversion to a number or to
    // another rate.
    info.setProperty (loopStartProperty, metadata.getValue ("Loop0Start", {}), nullptr);
    info.setProperty (loopEndProperty, metadata.getValue ("Loop0End", {}), nullptr);
}
