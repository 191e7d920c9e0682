#pragma once

#include "platform/aax/AaxCollection.h"
#include "platform/aax/AaxPluginIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Describes one effect to the host's collection: its names, categories, factories and one
    component for every pair of stem formats that the host supports and a temporary processor
    accepts, then the package's identity.
*/
namespace AaxEffectDescriber
{
    using ProcessorFactory = std::function<std::unique_ptr<juce::AudioProcessor>()>;

    /** Returns 0, AaxResults::nullObject when the host supplies no descriptor, or the first
        error the collection reports. Nothing is added to the collection unless the effect
        could be described.
    */
    AcfResult describe (AaxCollection& collection, const AaxPluginIdentity& identity,
                        const ProcessorFactory& createProcessor);

    /** The host's stem formats paired as the processor accepts them, in the host's order. */
    std::vector<std::pair<AaxStemFormat, AaxStemFormat>> findConfigurations (AaxCollection& collection,
                                                                            juce::AudioProcessor& processor);
}
