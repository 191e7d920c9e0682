#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "effects/base/SweptFeedbackDelay.h"
#include "effects/lfo/WaveGenProcessor.h"

#include <array>

/** The "Flanger": a stereo delay of up to 10 ms swept by an inner "LFO" wave generator whose
    right channel runs in opposite phase, with a tempo-synced rate, a feedback path that brings
    the wet signal back a sixteenth of a measure later, and a stereo spread of the wet image.

    The output is 0.7 × (input + recirculated signal) + 0.7 × wet. The rings are reserved in
    `prepareInternal` for a long measure, so tempo changes only move their lengths within that.
*/
class FlangerProcessor  : public InternalEffect
{
public:
    enum ParameterIndex
    {
        mixIndex = 0,
        depthIndex,
        feedbackIndex,
        freqIndex,
        warpIndex,
        spreadIndex
    };

    static constexpr int effectTypeNumber = 8;

    /** The scope receives every tenth wet sample. */
    static constexpr int scopeDecimation = 10;

    FlangerProcessor();

    void releaseResources() override {}
    double getTailLengthSeconds() const override    { return 1.0; }

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void restoreExtraState (juce::ValueTree tree) override;
    void saveExtraState (juce::ValueTree tree) override;

    int getDelayRingLength() const noexcept          { return core.getDelayLength(); }
    int getFeedbackRingLength() const noexcept       { return core.getFeedbackLength(); }

    /** The depth in samples the last block swept to. */
    double getDepthInSamples() noexcept              { return core.getSweep().getPreviousDelay(); }

    WaveGenProcessor lfoEffect;
    std::array<SampleFifo, 2> scopeFifos;

private:
    void addParameters();
    void processChunk (juce::AudioBuffer<float>& block);
    void updateRingLengths() noexcept;

    SweptFeedbackDelay core;

    int preparedBlockSize = 0;
    int scopePhase = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlangerProcessor)
};
