#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The program's own effects as the known plug-in list shows them: format "custom", category
    "Native", one entry per effect with the effect's type number as unique id.
*/
struct InternalEffectCatalogue
{
    struct Entry
    {
        const char* name;
        int typeNumber;
    };

    /** The entries, in the order they are added to a list. */
    static const std::array<Entry, 20> entries;

    static juce::PluginDescription describe (const Entry&);
};

/** Adds the catalogue's descriptions to the list, in catalogue order. Each one replaces an equal
    entry (same identifier and ids) in place, silently, or goes to the front of the list.
*/
void addInternalEffectTypes (juce::KnownPluginList& list);

/** The list's effects (descriptions that are no instrument), each once, in reverse list order. */
juce::Array<juce::PluginDescription> getEffectTypes (const juce::KnownPluginList& list);
juce::Array<juce::PluginDescription> getEffectTypes (const juce::Array<juce::PluginDescription>& types);

/** The list's instruments, each once, in reverse list order. */
juce::Array<juce::PluginDescription> getInstrumentTypes (const juce::KnownPluginList& list);
juce::Array<juce::PluginDescription> getInstrumentTypes (const juce::Array<juce::PluginDescription>& types);
