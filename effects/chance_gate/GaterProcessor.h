#pragma once

#include "effects/base/InternalEffect.h"
#include "effects/chance_sequence/ChanceSequence.h"
#include "effects/envelopes/ADSR_Generator.h"

/** "Chance Gate": gates the sound in sixteenth-note steps of the song position.

    At each block that starts in a new step, that step's probability is rolled: a step that fires
    restarts the attack of an attack/release envelope from silence, one that does not lets the
    envelope release. The envelope level, taken once per block, sets the "Volume" of a gain node
    as a proportion of its −80..+6 dB range, and the node scales the block. "Mix" is held at
    100 %: the gate's output is never blended with the dry signal.

    The parameters are the envelope's "Attack" and "Release"; the state adds the sixteen step
    probabilities. After a load the gate starts closed.

    Threads: `processInternal` runs on the audio thread; the step editor writes probabilities
    from the message thread (atomics, see ChanceSequence).
*/
class GaterProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 29;

    enum ParameterIndex
    {
        attackIndex = 0,
        releaseIndex
    };

    GaterProcessor();

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void saveExtraState (juce::ValueTree tree) override;
    void restoreExtraState (juce::ValueTree tree) override;

    AudioNode gainNode;
    ChanceSequence chances;
    ADSR_Generator envelope;

private:
    void rollStepAt (double quarterNotes) noexcept;

    double previousPosition = 0.0;

    JUCE_DECLARE_NON_COPYABLE (GaterProcessor)
};
