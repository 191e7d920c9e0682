#pragma once

#include "effects/fft/FFTProcessor.h"
#include "effects/base/DesignHandOver.h"
#include "platform/dsp_filters/DesignCatalogue.h"

#include <array>

#include <atomic>
#include <memory>

/** "Dynamic Filter": a stereo filter whose design (any of the design catalogue's families and
    types) can be exchanged while it runs. "Dynamic" means exactly this exchange; there is no
    envelope or oscillator.

    "Freq" drives the design's frequency. Parameter 2 takes the design's level role (gain, else
    stop-band attenuation, else ripple) and parameter 3 its width role (bandwidth in octaves,
    else in Hz, else Q, else slope); both are relabelled and re-ranged for each design. A
    parameter reaches the design as its position (0..1) through the design's own mapping, and
    the design glides to it over 1024 samples. The filtered block feeds an embedded analyser for
    the panel's spectrum.

    The parametric equaliser uses instances as its bands: it clears `runAnalyser`, hands them
    shelf designs through `setFilter` and relabels them with `updateParameterLabels`.

    Threads: the audio thread filters with a design of its own and never waits (see
    `DesignHandOver`): parameter changes, from any thread, are only noted; exchanges,
    preparation and every reader of `getDesign` hold `designLock` and work on the shown design,
    which the audio thread takes over at a block when it finds the lock free. Designs are
    created before the lock is taken, so nothing allocates under it.
*/
class DynFilterProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 14;

    /** The glide of every design the effect makes (samples). */
    static constexpr int transitionSamples = 1024;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        mixIndex = 0,
        freqIndex,
        levelIndex,
        widthIndex
    };

    DynFilterProcessor();
    ~DynFilterProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Makes `newDesign` the design in use (from the next block; its shown twin at once) and
        lets the previous one go. Once prepared, the new design also takes the sample rate, the
        labels follow it and a change message goes out. A kind the catalogue does not list
        changes nothing.
    */
    void setFilter (std::unique_ptr<Dsp::Filter> newDesign);

    /** Replaces the design by the catalogue's (family, type) in four steps: a one-channel holder
        takes over every parameter it shares with the current design, becomes the design, a
        gliding stereo design takes the holder's values, and becomes the design in its turn. The
        new design starts at once, with an empty signal history. Returns false, changing
        nothing, for a pair the catalogue does not list.
    */
    bool exchangeDesign (int familyId, int typeId);

    /** The four steps of `exchangeDesign` (under `designLock`) for products made beforehand. */
    void installDesign (Dsp::DesignCatalogue::Products products);

    /** Applies the level and width labels, ranges and units of the current design to
        parameters 2 and 3.
    */
    void updateParameterLabels();

    /** The shown design, with every parameter change so far: what the running design takes
        over. Hold `designLock` while using it.
    */
    Dsp::Filter* getDesign();

    /** The design the audio thread filters with, brought in step: for the audio thread, or a
        thread that knows no block runs (tests, benchmarks).
    */
    Dsp::Filter* getRunningDesign()                     { return designs.getRunningWhileStopped(); }

    /** The sample rate of the last preparation (0 before the first). */
    double getPreparedSampleRate() const noexcept       { return sampleRate; }

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double newSampleRate, int blockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override;

    /** The design's family and type, so that a reload rebuilds the chosen filter. */
    void saveExtraState (juce::ValueTree tree) override;
    void restoreExtraState (juce::ValueTree tree) override;

    /** Passes parameters 1 to 3 on to the design. */
    void parameterValueChanged (int index, float newValue) override;

    /** Feed the analyser with each filtered block; the equaliser clears it for its bands. */
    std::atomic<bool> runAnalyser { true };

    /** The shown design and the audio thread's, and the lock of the shown one. */
    DesignHandOver designs;
    juce::CriticalSection& designLock = designs.lock;

    /** Pass-through spectrum capture of the filtered block. */
    FFTProcessor analyser;

private:
    void addParameters();

    /** Parameter `index`'s position through the design's mapping into design parameter
        `designIndex`; false when the design has no such parameter.
    */
    bool driveDesign (int designIndex, ParameterIndex index);

    /** True when the design in use has these catalogue ids. */
    bool isDesignInUse (int familyId, int typeId) const;

    /** Hands a pair of the same kind over (hold no lock or `designLock`). */
    void install (std::unique_ptr<Dsp::Filter> shown, std::unique_ptr<Dsp::Filter> running);

    /** The design indices of parameters 1 to 3 in the shown design; hold `designLock`. */
    void noteDesignRoles();

    /** Drives the shown design with the controls changed since the last call; hold `designLock`. */
    void applyPendingControls();

    double sampleRate = 0.0;

    // Per control (1 to 3): its design parameter index, -1 when the design has no such role.
    std::array<std::atomic<int>, 3> roleIndices { -1, -1, -1 };

    // A bit per parameter index changed since the shown design was last driven.
    std::atomic<int> pendingControls { 0 };

    JUCE_DECLARE_NON_COPYABLE (DynFilterProcessor)
};
