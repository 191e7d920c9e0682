#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "dsp/oscillators/LfoShape.h"
#include "dsp/oscillators/MinBlepBuffer.h"

#include <atomic>
#include "dsp/oscillators/RelaxedAtomic.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/** The oscillator core of every modulating effect.

    It produces one mono waveform from one of six shapes, with a phase warp, a gliding phase
    offset, a master pitch and a hard-synced tone oscillator that sits some semitones above it.
    Steps and corners are queued as band-limited corrections (the MinBlepBuffer base), so the
    same object serves as a low-frequency modulator and as an alias-free audio-rate oscillator.
    A block is rendered into a private mono buffer, optionally high-passed, fed (thinned) to a
    display queue for the editor's graph, and added to a stereo buffer with a pan law, a level
    and an optional polarity flip of the right channel.

    Threads: rendering runs on the audio thread. The settings that parameter listeners write from
    any thread (increments, ratios, warp, overtone depth, hard sync, shape, level, pan) are relaxed
    atomics; a render may see an old and a new value mixed, never a torn one. The phase offset's
    target is handed over the same way and picked up by the audio thread at the next render.
*/
class LFO_Generator : public MinBlepBuffer
{
public:
    LFO_Generator();
    ~LFO_Generator() override = default;

    /** Sets the sample rate, sizes the display queue, sets the ramps to the rate (50 ms for the
        phase offset, 100 ms for the frequency multiplier) and the output high-pass to 5 Hz, and
        drops every queued correction and the filter's memory; the phases stay where they are.
        Reserving `maximumBlockSize` samples of render buffer keeps every block up to that size
        free of allocation. Not on the audio thread.
    */
    void prepare (float newSampleRate, int maximumBlockSize = 0);

    /** Selects a shape; the next block drops every queued correction, which belonged to the old
        one. Any thread.
    */
    void setShape (int shape);

    /** Value of the current shape at phase x; the Random shape takes one step of its walk. */
    float shapeValue (float x) noexcept;

    /** Bends the phase by `skew` and brings it into 0..2π. */
    float warpPhase (float x) const noexcept;

    /** Fills the render buffer with n samples and queues the corrections of its steps. */
    void renderRaw (int numSamples);

    /** Renders one block and adds it to channels 0 and 1 of `out` (those it has). */
    void renderBlock (juce::AudioBuffer<float>& out, int numSamples);

    /** Moves the oscillator on by n samples without producing audio (the display still gets fed). */
    void advance (int numSamples);

    /** The waveform at the current phase, as a control-rate modulator reads it after `advance`. */
    float getCurrentValue() noexcept                      { return shapeValue (warpPhase (phase)); }

    /** Sets the master, tone and in-use increments from one rate in radians per sample, each
        scaled by its pitch ratio. Any thread.
    */
    void setBaseIncrement (float radiansPerSample) noexcept;

    /** Places the tone oscillator `semitones` above the master pitch; returns the new tone ratio. */
    float setTone (float semitones) noexcept;

    /** The tone oscillator's distance above the master pitch, in semitones. */
    float getTone() const noexcept;

    /** Sets where the phase offset glides to (radians, over 50 ms). Any thread. */
    void setPhaseOffsetTarget (float radians) noexcept    { phaseOffsetTarget = radians; }
    float getPhaseOffsetTarget() const noexcept           { return phaseOffsetTarget; }

    /** The phase offset reached by the last rendered sample. Audio thread. */
    float getCurrentPhaseOffset() const noexcept          { return phaseOffset.getCurrentValue(); }

    void writeState (juce::ValueTree& tree) const;
    void readState (const juce::ValueTree& tree);

    const std::vector<float>& getBlockBuffer() const noexcept    { return blockBuffer; }
    float getSampleRate() const noexcept                         { return sampleRate; }

    /** The smoothed frequency multiplier: 1 until an owner glides it elsewhere. */
    const juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& getFrequencyMultiplier() const noexcept
    {
        return frequencyMultiplier;
    }

    /** The output high-pass's coefficients: 5 Hz until an audio-rate block retunes them. */
    juce::IIRCoefficients getHighPassCoefficients() const noexcept   { return highPass.getCoefficients(); }
    bool isPrepared() const noexcept                             { return prepared; }

    /** Decimated output for the editor's graph. */
    SampleFifo displayQueue;

    //==============================================================================
    // Settings the owner writes directly (from its parameter listener or its set-up).
    RelaxedAtomic<float> blepOvertoneDepth { 128.0f };  ///< overtones the corrections keep in BandLimited mode
    RelaxedAtomic<float> masterIncrement { 0.0f };      ///< master phase increment, radians per sample
    RelaxedAtomic<float> masterPitchOffset { 1.0f };    ///< master pitch as a ratio
    RelaxedAtomic<float> toneIncrement { 0.0f };        ///< heard (tone) phase increment, radians per sample
    RelaxedAtomic<float> toneRatio { 1.0f };            ///< tone pitch as a ratio (includes the master pitch)
    RelaxedAtomic<float> effectiveIncrement { 0.1f };   ///< tone increment used for the last rendered sample
    RelaxedAtomic<float> volume { 1.0f };               ///< output level
    RelaxedAtomic<float> pan { 0.5f };                  ///< balance 0..1, rendered within 0.01..0.99
    RelaxedAtomic<float> skew { 0.0f };                 ///< phase warp, -1..1
    RelaxedAtomic<bool> stereo { false };               ///< channel 1 carries the inverted waveform
    RelaxedAtomic<bool> hardSync { true };              ///< the tone restarts when the master wraps
    RelaxedAtomic<LfoShape> waveType { LfoShape::Square };
    RelaxedAtomic<LfoStepMode> stepMode { LfoStepMode::Raw };
    std::atomic<bool> eventsOutdated { false };         ///< a shape change left corrections of the old shape

    //==============================================================================
    // Oscillator state, advanced by the audio thread.
    float masterPhase = 0.0f;            ///< master phase, 0..2π
    float phase = 0.01f;                 ///< unwarped tone phase, 0..2π
    float warpedPhase = 0.0f;            ///< phase after warping, of the sample just produced
    float previousWarpedPhase = 0.0f;    ///< the previous sample's warped phase
    float lastValue = 0.0f;              ///< last output sample; also the state of the Random walk
    float lastDelta = 0.0f;              ///< difference between the last two output samples
    float lastGainLeft = 0.0f;           ///< gain reached on channel 0 at the end of the last block
    float lastGainRight = 0.0f;          ///< gain reached on channel 1 at the end of the last block
    int displayCounter = 0;              ///< decimation position of the display feed, 0..19

private:
    bool queuesShapeEvents() const noexcept;
    void applyPendingPhaseOffsetTarget() noexcept;
    bool hardSyncSample (int index, float increment, float offsetChange);
    void queueShapeEvent (int index, float warped, float offsetChange);
    void queueCornerEvent (int index, float travelled, float pastCorner, float corner);
    void highPassAudioRate (int numSamples);
    void feedDisplay (int numSamples);
    void addToOutput (juce::AudioBuffer<float>& out, int channel, int numSamples, float& lastGain, float target);

    float sampleRate = 44100.0f;
    bool prepared = false;
    std::vector<float> blockBuffer;
    RelaxedAtomic<float> phaseOffsetTarget { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> phaseOffset;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> frequencyMultiplier;
    juce::IIRFilter highPass;

    // Last, so that views holding the oscillator weakly see it gone before its members go.
    JUCE_DECLARE_WEAK_REFERENCEABLE (LFO_Generator)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFO_Generator)
};
