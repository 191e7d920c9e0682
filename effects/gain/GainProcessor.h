#pragma once

#include "effects/base/InternalEffect.h"

/** "Gain": scales every channel by one gain set in decibels, ramping linearly over each block
    from the gain of the last block to the new one. -100 dB, the lower end, is silence.
*/
class GainProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 40;

    GainProcessor();

    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The linear gain the last block ended at; 0 before the first block. */
    double getPreviousGain() const noexcept            { return previousGain; }

private:
    double previousGain = 0.0;

    JUCE_DECLARE_NON_COPYABLE (GainProcessor)
};
