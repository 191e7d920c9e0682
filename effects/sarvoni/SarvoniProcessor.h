#pragma once

#include "effects/compressor/CompressorProcessor.h"
#include "effects/graphic_eq/GraphicEQProcessor.h"

#include <array>

/** "Sarvoni": a tone colour made of a member graphic equaliser, an optional two-stage soft
    saturator ("Use Limiter") and an optional fixed second-order low-pass at 8 kHz ("Filter
    Mix").

    It also holds a compressor that it sets up, prepares and stores with its state but never
    runs. Its parameters are the base's "Enabled" and "Mix", the two switches and handles on the
    equaliser's "Q" and band gains. The members' complete states are stored as the children
    "GraphicEqualizer" (first) and "Compressor".

    Threads: `processInternal` runs on the audio thread and reads both switches once per block;
    the low-pass is designed only in `prepareInternal`. Blocks longer than the prepared size are
    processed in pieces.
*/
class SarvoniProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 38;

    /** Positions of the parameters in the parameter array; the band gains follow from 5 on. */
    enum ParameterIndex
    {
        enabledIndex = 0,
        mixIndex,
        useLimiterIndex,
        qIndex,
        filterMixIndex,
        firstBandIndex
    };

    /** The low-pass corner, held below half of low sample rates. */
    static constexpr double lowPassFrequency = 8000.0;

    SarvoniProcessor();
    ~SarvoniProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (int index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** The saturator: x / sqrt (x² + 1), then the cubic 1.5 x - 0.5 x³. Odd, within ±1. */
    static float saturate (float x) noexcept;

    /** Stores the play head like the base and hands it, null included, to both members. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The compressor's and then the equaliser's complete state, each inserted first. */
    void saveExtraState (juce::ValueTree tree) override;

    /** Restores each member from its child; a member without one stays as it is. */
    void restoreExtraState (juce::ValueTree tree) override;

    GraphicEQProcessor graphicEq;
    CompressorProcessor compressor;

private:
    void addParameters();
    MidiParam* addSwitch (const juce::String& name, const juce::String& displayName, juce::Colour colour);
    void setUpCompressor();
    void processPiece (juce::AudioBuffer<float>& piece, juce::MidiBuffer& midi, bool limiterOn, bool filterOn) noexcept;

    juce::AudioBuffer<float> workBuffer;
    std::array<juce::SingleThreadedIIRFilter, 2> lowPass;

    JUCE_DECLARE_NON_COPYABLE (SarvoniProcessor)
};
