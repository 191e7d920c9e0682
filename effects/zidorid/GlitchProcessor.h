#pragma once

#include "dsp/oscillators/RelaxedAtomic.h"
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/chance_sequence/ChanceSequence.h"
#include "effects/measure_buffers/MeasureSnapshot.h"
#include "effects/measure_buffers/ReservedMeasure.h"

/** "Radide Zidorid": a tempo-locked beat repeater.

    The input is recorded without pause into a capture buffer one measure long, at the place the
    song position gives. When a sixteenth-note step begins inside a block, the step of the
    block's start is rolled in a `ChanceSequence`; a step that fires starts a glitch: the slice
    of the captured measure that starts at that step and lasts "Length" measures is replayed
    "Repeats" times, each repeat "Decay" dB quieter than the one before. At the trigger a draw
    decides whether the glitch plays backwards ("Reverse Chance") and a second one whether it
    is transposed by "Pitch Shift" semitones through varispeed ("Pitch Chance"); "Pitch Ramp"
    glides the speed back towards normal, 2 % of the way per block and all the way per repeat at
    100 %. The repeats (the wet signal) run through an inner band-pass auto filter and the wet
    gain node (its "Pan" is linked) and are added to the input scaled by "Dry".

    The state holds the inner filter's state as a child and the sixteen step probabilities.

    Threads: `processInternal` runs on the audio thread and alone writes the capture buffer,
    positions and meter levels; the panel reads the single values (atomics) and the measure
    through `captureSnapshot`, never the capture itself.
    A measure longer than the reservation is allocated on the message thread; meanwhile the
    input passes with "Dry" only.
*/
class GlitchProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 11;

    enum ParameterIndex
    {
        enabledIndex = 0,
        dryIndex,
        wetIndex,
        lengthIndex,
        repeatsIndex,
        decayIndex,
        panIndex,
        reverseChanceIndex,
        pitchChanceIndex,
        pitchShiftIndex,
        pitchRampIndex,
        firstFilterIndex
    };

    GlitchProcessor();
    ~GlitchProcessor() override;

    void releaseResources() override {}

    /** The time the running slice's remaining repeats last; 0 before the first block. */
    double getTailLengthSeconds() const override;

    MidiParam& getEffectParameter (int index) const  { return *ObjectWithParamArray::getParameter (index); }

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The inner filter's state as a child, then "prob0" … "prob15". */
    void saveExtraState (juce::ValueTree tree) override;

    /** Restores both and puts "Repeats", "Pitch Shift" and "Length" back in shape. */
    void restoreExtraState (juce::ValueTree tree) override;

    /** Restarts the trigger draws from a known seed (tests). */
    void setRandomSeed (juce::int64 seed) noexcept        { random.setSeed (seed); }

    /** The captured measure: the panel draws it. */
    const juce::AudioBuffer<float>& getCapture() noexcept  { return capture.getBuffer(); }
    int getCaptureLength() const noexcept                  { return captureLength; }

    AudioNode node;
    AutoFilterProcessor filter;
    ChanceSequence chances;

    /** The wet (left, right) and dry (left, right) levels for the panel's meters. */
    RelaxedAtomic<float> wetLevels[2], dryLevels[2];

    /** The captured measure as the panel sees it: each half once it has been recorded. */
    MeasureSnapshot captureSnapshot;

    /** Where the next input sample goes in the captured measure. */
    RelaxedAtomic<int> writePosition { 0 };

    RelaxedAtomic<double> readPosition { 0.0 };
    RelaxedAtomic<int> segmentStart { 0 }, segmentEnd { 0 };
    RelaxedAtomic<float> playbackSpeed { 1.0f };

private:
    struct Transport;
    struct Glide;

    void addParameters();
    void linkFilterParameters();
    void configureLength();
    void configureRepeats();
    void configurePitchShift();

    bool followMeasure (int measureLength) noexcept;
    void processChunk (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi, const Transport& transport, int offset) noexcept;
    void renderWet (int numSamples, const Transport& transport, int offset) noexcept;
    float nextWetSample (Glide& glide, int i, int numSamples) noexcept;
    void trigger (int step) noexcept;
    void restartSlice (Glide& glide, int i) noexcept;
    void setSegmentEnd (float speed) noexcept;
    int segmentSpan() const noexcept;
    double lengthInMeasures() const noexcept;
    void startSegment() noexcept;
    float repeatGain() const noexcept;
    void writeWetSample (int i, float gain) noexcept;
    void mixDryAndWet (juce::AudioBuffer<float>& block, int numSamples) noexcept;
    void meter (const juce::AudioBuffer<float>& block, int numSamples, RelaxedAtomic<float> (&levels)[2]) noexcept;
    void endGlitch() noexcept;
    void clearSegment() noexcept;
    void resetAfterBadInput() noexcept;

    juce::Random random;
    ReservedMeasure capture;
    juce::AudioBuffer<float> wetBuffer;
    int captureLength = 0;
    int maximumChunk = 0;
    float startSpeed = 1.0f;
    int repeatCounter = 0;

    /** Capture samples the read has moved since the slice (re)started. */
    double travelled = 0.0;
    float previousDryGain = 0.0f, previousWetGain = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (GlitchProcessor)
};
