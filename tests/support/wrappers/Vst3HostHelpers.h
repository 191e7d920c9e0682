#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** What the VST3 host tests read from and build for an instance hosted through the framework's
    VST3 host: parameters by name, saved states and the processing component's bytes in them.
*/
struct Vst3HostHelpers
{
    /** Every bundle built by the project's VST3 function scans as this one effect. */
    static void expectProductDescription (const juce::PluginDescription& d)
    {
        EXPECT_EQ (d.name, "VL Quorlane");
        EXPECT_EQ (d.manufacturerName, "Velmora Software");
        EXPECT_EQ (d.version, "8.0.9");
        EXPECT_EQ (d.category, "Fx");
        EXPECT_EQ (d.numInputChannels, 2);
        EXPECT_EQ (d.numOutputChannels, 2);
        EXPECT_FALSE (d.isInstrument);
    }

    static juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
    {
        for (auto* parameter : processor.getParameters())
            if (parameter->getName (100) == name)
                return parameter;

        return nullptr;
    }

    static juce::MemoryBlock saveState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    /** The processing component's own bytes inside a host state. */
    static juce::MemoryBlock componentBytes (const juce::MemoryBlock& hostState)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock bytes;

        if (xml != nullptr)
            if (auto* component = xml->getChildByName ("IComponent"))
                bytes.fromBase64Encoding (component->getAllSubText());

        return bytes;
    }

    /** A host state holding the given component bytes and nothing for the controller. */
    static juce::MemoryBlock hostStateWith (const juce::MemoryBlock& component)
    {
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (xml, state);
        return state;
    }
};
