#pragma once

#include "platform/aax/AaxRecordingCollection.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** What every module built by the project's AAX function registers with a host offering every
    stem format: the product's package and effect identity, the effect's own short name, and one
    stereo component with MIDI in and out whose plug-in IDs the framework derives from the
    processor.
*/
inline void expectProductRegistration (const AaxRecordingCollection& collection, const std::string& shortName,
                                       juce::AudioProcessor& reference)
{
    EXPECT_EQ (collection.getManufacturerName(), "Velmora Software");
    EXPECT_EQ (collection.getPackageNames(), (std::vector<std::string> { "VL Quorlane", "VL Quorlane" }));
    EXPECT_EQ (collection.getPackageVersion(), 0x80009u);

    ASSERT_EQ (collection.getEffects().size(), 1u);
    const auto& [effectId, effect] = collection.getEffects().front();
    EXPECT_EQ (effectId, "com.VelmoraSoftware.Quorlane");
    EXPECT_EQ (effect->getNames(), (std::vector<std::string> { "VL Quorlane", shortName }));
    EXPECT_EQ (effect->getCategories(), 0x2C00u);
    EXPECT_NE (effect->getFactories().createEffectParameters, nullptr);
    EXPECT_NE (effect->getFactories().createEffectGui, nullptr);

    ASSERT_EQ (effect->getComponents().size(), 1u);
    const auto& component = effect->getComponents().front();
    const auto& c = component.description;
    EXPECT_EQ (c.inputStem, AaxStemFormat::stereo);
    EXPECT_EQ (c.outputStem, AaxStemFormat::stereo);
    EXPECT_EQ (c.manufacturerId, 0x566C6D72u);     // 'Vlmr'
    EXPECT_EQ (c.productId, 0x51726C6Eu);          // 'Qrln'

    const auto stereo = juce::AudioChannelSet::stereo();
    EXPECT_EQ (c.pluginIdNative, reference.getAAXPluginIDForMainBusConfig (stereo, stereo, false));
    EXPECT_EQ (c.pluginIdAudioSuite, reference.getAAXPluginIDForMainBusConfig (stereo, stereo, true));
    EXPECT_NE (c.pluginIdNative, c.pluginIdAudioSuite);
    EXPECT_TRUE (c.canBypass);
    EXPECT_TRUE (c.supportsMultiMono);
    EXPECT_TRUE (c.observesTransportState);
    EXPECT_EQ (component.midiInputName, "VL Quorlane");
    EXPECT_EQ (c.midiInputChannelMask, 0xFFFFu);
    EXPECT_EQ (component.midiOutputName, "VL Quorlane Out");
    EXPECT_EQ (c.midiOutputChannelMask, 0xFFFFu);
}
