#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "effects/auto_filter/AutoFilterProcessor.h"

#include <array>

/** "BitCrusher": cuts the input to fewer bits and holds samples to lower its rate, adds Gaussian
    noise that can follow the crushed signal ("Noise Mode") and is shaped by an inner auto
    filter, and finally sets the stereo width ("Spread"). Every tenth output sample of each side
    goes to a scope queue for the panel.

    The inner filter's parameters appear in the array as "Filter …" (the group "Filter"); its
    state travels in the child "filter".

    Threads: blocks run on the audio thread in two member buffers sized when prepared, without
    locking or allocating at a steady block size; the panel only reads the scope queues.
*/
class BitCrusherProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 17;

    /** Every scopeDecimation-th sample goes to the scope queues. */
    static constexpr int scopeDecimation = 10;

    enum ParameterIndex
    {
        enabledIndex = 0,
        mixIndex,
        noiseIndex,
        bitsIndex,
        rateReduxIndex,
        noiseModeIndex,
        firstFilterIndex,
        lastFilterIndex = firstFilterIndex + 7,
        spreadIndex
    };

    BitCrusherProcessor();
    ~BitCrusherProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The inner filter's state in the child "filter". */
    void saveExtraState (juce::ValueTree tree) override;

    /** The inner filter from the child "filter", then the ranges of "Bits" and "Rate Redux"
        again; listeners hear a change message.
    */
    void restoreExtraState (juce::ValueTree tree) override;

    AutoFilterProcessor filter;
    std::array<SampleFifo, 2> scopeFifos;

private:
    void addParameters();
    void addFilterParameters();
    void setCrushRanges();
    void sizeBuffers (int numSamples);

    /** Cuts each sample towards zero to a multiple of 2^-bits, then holds every holdLength-th
        sample over the ones after it (the groups start afresh with each block).
    */
    void crush (int n, float bits, int holdLength) noexcept;

    /** Gaussian noise at gain on both noise channels, following the crushed signal when asked. */
    void makeNoise (int n, float gain, bool followSignal) noexcept;

    /** Mid stays, side is scaled by 2 × width (width 0.5 leaves the image as it is). */
    void applyWidth (int n, float width) noexcept;

    void feedScope (int n) noexcept;

    juce::AudioBuffer<float> noiseBuffer, mainBuffer;
    int scopePhase = 0;

    JUCE_DECLARE_NON_COPYABLE (BitCrusherProcessor)
};
