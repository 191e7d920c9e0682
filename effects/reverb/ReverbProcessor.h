#pragma once

#include "effects/base/InternalEffect.h"
#include "effects/reverb/SendReverb.h"

/** "Reverb": a send-style reverb in one rack slot. The send runs through an inner auto filter,
    the framework's reverb and a pre-delay of up to 200 ms, and goes back in under the block.
    A new Reverb starts switched off.

    "Size", "Damping", "Width" and "Freeze" reach the engine from whatever thread changes them,
    at the next block. The inner filter's state is saved as the child "AutoFilter".
*/
class ReverbProcessor  : public InternalEffect,
                         private ReverbSendFilter
{
public:
    static constexpr int effectTypeNumber = 10;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        mixIndex = 0,
        preDelayIndex,
        sizeIndex,
        dampingIndex,
        widthIndex,
        freezeIndex
    };

    ReverbProcessor();
    ~ReverbProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Stores the play head and hands it on to the inner filter. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Hands "Size", "Damping", "Width" and "Freeze" to the engine; the others are read per block. */
    void parameterValueChanged (int parameterIndex, float newValue) override;

    /** The inner filter's state, in the child "AutoFilter"; a tree without one changes nothing. */
    void restoreExtraState (juce::ValueTree tree) override;
    void saveExtraState (juce::ValueTree tree) override;

    /** The reverb itself. */
    SendReverb reverb;

    /** The inner filter of the send; none while this program has no auto filter. */
    std::unique_ptr<InternalEffect> sendFilter;

private:
    void addParameters();

    void filterSend (juce::AudioBuffer<float>& send, juce::MidiBuffer& midi) override;
    void resetSend() override;

    JUCE_DECLARE_NON_COPYABLE (ReverbProcessor)
};
