#pragma once

#include <juce_core/juce_core.h>

/** The program's own sources, for tests that read them: every header and source file in the
    folders that tools/layers.txt gives a layer, each once (ui/widgets lies inside ui), but the
    files of the one class that is allowed what the test looks for.
*/
inline juce::Array<juce::File> programSources (const juce::File& root, const juce::String& exemptClassPath)
{
    juce::Array<juce::File> folders;

    for (const auto& line : juce::StringArray::fromLines (root.getChildFile ("tools/layers.txt").loadFileAsString()))
    {
        if (! line.startsWith ("layer "))
            continue;

        for (const auto& folder : juce::StringArray::fromTokens (line.fromFirstOccurrenceOf (":", false, false), false))
            if (folder.isNotEmpty())
                folders.addIfNotAlreadyThere (root.getChildFile (folder));
    }

    const auto exempt = root.getChildFile (exemptClassPath);
    juce::Array<juce::File> sources;

    for (const auto& folder : folders)
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.h;*.cpp;*.mm", juce::File::findFiles))
            if (entry.getFile().getParentDirectory() != exempt.getParentDirectory()
                || entry.getFile().getFileNameWithoutExtension() != exempt.getFileName())
                sources.addIfNotAlreadyThere (entry.getFile());

    return sources;
}

/** "<file>: <word>" for every source that holds one of the words. */
inline juce::StringArray sourcesHolding (const juce::File& root, const juce::Array<juce::File>& sources,
                                         const juce::StringArray& words)
{
    juce::StringArray offenders;

    for (const auto& file : sources)
    {
        const auto text = file.loadFileAsString();

        for (const auto& word : words)
            if (text.contains (word))
                offenders.add (file.getRelativePathFrom (root) + ": " + word);
    }

    return offenders;
}
