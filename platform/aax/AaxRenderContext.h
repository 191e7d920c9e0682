#pragma once

#include "platform/aax/AaxMidiOutputNode.h"
#include "platform/aax/AaxTransport.h"

/** What the host passes to one render callback. The output channels may be the same memory as
    the input channels.
*/
struct AaxRenderContext
{
    const float* const* inputs = nullptr;
    std::int32_t numInputChannels = 0;
    float* const* outputs = nullptr;
    std::int32_t numOutputChannels = 0;
    std::int32_t numSamples = 0;

    const AaxMidiPacket* midiInput = nullptr;
    std::int32_t numMidiInputPackets = 0;
    AaxMidiOutputNode* midiOutput = nullptr;   ///< null: the host takes no MIDI from this instance

    const AaxTransport* transport = nullptr;   ///< null: the host reports no transport
};
