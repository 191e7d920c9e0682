#include "deck/CustomPlayHead.h"

namespace
{
    constexpr double defaultTempo = 120.0;
}

CustomPlayHead::CustomPlayHead()
{
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    position.setBpm (defaultTempo);
    position.setPpqPosition (0.0);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> CustomPlayHead::getPosition() const
{
    return position;
}

void CustomPlayHead::setPosition (const PositionInfo& newPosition)
{
    position = newPosition;
}
