/*
 * Makes the processor while the wanted wrapper type is set as the framework's next one, and resets
 * that to undefined on every way out, a throw included.
 */
#include "wrappers/aax/PluginFilterFactory.h"

#include <stdexcept>

std::unique_ptr<juce::AudioProcessor> createPluginFilterOfWrapperType (juce::AudioProcessor::WrapperType type)
{
    struct NextPluginType
    {
        explicit NextPluginType (juce::AudioProcessor::WrapperType t)
        {
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = t;
            juce::AudioProcessor::setTypeOfNextNewPlugin (t);
        }

        ~NextPluginType()   { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
    };

    // Must exist before createPluginFilter() runs, because the AudioProcessor constructor picks up
    // the type set here.
    const NextPluginType nextType (type);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    if (processor == nullptr)
        throw std::runtime_error ("createPluginFilter made no processor");

    return processor;
}
