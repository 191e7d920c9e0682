#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The on-disk form of presets: ".fx" XML files named after the preset, in pack folders inside a
    processor's folder under the presets root.

    Preset and pack names reach paths from user text, preset files and service answers, so every
    name passes `fileNameFor` before it is joined to a folder: names that could leave the folder
    are refused, the rest are made legal file names.
*/
struct PresetFiles
{
    static const juce::String extension;

    /** Larger files are no presets of ours; they are skipped, never parsed. */
    static constexpr juce::int64 largestPresetFileBytes = 32 * 1024 * 1024;

    /** The file name (without extension) for a preset or pack name, or empty text when the name
        is empty, "." or "..", holds a path separator or is an absolute path.
    */
    static juce::String fileNameFor (const juce::String& name);

    /** folder / name made legal, or an empty file when the name is refused or the result would
        not lie inside folder.
    */
    static juce::File childWithin (const juce::File& folder, const juce::String& name, const juce::String& fileExtension = {});

    /** The preset name of a file: its name up to the last ".". */
    static juce::String presetNameOf (const juce::File& file);

    /** Two lower-case hex digits per byte, separated by single spaces. */
    static juce::String toHexText (const juce::MemoryBlock& block);

    /** Reads hex digits of either case, skipping everything else (spaces, line breaks); a
        lone last digit is dropped.
    */
    static juce::MemoryBlock fromHexText (const juce::String& text);

    /** True for the temporary sibling "<name>_temp<hex digits>.fx" that `writeXml` writes and
        then moves over its target: it is no preset of its own.
    */
    static bool isTemporarySibling (const juce::File& file);

    /** Makes sure folder is a folder: a plain file in its place is deleted. */
    static void ensureFolder (const juce::File& folder);

    /** Writes the XML with the framework's default text format through a temporary sibling,
        then stamps the file with the current time. False when nothing was written.
    */
    static bool writeXml (const juce::XmlElement& xml, const juce::File& target);

    /** The text of a preset file, when it can be read and passes `XmlTextCheck`; nothing
        otherwise. Check `isTooLarge` first.
    */
    static std::optional<juce::String> readText (const juce::File& file);

    /** Parses the text of a preset file; null when it holds no XML element. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
    static bool isTooLarge (const juce::File& file);

    /** Every file of that name below folder; keeps the most recently modified one (the first
        found among equals), deletes the others and returns it. An empty file when there is none.
    */
    static juce::File findNewestAndRemoveOthers (const juce::File& folder, const juce::String& fileName);

    /** Adds the preset name of every preset file below folder that the list lacks (temporary
        siblings left out).
    */
    static void addPresetNamesBelow (const juce::File& folder, juce::StringArray& names);

    /** Preset names of the preset files directly in folder, in natural order. */
    static juce::StringArray presetNamesIn (const juce::File& folder);
};
