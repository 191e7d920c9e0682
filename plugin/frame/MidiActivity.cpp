#include "plugin/frame/MidiActivity.h"

namespace
{
    constexpr float sevenBitScale = 127.0f;

    // 127 × 127: a full pitch-wheel deflection reads slightly above 1, as the meters expect.
    constexpr float pitchWheelScale = 16129.0f;

    constexpr float fallFactor = 0.9f;

    // A blended level below this after MIDI, or a falling one below the second, shows as idle.
    constexpr float idleAfterEvents = 0.05f;
    constexpr float idleAfterSilence = 0.1f;
}

float MidiActivity::valueAfter (const juce::uint8* data, int numBytes, float value) noexcept
{
    if (data == nullptr || numBytes < 3)
        return value;

    switch (data[0] & 0xf0)
    {
        case 0x90: return data[2] > 0 ? (float) data[2] / sevenBitScale : value;
        case 0xa0:
        case 0xb0: return (float) data[2] / sevenBitScale;
        case 0xe0: return (float) (data[2] * 128 + data[1]) / pitchWheelScale;
        default:   return value;
    }
}

float MidiActivity::afterEvents (float level, float value) noexcept
{
    level = value > level ? value : level * fallFactor + value * (1.0f - fallFactor);
    return level < idleAfterEvents ? 0.0f : level;
}

float MidiActivity::afterSilence (float level) noexcept
{
    if (level <= 0.0f)
        return level;

    level *= fallFactor;
    return level < idleAfterSilence ? 0.0f : level;
}

float MidiActivity::update (float level, const juce::MidiBuffer& midi) noexcept
{
    if (midi.isEmpty())
        return afterSilence (level);

    auto value = 0.0f;

    for (const auto metadata : midi)
        value = valueAfter (metadata.data, metadata.numBytes, value);

    return afterEvents (level, value);
}
