#pragma once

#include "platform/aax/AaxStemFormat.h"

class AaxEffectParameters;
class AaxEffectGui;

/** One channel configuration of an effect as the module describes it to the host. The texts are
    only valid during the call that passes the description; a host keeps copies.
*/
struct AaxComponentDescription
{
    AaxStemFormat inputStem = AaxStemFormat::none;
    AaxStemFormat outputStem = AaxStemFormat::none;

    std::uint32_t manufacturerId = 0;
    std::uint32_t productId = 0;
    std::int32_t pluginIdNative = 0;
    std::int32_t pluginIdAudioSuite = 0;

    bool canBypass = false;
    bool supportsMultiMono = false;
    bool observesTransportState = false;

    const char* midiInputName = nullptr;     ///< null: no MIDI input node
    std::uint32_t midiInputChannelMask = 0;
    const char* midiOutputName = nullptr;    ///< null: no MIDI output node
    std::uint32_t midiOutputChannelMask = 0;
};

/** The module's creation functions for one effect: its parameters-and-processing object and its
    view. Each returns a new object holding one reference for the caller, or null on failure.
*/
struct AaxEffectFactories
{
    AaxEffectParameters* (*createEffectParameters)() = nullptr;
    AaxEffectGui* (*createEffectGui) (AaxEffectParameters* effect) = nullptr;
};
