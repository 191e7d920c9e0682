#pragma once

#include "effects/base/InternalEffect.h"
#include "effects/fft/FFTProcessor.h"

#include <complex>
#include <vector>

/** "Vocoder": a phase-vocoder pitch shifter of up to two octaves either way.

    Channel 0 is analysed in frames of N samples (the prepared block size raised to a power of
    two) every H = N / 4 samples; every partial moves by 2^(semitones / 12) while keeping its
    timing, and the frames are put back together by overlap-add. Both output channels carry the
    result; channel 1's input is not used.

    Input is gathered hop by hop across blocks, so every sample is analysed whatever the block
    size. A hop's output is complete once its input is: at block sizes that are a multiple of H
    the output is ready within the block; at others it is delayed by the smallest amount that
    keeps every block full (`getLatencySamples`).

    The transform engine, its work area and its Hann window are those of an embedded analyser,
    whose own processing never runs. All arrays are sized in `prepareInternal`; the audio thread
    neither locks nor allocates.
*/
class Vocoder  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 28;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        mixIndex = 0,
        pitchShiftIndex
    };

    /** "Pitch Shift" spans two octaves either way. */
    static constexpr float largestShiftSemitones = 24.0f;

    Vocoder();

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** The transform size in use: the prepared block size raised to a power of two. */
    int getTransformSize() const noexcept                        { return transformSize; }

    /** Stores the play head and hands it to the embedded analyser. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    /** Sizes the transform for the block size and clears every frame, phase and overlap. */
    void prepareInternal (double sampleRate, int maximumBlockSize) override;

    /** Shifts channel 0 and writes the result to channels 0 and 1. */
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Tells the editor, once a device runs, that a parameter moved. */
    void parameterValueChanged (int parameterIndex, float newValue) override;

private:
    void addParameters();
    void resizeArrays (int frameSize, int maximumBlockSize);

    /** Takes the block's input, hop by hop, and queues every finished hop's output. */
    void analyseAndResynthesise (const float* input, int numSamples, float ratio) noexcept;

    /** One hop: analysis, pitch map, synthesis and overlap-add of the frame. */
    void processHop (float ratio) noexcept;
    void analyse() noexcept;
    void mapPitch (float ratio) noexcept;
    void synthesise() noexcept;
    void queueFinishedHop() noexcept;

    /** Moves up to numSamples queued output samples into output; silence where none is ready. */
    void takeOutput (float* output, int numSamples) noexcept;

    FFTProcessor transform;

    std::vector<float> analysisFrame, synthesisFrame;
    std::vector<std::complex<float>> outputSpectrum;
    std::vector<float> binMagnitude, lastPhase, binFrequency;
    std::vector<float> shiftedMagnitude, shiftedFrequency, phaseSum;

    /** The overlap-add sum, from the start of the next hop to be finished. */
    std::vector<float> outputAccumulator;

    /** Finished output waiting for its block: `readyCount` samples from the start. */
    std::vector<float> outputQueue;
    int readyCount = 0;

    /** Samples handed out as silence because their hop was not finished; dropped when it is. */
    int outputDebt = 0;

    int transformSize = 0, hopSize = 0, preparedBlockSize = 0;

    /** Input samples of the current hop gathered so far. */
    int gatheredCount = 0;

    JUCE_DECLARE_NON_COPYABLE (Vocoder)
};
