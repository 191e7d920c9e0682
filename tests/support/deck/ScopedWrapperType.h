#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Sets the framework's wrapper type for a scope, as a standalone or plug-in build would, so that
    code that behaves differently in the standalone program can be tested both ways.
*/
class ScopedWrapperType
{
public:
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
        : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
    }

    ~ScopedWrapperType()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
    }

    static ScopedWrapperType standalone()   { return ScopedWrapperType (juce::AudioProcessor::wrapperType_Standalone); }
    static ScopedWrapperType plugIn()       { return ScopedWrapperType (juce::AudioProcessor::wrapperType_VST3); }

private:
    juce::AudioProcessor::WrapperType previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedWrapperType)
};
