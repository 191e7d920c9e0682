#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "effects/base/ModulatedDelayEffect.h"
#include "effects/base/SweptFeedbackDelay.h"
#include "effects/lfo/WaveGenProcessor.h"

#include <array>

/** What the flanger and the vibrato share around their delay core: the inner "LFO" generator
    (play head, preparation, its state in the child "LFO"), the core reserved for a long measure,
    the two scope queues and the splitting of a block into pieces no longer than prepared.

    A measure longer than the core's reservation is served by a message-thread timer that grows
    the reservation; until it is taken over, blocks keep the ring they have.
*/
class SweptDelayEffect  : public ModulatedDelayEffect,
                          private juce::Timer
{
public:
    SweptDelayEffect (const juce::String& displayName, int effectTypeNumber, int scopeCapacity);
    ~SweptDelayEffect() override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void restoreExtraState (juce::ValueTree tree) override;
    void saveExtraState (juce::ValueTree tree) override;

    int getDelayRingLength() const noexcept          { return core.getDelayLength(); }
    int getFeedbackRingLength() const noexcept       { return core.getFeedbackLength(); }
    int getReservedDelayRingLength() const noexcept  { return core.getReservedDelayLength(); }

    /** How often the message thread looks for a ring that wants more storage: a tempo drop
        below the reserved measure is served within a tenth of a second.
    */
    static constexpr int ringGrowthCheckIntervalMs = 100;

    WaveGenProcessor lfoEffect;
    std::array<SampleFifo, 2> scopeFifos;

protected:
    /** The beat grid offered with the synced values: the common note lengths. */
    static constexpr int commonBeatGrid = 5;

    /** Appends "Feedback" (0 to 50 %, 5 %): the share of the wet signal that comes back. */
    MidiParam* addFeedbackParameter();

    /** Appends "Spread" (0 to 200 %, 150 %): the width of the wet image, 100 % as read. */
    MidiParam* addSpreadParameter();

    /** Appends "Freq", linked to the generator's rate: 0.1 to 10 Hz, or synced over `measures`. */
    MidiParam* addRateParameter (const juce::NormalisableRange<float>& measures);

    /** One piece of the block, at most the prepared block size long. */
    virtual void processChunk (juce::AudioBuffer<float>& block) = 0;

    SweptFeedbackDelay core;
    int scopePhase = 0;

private:
    void timerCallback() override                    { core.growRingsIfWanted(); }

    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE (SweptDelayEffect)
};
