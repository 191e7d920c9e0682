#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "dsp/blocks/WetDryCrossfade.h"
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/chorus/ChorusProcessor.h"
#include "effects/flanger/FlangerProcessor.h"
#include "effects/lfo/WaveGenProcessor.h"

#include <array>

/** The "RingMod": the input multiplied by a tempo-synced carrier from an inner "LFO" wave
    generator (the right channel's carrier inverted), then run through three optional sections,
    each a complete effect of its own: a Flanger, a Chorus and an AutoFilter, in that order. Each
    section has its switch and its "Mix", which the RingMod applies itself. The output is wet only.

    The sections are never in the rack: they are prepared, processed, saved and loaded only here.
*/
class RingModProcessor  : public ModulatedDelayEffect
{
public:
    enum ParameterIndex
    {
        enabledIndex = 0,
        mixIndex,
        freqIndex,
        skewIndex,
        phaseIndex,
        toneIndex,
        toneDepthIndex,
        flangerEnableIndex,
        flangerMixIndex,
        flangerFreqIndex,
        flangerFeedbackIndex,
        chorusEnableIndex,
        chorusMixIndex,
        chorusFreqIndex,
        chorusDepthIndex,
        filterEnableIndex,
        filterMixIndex,
        filterFreqIndex,
        filterResIndex
    };

    static constexpr int effectTypeNumber = 32;

    /** The scope receives every 16th sample of work + carrier. */
    static constexpr int scopeDecimation = 16;

    RingModProcessor();

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The children "AutoFilter", "Chorus", "Flanger" and "LFO", in that order. */
    void saveExtraState (juce::ValueTree tree) override;
    void restoreExtraState (juce::ValueTree tree) override;

    WaveGenProcessor carrier;
    FlangerProcessor flanger;
    ChorusProcessor chorus;
    AutoFilterProcessor filter;
    SampleFifo scopeFifo;

private:
    struct Section
    {
        InternalPlugin& effect;
        WetDryCrossfade::Level mixLevel;
    };

    void configureCarrier();
    void addParameters();
    void configureSections();
    void processChunk (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi);
    void runSection (Section& section, juce::AudioBuffer<float>& work, juce::MidiBuffer& midi);
    void feedScope (const juce::AudioBuffer<float>& work, int n) noexcept;

    juce::AudioBuffer<float> carrierBuffer, workBuffer, sectionDry;
    std::array<Section, 3> sections { { { flanger, {} }, { chorus, {} }, { filter, {} } } };
    int preparedBlockSize = 0;
    int scopePhase = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingModProcessor)
};
