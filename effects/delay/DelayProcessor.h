#pragma once

#include "effects/delay/DelayTap.h"

#include <array>
#include <atomic>
#include <functional>

/** "Delay": a stereo delay with two independent taps. Each tap has a ten-second line, a time and
    an extra offset (in measures at the host tempo unless switched to another unit), feedback, a
    level, a pan position and its own band-pass auto filter, whose cutoff, resonance and LFO are
    parameters of the Delay. "Dry" scales the input that passes through, "Wet" the taps (twice:
    once with the tap's level and once on the output).

    Tap times follow the Time and Offset parameters, the sample rate and the host tempo: they are
    worked out when the effect is prepared, in its first block, whenever the tempo changes and on
    every Time or Offset change once the effect can play. A pause of more than half a second
    between blocks empties the lines; an output that runs away (RMS above 50, or not a number)
    empties them and is silenced.

    Threads: the parameter listener may run on any thread and only writes the taps' atomic times;
    everything else of a block runs on the audio thread without locking or allocating at a
    steady block size. State is loaded on the load-save thread while no block runs.
*/
class DelayProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 4;
    static constexpr int numTaps = 2;

    /** Indices 0 .. 2 belong to the effect; tap t's parameters start at tapBase (t). */
    enum ParameterIndex
    {
        enabledIndex = 0,
        wetIndex,
        dryIndex
    };

    /** A tap's parameters, in order from its base index. */
    enum TapParameter
    {
        gainOffset = 0,
        feedbackOffset,
        timeOffset,
        offsetOffset,
        panOffset,
        freqOffset,
        resOffset,
        lfoFreqOffset,
        lfoAmountOffset,
        parametersPerTap
    };

    static constexpr int tapBase (int tap) noexcept      { return dryIndex + 1 + parametersPerTap * tap; }

    DelayProcessor();
    ~DelayProcessor() override;

    void releaseResources() override {}
    double getTailLengthSeconds() const override    { return 10.0; }

    MidiParam& getEffectParameter (int index) const  { return *ObjectWithParamArray::getParameter (index); }
    MidiParam& getTapParameter (int tap, TapParameter which) const  { return getEffectParameter (tapBase (tap) + which); }

    DelayTap& getTap (int tap) noexcept               { return *taps[(size_t) tap]; }

    /** The clock (milliseconds) that tells a pause between blocks; the wall clock unless set. */
    void setBlockClock (std::function<juce::int64()> newClock);

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Each tap filter's state in the child "filter0" / "filter1". */
    void saveExtraState (juce::ValueTree tree) override;

    /** The tap filters (from the whole tree for states without "filter0"/"filter1"), an older
        "Mix" carried into "Wet", and decibel levels for states from before them.
    */
    void restoreExtraState (juce::ValueTree tree) override;

    /** A Time or Offset change moves the tap times; every change tells the panel. */
    void parameterValueChanged (int index, float newValue) override;

private:
    void addLevelParameter (const char* name, float defaultProportion);
    void addTapParameters (int tap);
    void applyInitialSettings();

    /** Every tap's time and offset from its parameters, the sample rate and the host tempo. */
    void recalculateTapTimes() noexcept;
    double parameterToMilliseconds (const MidiParam& parameter, double tempo, double beatsPerMeasure) const noexcept;

    void resizeTapBlocks (int n);
    void followTempo() noexcept;
    void clearLinesAfterAPause() noexcept;
    void applyDry (juce::AudioBuffer<float>& buffer) noexcept;
    DelayTap::BlockSettings tapSettings (int tap, float wet) const noexcept;
    void guardAgainstRunaway (juce::AudioBuffer<float>& buffer) noexcept;
    void upgradeLegacyLevels();

    std::array<std::unique_ptr<DelayTap>, numTaps> taps;
    std::function<juce::int64()> blockClock;

    float lastDryGain = 0.0f;
    juce::int64 lastBlockTime = 0;
    double lastTempo = 120.0;
    std::atomic<bool> tapTimesPending { true };

    JUCE_DECLARE_NON_COPYABLE (DelayProcessor)
};
