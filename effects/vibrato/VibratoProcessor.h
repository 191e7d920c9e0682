#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "effects/base/SweptFeedbackDelay.h"
#include "effects/lfo/WaveGenProcessor.h"

#include <array>

/** The "Vibrato": a fully wet delay one measure long whose read position an inner "LFO" wave
    generator sweeps on both channels in the same phase, so the pitch wobbles; a feedback path
    brings the wet signal back a sixteenth of a measure later, and "Spread" widens the image.

    "Depth" is the sweep in milliseconds or, synced, in measures (value × samples per measure),
    held so that the read never reaches back past the ring.
*/
class VibratoProcessor  : public InternalEffect
{
public:
    enum ParameterIndex
    {
        mixIndex = 0,
        depthIndex,
        feedbackIndex,
        freqIndex,
        skewIndex,
        spreadIndex
    };

    static constexpr int effectTypeNumber = 35;

    /** The scope receives every tenth output sample. */
    static constexpr int scopeDecimation = 10;

    VibratoProcessor();

    void releaseResources() override {}
    double getTailLengthSeconds() const override    { return 1.0; }

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void restoreExtraState (juce::ValueTree tree) override;
    void saveExtraState (juce::ValueTree tree) override;

    /** The sweep depth in samples for a measure of measureLength and blocks of n samples. */
    double depthInSamples (int measureLength, int n) const noexcept;

    int getDelayRingLength() const noexcept          { return core.getDelayLength(); }
    int getFeedbackRingLength() const noexcept       { return core.getFeedbackLength(); }

    WaveGenProcessor lfoEffect;
    std::array<SampleFifo, 2> scopeFifos;

private:
    void addParameters();
    void processChunk (juce::AudioBuffer<float>& block);
    int currentMeasure (int n) const noexcept;

    SweptFeedbackDelay core;

    int preparedBlockSize = 0;
    int scopePhase = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VibratoProcessor)
};
