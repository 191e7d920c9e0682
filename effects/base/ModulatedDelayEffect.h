#pragma once

#include "effects/base/InternalEffect.h"

/** The frame the modulated-delay effects share: nothing to release, a one-second tail, the
    parameters by index, and inner processors (generators, sections) whose play head follows the
    effect's own.
*/
class ModulatedDelayEffect  : public InternalEffect
{
public:
    using InternalEffect::InternalEffect;

    void releaseResources() override {}
    double getTailLengthSeconds() const override            { return tailSeconds; }

    MidiParam& getEffectParameter (int index) const         { return *ObjectWithParamArray::getParameter (index); }

    /** Also hands the play head to every inner processor that follows it. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    /** The sweeps reach back well under a second. */
    static constexpr double tailSeconds = 1.0;

protected:
    /** The inner processor gets the effect's play head from now on. Construction only. */
    void followPlayHead (juce::AudioProcessor& inner);

    /** At the start of a block: a play head given to the effect without `setPlayHead` reaches the
        inner processors that have none yet.
    */
    void handPlayHeadOn();

private:
    juce::Array<juce::AudioProcessor*> playHeadFollowers;

    JUCE_DECLARE_NON_COPYABLE (ModulatedDelayEffect)
};
