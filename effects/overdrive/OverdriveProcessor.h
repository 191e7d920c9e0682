#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "dsp/harmonics/HarmonicGenerator.h"
#include "effects/base/InternalEffect.h"
#include "effects/compressor/CompressorProcessor.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

/** "Overdrive 5": a distortion in five stages. An input gain, a power-law shaper ("Fatten")
    and a cubic soft clip; harmonics of orders 2 to 5 mixed in by "Dist B" … "Dist E" (DC-free,
    soft-clipped); an inner MultiBand EQ as its tone stage and an inner Compressor; an output gain.

    A new Overdrive is switched off, and switched off it leaves blocks exactly as they come. The
    tone stage's band levels and the compressor's "Threshold" and "Ratio" appear under names of
    this effect; both inner states are stored as children. The output feeds `scopeFifo` with
    every tenth sample of the channels' mean, for the panel's scope.

    Threads: `processInternal` runs on the audio thread and, for blocks up to the prepared size,
    neither locks nor allocates.
*/
class OverdriveProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 18;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        enabledIndex = 0,
        mixIndex,
        preGainIndex,
        fattenIndex,
        distBIndex,
        distCIndex,
        distDIndex,
        distEIndex,
        loIndex,
        midIndex,
        midHiIndex,
        hiIndex,
        thresholdIndex,
        ratioIndex,
        gainIndex
    };

    /** Harmonic generators, orders 2 to 5, one per "Dist" control. */
    static constexpr int numHarmonics = 4;

    /** The scope takes every this many samples of the output. */
    static constexpr int scopeDecimation = 10;

    OverdriveProcessor();

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Stores the play head and hands it to the compressor, then to the tone stage. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The compressor's state, then the tone stage's. */
    void saveExtraState (juce::ValueTree tree) override;

    /** Loads the compressor and the tone stage, then puts "Pre Gain" back in shape. */
    void restoreExtraState (juce::ValueTree tree) override;

    /** The output's channel mean, every `scopeDecimation`th sample, for the panel. */
    SampleFifo scopeFifo;

    CompressorProcessor compressor;
    MultiBandEQProcessor toneStage;

private:
    void addParameters();
    void shapePreGain();
    void setUpCompressor();

    void processPiece (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept;
    void addHarmonics (int numSamples) noexcept;
    void feedScope (int numSamples) noexcept;

    static float gainOf (const MidiParam& decibels) noexcept;

    std::array<HarmonicGenerator, numHarmonics> harmonics;
    std::array<juce::dsp::IIR::Filter<float>, 2> dcFilters;
    bool dcFiltersDesigned = false;

    juce::AudioBuffer<float> generatorInput, harmonicsSum, mainBuffer;
    int preparedBlockSize = 0;
    int scopePhase = 0;

    JUCE_DECLARE_NON_COPYABLE (OverdriveProcessor)
};
