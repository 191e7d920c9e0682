#pragma once

#include "effects/base/DesignHandOver.h"
#include "effects/fft/FFTProcessor.h"
#include "effects/lfo/WaveGenProcessor.h"
#include "platform/dsp_filters/Filter.h"

#include <atomic>
#include <memory>
#include <optional>

/** "AutoFilter": a stereo RBJ biquad in one of nine kinds whose cutoff moves with a member LFO.

    Once per block the oscillator's value moves the cutoff's position away from the position of
    "Freq" by up to ±0.3 × "LFO %"; an owning effect adds half of `frequencyModulation` on top.
    Positions map to 20 .. 20000 Hz on the mel scale, and the design glides to each new cutoff
    over 1024 samples. "Res" drives the design's second parameter (Q, bandwidth or shelf gain,
    by kind). The filtered block feeds an embedded analyser for the panel's graph.

    Other effects own instances as building blocks: they pick the kind with `setFilterType`, may
    write `frequencyModulation` before each block, and run and store the filter through the
    base's frame (`prepareToPlay`, `processBlock`, the sub-effect state "AutoFilter").

    Threads: the audio thread filters with a design of its own and never waits (see
    `DesignHandOver`): parameter changes, from any thread, are only noted; exchanges,
    preparation and every reader of `getDesign` hold `designLock` and work on the shown design,
    which the audio thread takes over (and moves with the oscillator) at a block when it finds
    the lock free. Designs are made before the lock is taken.
*/
class AutoFilterProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 2;

    /** The glide of every design `setFilterType` makes (samples). */
    static constexpr int transitionSamples = 1024;

    /** The kinds `setFilterType` knows: the RBJ type ids 1 (low pass) to 9 (all pass). */
    static constexpr int firstFilterType = 1;
    static constexpr int lastFilterType = 9;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        enabledIndex = 0,
        mixIndex,
        freqIndex,
        resIndex,
        lfoFreqIndex,
        lfoAmountIndex,
        warpIndex,
        phaseIndex
    };

    AutoFilterProcessor();
    ~AutoFilterProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Makes the RBJ design of that kind (see the class notes) the design in use, taking over the
        sample rate, frequency and whatever else the kinds share; "Fc" then takes "Freq" and "Q"
        takes "Res". Any other number is only remembered in `filterType`.
    */
    void setFilterType (int type);

    /** The shown design, with every parameter change so far: what the running design takes
        over. Hold `designLock` while using it.
    */
    Dsp::Filter* getDesign();

    /** The sample rate of the last preparation (0 before the first). */
    double getPreparedSampleRate() const noexcept       { return preparedRate; }

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;

    /** "filterType" and the oscillator's complete state as the child "LFO". */
    void saveExtraState (juce::ValueTree tree) override;
    void restoreExtraState (juce::ValueTree tree) override;

    /** "Freq" and "Res" reach the design; every change sends a change message. */
    void parameterValueChanged (int index, float newValue) override;

    /** The kind last asked for; kept and stored even when it names no kind. Written where a
        state is restored (the load-save thread) and read by the panels, hence atomic.
    */
    std::atomic<int> filterType { 0 };

    /** An owner's modulation, in cutoff positions (half of it is added); read once per block. */
    float frequencyModulation = 0.0f;

    /** The shown design and the audio thread's, and the lock of the shown one. */
    DesignHandOver designs;
    juce::CriticalSection& designLock = designs.lock;

    /** Pass-through spectrum capture of the filtered block. */
    FFTProcessor analyser;

    /** The modulation source. */
    WaveGenProcessor lfoEffect;

private:
    void addParameters();
    void installInitialDesign();

    /** The first step of a block: the oscillator's cutoff, when it moved. */
    std::optional<float> modulatedCutoff (int numSamples);

    /** Drives the shown design with the controls changed since the last call; hold `designLock`. */
    void applyPendingControls();

    /** "Fc" and "Q" of the design from "Freq" and "Res". */
    void applyControlsToDesign();

    /** The rate a new design runs at: the prepared one, else the device's. */
    double designRate() const;

    juce::AudioBuffer<float> workBuffer;
    float lastCutoff = 0.0f;
    double preparedRate = 0.0;

    // A bit per parameter index changed since the shown design was last driven.
    std::atomic<int> pendingControls { 0 };

    JUCE_DECLARE_NON_COPYABLE (AutoFilterProcessor)
};
