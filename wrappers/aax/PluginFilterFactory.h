#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Creates the build's audio processor with the given wrapper type, which the processor then
    reports for its whole life. The processor comes from createPluginFilter(), which the framework
    declares and the code providing the deliverable's processor defines. Throws what
    createPluginFilter throws, and when it makes no processor; never returns null.
*/
std::unique_ptr<juce::AudioProcessor> createPluginFilterOfWrapperType (juce::AudioProcessor::WrapperType type);
