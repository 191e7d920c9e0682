#pragma once

#include "effects/lfo/WaveGenProcessor.h"

/** The "Tremolo" effect: multiplies the stereo block by a gain that follows a sine LFO.

    The oscillator is a complete wave generator owned as a member, whose "Amp", "Freq" and
    "Warp" the tremolo exposes as "Depth", "Freq" and "Skew". The rate starts tempo-synced in
    measures, so while the song plays the phase follows the bar. With a steady depth d and the
    waveform w the gain is 0.5 × (1 - d + 0.708 × d × w).
*/
class TremoloProcessor  : public InternalEffect
{
public:
    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        mixIndex = 0,
        depthIndex,
        freqIndex,
        skewIndex
    };

    /** The type number of this effect. */
    static constexpr int typeId = 34;

    TremoloProcessor();

    void releaseResources() override {}

    /** One of this effect's parameters (the array's, not the framework's index-based call). */
    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Stores a new play head as the base does, and hands the pointer on to the oscillator. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;

    /** Applies the tremolo gain to channels 0 and 1 of the block (those it has). */
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The oscillator's complete state lives in the child "LFO". */
    void restoreExtraState (juce::ValueTree tree) override;
    void saveExtraState (juce::ValueTree tree) override;

    WaveGenProcessor lfoEffect;

private:
    void configureOscillator();
    void addParameters();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TremoloProcessor)
};
