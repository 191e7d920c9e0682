#pragma once

#include "dsp/oscillators/LFO_Generator.h"
#include "effects/base/InternalEffect.h"

/** The wave generator "LFO": an internal effect that drives one LFO_Generator from seven
    parameters and from the song's tempo.

    As a rack effect it replaces its input with the generated waveform. Inside the modulating
    effects it is the modulation source: the owner calls `renderLfoBlock` for a stereo block of
    the waveform (or `advanceAndGetValue` for one value per block) and configures `lfo` directly.

    The rate comes from "Freq" in Hz, in measures of the song ("meas", synced to the tempo and
    locked to the bar when playback starts) or in semitones (a MIDI note, for audio-rate use).

    Threads: the render calls run on the audio thread. Parameter changes reach the oscillator on
    the thread that made them, through relaxed atomics of the oscillator; no lock is taken.
*/
class WaveGenProcessor  : public InternalEffect,
                          private ParameterValueObject::Listener
{
public:
    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        freqIndex = 0,
        ampIndex,
        warpIndex,
        phaseIndex,
        toneIndex,
        toneDepthIndex,
        pitchOffsetIndex
    };

    /** The type number of this effect. */
    static constexpr int typeId = 9;

    /** The largest forward jump (samples) that aligning to the bar makes in one go. */
    static constexpr int maximumSyncJump = 15000;

    WaveGenProcessor();
    ~WaveGenProcessor() override;

    void releaseResources() override {}

    /** The effect's panel, which is an editor of its own: the installed views make one (see
        `setEffectPanelMaker`). Without them, what the frame gives.
    */
    juce::AudioProcessorEditor* createEditor() override;

    /** One of this effect's parameters (the array's, not the framework's index-based call). */
    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    //==============================================================================
    void prepareInternal (double sampleRate, int maximumBlockSize) override;

    /** Replaces channels 0 and 1 of the block (those it has) with the waveform; MIDI is ignored. */
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void restoreExtraState (juce::ValueTree tree) override;
    void saveExtraState (juce::ValueTree tree) override;

    /** Forwards a parameter's new value to the oscillator. Any thread. */
    void parameterValueChanged (int index, float newValue) override;

    //==============================================================================
    /** Recomputes the oscillator's increments from "Freq", the tempo and the pitch ratios. */
    void updateRate();

    /** Renders one stereo block of the waveform into `renderBuffer`, with the "Amp" gain. */
    void renderLfoBlock (int numSamples);

    /** Moves the oscillator on by one block and returns its value there (control rate). */
    float advanceAndGetValue (int numSamples);

    /** While the song plays and the rate is in measures, moves the phase forward to where the
        tone oscillator would be had it started with the bar.
    */
    void syncToSongPosition (const juce::AudioPlayHead::PositionInfo& position);

    /** Configures the generator as an audio-rate oscillator: "Freq" as a MIDI note, "Amp" in dB. */
    void setupAsAudioOscillator();

    /** Where in its bar the position lies, 0..1; a bar counts the signature's numerator within
        2..20 quarter notes (2 without a signature). 0 at tempo 0 or without a position.
    */
    static double getBarFraction (const juce::AudioPlayHead::PositionInfo& position) noexcept;

    //==============================================================================
    LFO_Generator lfo;
    double lastTempo = 0.0;
    float lastAmp = 0.0f;
    bool wasPlaying = false;
    juce::AudioBuffer<float> renderBuffer;

private:
    void addParameters();
    void updateRate (const juce::AudioPlayHead::PositionInfo& position);
    double rateInHz (const juce::AudioPlayHead::PositionInfo& position);
    float getAmpGain() const;
    void valueObjectChanged (ParameterValueObject& changed) override;

    // The value objects this processor listens to, kept alive until it stops listening.
    juce::Array<ParameterValueObject::Ptr> listenedValueObjects;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveGenProcessor)
};
