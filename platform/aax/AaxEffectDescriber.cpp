/*
 * Describes a module's effect to the host by asking a temporary processor what it supports. The
 * stem formats the host accepts are paired as input and output, the pairs the processor refuses
 * are dropped, and each one left becomes a component of the descriptor. Only when names and
 * components have been accepted is the descriptor completed and added to the collection, followed
 * by the package details. The first failing call ends the work, and its result goes back to the
 * caller.
 */
#include "platform/aax/AaxEffectDescriber.h"

#include "platform/aax/AaxResults.h"

namespace
{
    /** Makes the calls in order and stops at the first that fails, returning its result. */
    template <typename... Calls>
    AcfResult inOrder (Calls&&... calls)
    {
        // The fold over the comma operator runs left to right and calls a step only while the
        // result is still success. If the second of four calls fails, the third and fourth are
        // skipped and the second's result is returned.
        auto result = AaxResults::success;
        ((result = (result == AaxResults::success ? calls() : result)), ...);
        return result;
    }

    std::vector<AaxStemFormat> hostFormats (AaxCollection& collection)
    {
        std::vector<AaxStemFormat> formats;

        // Starts at 1, so the format with value 0 is never put to the host.
        for (int i = 1; i < AaxStemFormats::count; ++i)
            if (collection.supportsStemFormat (static_cast<AaxStemFormat> (i)))
                formats.push_back (static_cast<AaxStemFormat> (i));

        return formats;
    }

    // The texts are borrowed from the identity, not copied, so it must outlive the call that
    // receives the component.
    AaxComponentDescription describeComponent (const AaxPluginIdentity& identity, juce::AudioProcessor& processor,
                                               AaxStemFormat input, AaxStemFormat output)
    {
        const auto inputSet = AaxStemFormats::toChannelSet (input);
        const auto outputSet = AaxStemFormats::toChannelSet (output);

        AaxComponentDescription component;
        component.inputStem = input;
        component.outputStem = output;
        component.manufacturerId = identity.manufacturerId;
        component.productId = identity.productId;
        // The same pair of channel sets yields two identifiers; the last argument is false for the
        // native one and true for AudioSuite.
        component.pluginIdNative = processor.getAAXPluginIDForMainBusConfig (inputSet, outputSet, false);
        component.pluginIdAudioSuite = processor.getAAXPluginIDForMainBusConfig (inputSet, outputSet, true);
        component.canBypass = true;
        component.supportsMultiMono = true;
        component.observesTransportState = true;
        component.midiInputName = identity.midiInputName;
        // The mask follows the name: without a MIDI input name there is no node, and the mask
        // stays 0.
        component.midiInputChannelMask = identity.midiInputName != nullptr ? aaxAllMidiChannels : 0;
        component.midiOutputName = identity.midiOutputName;
        component.midiOutputChannelMask = identity.midiOutputName != nullptr ? aaxAllMidiChannels : 0;
        return component;
    }
}

namespace AaxEffectDescriber
{
    // Tries every input with every output, inputs in the outer loop, so the order of the result
    // follows the host's format order.
    std::vector<std::pair<AaxStemFormat, AaxStemFormat>> findConfigurations (AaxCollection& collection,
                                                                            juce::AudioProcessor& processor)
    {
        const auto formats = hostFormats (collection);
        auto inputs = formats;

        // A processor without input buses has a single candidate input, none. With three host
        // formats that makes three pairs to try instead of nine.
        if (processor.getBusCount (true) == 0)
            inputs.assign (1, AaxStemFormat::none);

        std::vector<std::pair<AaxStemFormat, AaxStemFormat>> configurations;

        for (auto input : inputs)
            for (auto output : formats)
                if (const auto layout = AaxStemFormats::withMainBuses (processor.getBusesLayout(), input, output))
                    if (processor.checkBusesLayoutSupported (*layout))
                        configurations.emplace_back (input, output);

        return configurations;
    }

    AcfResult describe (AaxCollection& collection, const AaxPluginIdentity& identity,
                        const ProcessorFactory& createProcessor)
    {
        // Declared before the processor so that it is destroyed after it: JUCE stays initialised
        // for as long as the processor exists, on the early returns too.
        const juce::ScopedJuceInitialiser_GUI guiSupport;

        auto* descriptor = collection.newDescriptor();

        if (descriptor == nullptr)
            return AaxResults::nullObject;

        auto processor = createProcessor();

        if (processor == nullptr)
            return AaxResults::nullObject;

        juce::StringArray names (identity.packageName);
        names.addArray (processor->getAlternateDisplayNames());
        // The comparison is case-sensitive, so "Synth" and "SYNTH" both stay. The first of equal
        // names is kept, which leaves the package name in front.
        names.removeDuplicates (false);

        for (const auto& name : names)
            if (const auto result = descriptor->addName (name.toRawUTF8()); result != AaxResults::success)
                return result;

        for (const auto& [input, output] : findConfigurations (collection, *processor))
            if (const auto result = descriptor->addComponent (describeComponent (identity, *processor, input, output));
                result != AaxResults::success)
                return result;

        // The processor was needed only for its names, layouts and identifiers, so it is deleted
        // before the effect is registered.
        processor.reset();

        // Each step is wrapped in a lambda so that inOrder decides whether it runs; plain calls as
        // arguments would all be made, in no fixed order. The captures by reference are sound
        // because the lambdas run before this statement ends.
        return inOrder ([&] { return descriptor->addCategory (identity.categories); },
                        [&] { return descriptor->setFactories (identity.factories); },
                        [&] { return collection.addEffect (identity.effectId, descriptor); },
                        [&] { return collection.setManufacturerName (identity.manufacturerName); },
                        [&] { return collection.addPackageName (identity.packageName); },
                        [&] { return collection.addPackageName (identity.packageName); },
                        [&] { return collection.setPackageVersion (identity.packageVersion); });
    }
}
