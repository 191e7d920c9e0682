/*
 * Turns a constant table of built-in effects into plug-in descriptions and splits plug-in lists
 * into effects and instruments. Table rows pass through describe() into the known list, where each
 * new one lands at the front. The getters run a list's types through selectTypes(), whose own
 * front insertion reverses them again, so a list filled only from the table yields AutoFilter
 * first and Stutter last.
 */
#include "appdata/InternalEffectCatalogue.h"

#include <ProductIdentity.h>

#include <algorithm>

// Name and number together identify an effect in a saved list. Change either and an entry saved
// earlier no longer matches, so it stays beside the new one. The declared size must match the
// rows: a missing row would leave an entry with a null name.
const std::array<InternalEffectCatalogue::Entry, 20> InternalEffectCatalogue::entries {{
    { "AutoFilter", 2 },        { "Multi Band EQ", 5 },     { "Compressor", 37 },
    { "Reverb", 10 },           { "Flanger", 8 },           { "Tremolo", 34 },
    { "Vibrato", 35 },          { "Grivelle", 36 },         { "BitCrusher", 17 },
    { "Chorus", 15 },           { "Limiter", 16 },          { "Delay", 4 },
    { "Tolvex", 20 },           { "Radide Zidorid", 11 },   { "RingMod", 32 },
    { "Overdrive 5", 18 },      { "Gain", 40 },             { "Graphic Equalizer", 39 },
    { "Sarvoni", 38 },          { "Stutter", 49 },
}};

juce::PluginDescription InternalEffectCatalogue::describe (const Entry& entry)
{
    juce::PluginDescription d;
    d.name = entry.name;
    d.descriptiveName = entry.name;
    d.pluginFormatName = "custom";
    d.category = "Native";
    d.manufacturerName = ProductIdentity::companyName;
    d.version = {};
    // isDuplicateOf() compares this field, deprecatedUid and uniqueId, so these three must stay
    // the same from run to run.
    d.fileOrIdentifier = entry.name;
    d.lastFileModTime = juce::Time();
    d.lastInfoUpdateTime = juce::Time();
    d.deprecatedUid = 0;
    d.uniqueId = entry.typeNumber;
    d.isInstrument = false;
    d.numInputChannels = 2;
    d.numOutputChannels = 2;
    d.hasSharedContainer = false;
    d.hasARAExtension = false;
    return d;
}

void addInternalEffectTypes (juce::KnownPluginList& list)
{
    for (const auto& entry : InternalEffectCatalogue::entries)
        list.addType (InternalEffectCatalogue::describe (entry));
}

//==============================================================================
namespace
{
    // Front insertion with in-place replacement of duplicates, as `juce::KnownPluginList::addType`
    // does, so menu positions built from the result match the framework's own lists.
    juce::Array<juce::PluginDescription> selectTypes (const juce::Array<juce::PluginDescription>& types, bool instruments)
    {
        juce::Array<juce::PluginDescription> result;

        for (const auto& type : types)
        {
            if (type.isInstrument != instruments)
                continue;

            // For input A, B, A' with A' a duplicate of A, the result grows as [A], [B, A], [B,
            // A']: the later description wins but keeps the earlier position.
            auto* duplicate = std::find_if (result.begin(), result.end(),
                                            [&type] (const auto& d) { return d.isDuplicateOf (type); });

            if (duplicate != result.end())
                *duplicate = type;
            else
                result.insert (0, type);
        }

        return result;
    }
}

// The list's types are copied in one go, under its lock, so a list that changes meanwhile is seen
// either before or after the change.
juce::Array<juce::PluginDescription> getEffectTypes (const juce::KnownPluginList& list)
{
    return selectTypes (list.getTypes(), false);
}

juce::Array<juce::PluginDescription> getEffectTypes (const juce::Array<juce::PluginDescription>& types)
{
    return selectTypes (types, false);
}

juce::Array<juce::PluginDescription> getInstrumentTypes (const juce::KnownPluginList& list)
{
    return selectTypes (list.getTypes(), true);
}

juce::Array<juce::PluginDescription> getInstrumentTypes (const juce::Array<juce::PluginDescription>& types)
{
    return selectTypes (types, true);
}
