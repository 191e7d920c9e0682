#pragma once

#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/envelopes/EnvFollowerProcessor.h"
#include "platform/RealtimeAsyncUpdater.h"

/** "Tolvex": an envelope-controlled filter.

    A member envelope follower listens to each block; its envelope pushes the member auto
    filter's cutoff ("Freq Mod"), resonance ("Res Mod"), LFO rate ("LFO F Mod") and LFO depth
    ("LFO Amp Mod") and the effect's own "Mix" ("Mix Mod") away from their settings by the
    amounts given. In "Track Mode" the envelope holds at its sustain while the input stays loud;
    in "Trigger Mode" it decays to the sustain level and "Decay" and "Sustain" take effect.

    Most parameters are aliases sharing a member's value object; the members' complete states
    are stored as the children "AutoFilter" and "EnvelopeFollower".

    Threads: `processInternal` runs on the audio thread. A mode change may come from any thread:
    the decay switch is made at once, renaming and control enabling are posted to the message
    thread.
*/
class TolvexProcessor  : public InternalEffect,
                        private RealtimeAsyncUpdater
{
public:
    static constexpr int effectTypeNumber = 20;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        mixIndex = 0,
        modeIndex,
        thresholdIndex,
        attackIndex,
        decayIndex,
        sustainIndex,
        releaseIndex,
        attackSlopeIndex,
        releaseSlopeIndex,
        mixModIndex,
        freqModIndex,
        resModIndex,
        lfoFreqModIndex,
        lfoAmpModIndex,
        baseIndex,
        resIndex,
        lfoFreqIndex,
        lfoAmpIndex,
        skewIndex,
        phaseIndex
    };

    TolvexProcessor();
    ~TolvexProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The two members' complete states, "AutoFilter" first. */
    void saveExtraState (juce::ValueTree tree) override;

    /** Restores the members, then puts "Freq Mod", "Base" and "Threshold" back in shape. */
    void restoreExtraState (juce::ValueTree tree) override;

    /** The mode switch: decay stage, name and control enabling. Any thread. */
    void parameterValueChanged (int index, float newValue) override;

    /** The envelope value of the last block (0..1). */
    float getEnvelope() const noexcept      { return envelope; }

    juce::AudioBuffer<float> workBuffer;
    EnvFollowerProcessor follower;
    AutoFilterProcessor autoFilter;

private:
    void addParameters();
    void addAliases (std::initializer_list<MidiParam*> sources);
    void addAmount (const char* name, float initialPercent);
    void modulateTargets();
    void applyMode (bool triggerMode);
    void showMode (bool triggerMode);
    void handleAsyncUpdate() override                           { showMode (shownTriggerMode.load()); }
    void fixUpAfterLoad();

    float envelope = 0.0f;

    // The mode a change off the message thread asks the controls to show.
    std::atomic<bool> shownTriggerMode { false };

    JUCE_DECLARE_NON_COPYABLE (TolvexProcessor)
};
