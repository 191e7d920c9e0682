#pragma once

#include "dsp/blocks/FadeTailBuffer.h"
#include "dsp/blocks/SampleFifo.h"
#include "dsp/oscillators/RelaxedAtomic.h"
#include "dsp/resampling/VarispeedResampler.h"
#include "effects/base/InternalEffect.h"
#include "effects/measure_buffers/MeasureSnapshot.h"
#include "effects/measure_buffers/ReservedMeasure.h"

#include <atomic>
#include <limits>
#include <vector>

/** "Stutter": a tempo-locked grain repeater.

    The input is recorded without pause into a buffer one measure long, at the place the song's
    bar phase gives. While the stutter is on ("Enabled"), a grain — "Size" of the recorded
    measure from the grain start, faded in and out by "Fade" (1 ms at least) — loops at the rate
    "Freq" gives (semitones), read through a varispeed resampler. Moving "Position", or switching
    the stutter on while "Live" is on, starts a grain on the "Window" grid; with "Move" in
    measures, each loop moves the grain start on by "Move" grains and cuts it again. A grain cut
    short fades out through a tail ring. "Gate" makes the repeats replace the input (which fades
    out over 10 ms when the next grain starts); "Dynamics" ramps the output level towards the
    input's.

    Threads: `processInternal` runs on the audio thread. Parameter listeners and the two toggles
    run on whichever thread made the change: they only record requests (atomics) that the next
    block carries out at its start, so the grain and its positions have one writer. The grain
    start is published to "Position" from the message thread. A measure longer than the
    reservation is allocated on the message thread; meanwhile the input passes untouched.
*/
class StutterProcessor  : public InternalEffect,
                          private juce::Timer
{
public:
    static constexpr int effectTypeNumber = 49;

    enum ParameterIndex
    {
        enabledIndex = 0,
        mixIndex,
        sizeIndex,
        windowIndex,
        freqIndex,
        moveIndex,
        positionIndex,
        fadeIndex
    };

    StutterProcessor();
    ~StutterProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Holds a loaded "Move" inside its range again. */
    void restoreExtraState (juce::ValueTree tree) override;

    /** Records what the change asks of the next block. Any thread. */
    void parameterValueChanged (int index, float newValue) override;

    /** The panel's "Gate": the repeats replace the input; switching it on lets the input in
        again until the next grain starts. Any thread.
    */
    void setGateMode (bool shouldGate) noexcept;
    bool isGateMode() const noexcept                        { return gateMode.load(); }

    /** The panel's "Dynamics": the output level follows the input's. Any thread. */
    void setDynamicsMode (bool shouldFollow) noexcept       { dynamicsMode = shouldFollow; }
    bool isDynamicsMode() const noexcept                    { return dynamicsMode.load(); }

    //==============================================================================
    /** The grain and the window in samples of the current measure. Any thread. */
    double grainLengthSamples() const noexcept;
    double windowLengthSamples() const noexcept;

    /** The playback rate "Freq" asks for: 2^(semitones / 12), within 0.25..4. */
    float rateTarget() const noexcept;

    // What the panel reads while blocks run: values the audio thread publishes.
    int getMeasureLength() const noexcept                   { return publishedLength.get(); }
    int getGrainStart() const noexcept                      { return grainStart.load (std::memory_order_relaxed); }
    double getGrainReadPosition() const noexcept            { return publishedReadPosition.get(); }

    /** The grain's length in samples; audio thread. */
    int getGrainLength() const noexcept                     { return grainLength; }
    float getOutputGain() const noexcept                    { return levelMatch.getCurrentValue(); }
    float getDryGain() const noexcept                       { return dryGate.getCurrentValue(); }

    const juce::AudioBuffer<float>& getGrain() noexcept     { return grainView; }

    /** Each half of the measure lands here as soon as it has been recorded completely. */
    MeasureSnapshot halfSnapshot;

    /** A thinned copy of the input (channel 0, about 1000 samples a measure) for the panel. */
    SampleFifo historyFifo;

    /** The rates of the last block, one per output sample. */
    const std::vector<float>& getRates() const noexcept     { return rates; }

    /** Grains shorter than this share of the measure are never started. */
    static constexpr int shortestGrainDivision = 256;

private:
    //==============================================================================
    // StutterProcessor.cpp: parameters, state, requests.
    void addParameters();
    void addGrainTime (const char* name, const char* shortName, int syncRule);
    void configureMove();
    void timerCallback() override;

    // StutterBlock.cpp: the block and its grains.
    static constexpr float noPosition = -1.0f;
    static constexpr int atRecordPosition = -1;

    void processChunk (juce::AudioBuffer<float>& block, double barPhase, int offset) noexcept;
    bool followMeasure() noexcept;
    void carryOutRequests() noexcept;
    void record (const juce::AudioBuffer<float>& block, double barPhase, int offset) noexcept;
    void feedHistory (const juce::AudioBuffer<float>& block) noexcept;
    void renderGrain (juce::AudioBuffer<float>& block) noexcept;
    void fillReadBuffer (int readLength, double rateSum) noexcept;
    void startGrainAt (int position) noexcept;
    void rebuildGrain (bool withTail) noexcept;
    void matchLevel (juce::AudioBuffer<float>& block, float inputLevel) noexcept;
    void resetAfterBadInput() noexcept;
    bool isOn() const noexcept;

    static float stereoRms (const juce::AudioBuffer<float>& block) noexcept;
    static void applyRamp (juce::AudioBuffer<float>& block, juce::LinearSmoothedValue<float>& gain) noexcept;

    VarispeedResampler resampler;
    ReservedMeasure recordBuffer;
    ReservedRing grainBuffer;
    juce::AudioBuffer<float> grainView, readBuffer, renderBuffer;
    std::vector<float> rates;
    FadeTailBuffer fadeTail;

    juce::LinearSmoothedValue<float> rateSmoother { 1.0f }, dryGate { 1.0f }, levelMatch { 1.0f };

    int recordPosition = 0;
    std::atomic<int> grainStart { 0 };
    int grainLength = 0;
    double grainReadPosition = 0.0;
    float lastRate = 1.0f;
    int historyPhase = 0;
    int maximumChunk = 0;

    std::atomic<bool> gateMode { false }, dynamicsMode { false };

    RelaxedAtomic<int> publishedLength { ReservedMeasure::shortestMeasure };
    RelaxedAtomic<double> publishedReadPosition { 0.0 };

    // Requests for the next block (see the class notes).
    std::atomic<float> pendingPosition { noPosition };
    std::atomic<bool> pendingLiveStart { false }, pendingRebuild { false }, pendingDryOpen { false }, pendingRestart { false };

    // The grain start as "Position" shows it; the listener ignores the echo of its own update.
    std::atomic<float> publishedPosition { 0.0f };

    JUCE_DECLARE_NON_COPYABLE (StutterProcessor)
};
