#pragma once

#include "platform/aax/AaxRenderContext.h"

#include <cmath>
#include <optional>
#include <vector>

/** A stereo render block for a test host: distinct input signals on both channels, outputs
    filled with garbage, the host's MIDI in and out, and optionally the host's transport.
*/
struct StereoBlock final : public AaxMidiOutputNode
{
    explicit StereoBlock (int numSamplesIn)
        : numSamples (numSamplesIn),
          inputs (2, std::vector<float> ((size_t) numSamplesIn)),
          outputs (2, std::vector<float> ((size_t) numSamplesIn, 123.0f))
    {
        for (int i = 0; i < numSamples; ++i)
        {
            inputs[0][(size_t) i] = std::sin (0.01f * (float) i);
            inputs[1][(size_t) i] = 0.25f - 0.0001f * (float) i;
        }

        sentPackets.reserve (64);
        inputPointers.reserve (2);
        outputPointers.reserve (2);
    }

    void postMidiPacket (const AaxMidiPacket& packet) override     { sentPackets.push_back (packet); }

    const AaxRenderContext& context()
    {
        inputPointers = { inputs[0].data(), inputs[1].data() };
        outputPointers = { outputs[0].data(), outputs[1].data() };
        renderContext = { inputPointers.data(), 2, outputPointers.data(), 2, numSamples,
                          midiIn.data(), (std::int32_t) midiIn.size(), this,
                          transport.has_value() ? &*transport : nullptr };
        return renderContext;
    }

    int numSamples;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<AaxMidiPacket> midiIn, sentPackets;
    std::optional<AaxTransport> transport;     ///< none: the host reports no transport

private:
    std::vector<const float*> inputPointers;
    std::vector<float*> outputPointers;
    AaxRenderContext renderContext;
};
