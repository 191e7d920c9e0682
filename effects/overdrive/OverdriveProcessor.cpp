/*
 * Distorts each incoming block in a stereo work buffer, mainBuffer, and copies the result back
 * over the block. The constructor builds the parameter array, sets the inner compressor up and
 * allocates work buffers; prepareInternal() then resizes them and designs the DC filters for the
 * sample rate. On the audio thread processInternal() hands pieces to processPiece(), where gain,
 * shapers, harmonics, tone stage and compressor rewrite mainBuffer in turn, so their order shapes
 * the sound. Generators, filters and inner stages are members that outlast a block, so a stage's
 * memory carries over from one piece to the next.
 */
#include "effects/overdrive/OverdriveProcessor.h"

#include "dsp/blocks/BlockChecks.h"
#include "dsp/blocks/BufferViews.h"
#include "effects/base/InnerProcessorState.h"
#include "effects/base/InternalEffectFactory.h"
#include "effects/overdrive/OverdriveShaping.h"

#include <cmath>

namespace
{
    // Must not exceed the size of dcFilters, which addHarmonics() indexes by channel.
    constexpr int workChannels = 2;

    /** The work buffers a new effect holds, so that it may run before being prepared. */
    constexpr int initialBlockSize = 512;

    /** "Pre Gain": −100 … 24 dB, centred on 0 dB; its minimum silences. */
    constexpr float lowestPreGain = -100.0f;
    constexpr float highestPreGain = 24.0f;
    constexpr float preGainCentre = 0.0f;
    constexpr float preGainDefaultProportion = 0.8064516f;

    /** "Fatten" 0 … 100 %, a quarter at the middle of the control. */
    constexpr float fullPercent = 100.0f;
    constexpr float fattenCentre = 25.0f;

    /** "Gain": 0 … 24 dB of make-up at the output. */
    constexpr float highestGain = 24.0f;

    /** The harmonics lose their offset below this. */
    constexpr double dcCutoffHz = 5.0;

    /** The inner compressor's own settings: automatic release, fast attack, short window and a
        touch of soft clip.
    */
    constexpr float compressorAttackMs = 0.25f;
    constexpr float compressorWindow = 128.0f;
    constexpr float compressorSoftClip = 1.0f;

    /** The scope's value for one output sample: the channels' mean. */
    constexpr float channelMean = 0.5f;
}

OverdriveProcessor::OverdriveProcessor()
    : InternalEffect ("Overdrive 5", effectTypeNumber)
{
    // Set before addParameters() constructs the "enabled" entry from enabledParam.
    // processInternal() tests enabledParam itself.
    enabledParam.setUnitValue (0.0f);
    addParameters();

    // Generator i answers to the control at distBIndex + i, so these orders must rise in the same
    // sequence as "Dist B" to "Dist E": i = 2 is "Dist D" and the fourth harmonic.
    for (int i = 0; i < numHarmonics; ++i)
        harmonics[(size_t) i].setOrder (HarmonicGenerator::lowestOrder + i);

    toneStage.presetTracking = false;
    compressor.presetTracking = false;
    setUpCompressor();

    for (auto* buffer : { &generatorInput, &harmonicsSum, &mainBuffer })
    {
        buffer->setSize (workChannels, initialBlockSize);
        buffer->clear();
    }

    // Matches the storage just allocated, so pieces processed before prepareInternal() has run
    // still fit the work buffers.
    preparedBlockSize = initialBlockSize;
    registerEffectParameters (*this);
}

// The order of the addParameter() calls must follow ParameterIndex, because getEffectParameter()
// finds an entry by its position alone. A parameter inserted here without its enum entry would
// shift every later control onto its neighbour's value.
void OverdriveProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> (enabledParam));
    addParameter (std::make_unique<MidiParam> (mixParam))->setDefaultValue (1.0f, true);

    addParameter (std::make_unique<MidiParam> ("Pre Gain", juce::NormalisableRange<float> (lowestPreGain, highestPreGain)));
    // Looks the parameter up at preGainIndex, so it can run only once this third entry has been
    // added.
    shapePreGain();
    getEffectParameter (preGainIndex).setUnitValue (0.0f);

    auto* fattenAmount = addParameter (std::make_unique<MidiParam> ("Fatten", juce::NormalisableRange<float> (0.0f, fullPercent)));
    fattenAmount->setUnits ("%");
    fattenAmount->setRange (0.0f, fullPercent);
    fattenAmount->setSkewForCentre (fattenCentre);
    fattenAmount->setUnitValue (0.0f);

    for (const auto* name : { "Dist B", "Dist C", "Dist D", "Dist E" })
    {
        auto* dist = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, fullPercent)));
        dist->setUnits ("%");
        dist->setRange (0.0f, fullPercent);
        dist->setUnitValue (0.0f);
    }

    using EQ = MultiBandEQProcessor;
    using Comp = CompressorProcessor;
    // These six fill loIndex to ratioIndex, so the list keeps the order of the enum. Each entry is
    // built from the inner effect's own parameter, since that is where the tone stage and the
    // compressor read their settings.
    const std::pair<const char*, MidiParam*> links[] {
        { "Lo", &toneStage.getEffectParameter (EQ::lowIndex) },
        { "Mid", &toneStage.getEffectParameter (EQ::midIndex) },
        { "Mid-Hi", &toneStage.getEffectParameter (EQ::midHiIndex) },
        { "Hi", &toneStage.getEffectParameter (EQ::hiIndex) },
        { "Threshold", &compressor.getEffectParameter (Comp::thresholdIndex) },
        { "Ratio", &compressor.getEffectParameter (Comp::ratioIndex) },
    };

    for (const auto& [name, source] : links)
        addParameter (std::make_unique<MidiParam> (name, *source))->setName (name);

    auto* gain = addParameter (std::make_unique<MidiParam> ("Gain", juce::NormalisableRange<float> (0.0f, highestGain)));
    gain->setUnits ("dB");
    gain->setRange (0.0f, highestGain);
    gain->setUnitValue (0.0f);
}

// Shared by construction and restoreExtraState(). The lower end has to stay at lowestPreGain, the
// level that gainOf() turns into silence.
void OverdriveProcessor::shapePreGain()
{
    auto& preGain = getEffectParameter (preGainIndex);
    preGain.setUnits ("dB");
    preGain.setRange (lowestPreGain, highestPreGain);
    preGain.setSkewForCentre (preGainCentre);
    preGain.setDefaultValue (preGainDefaultProportion, true);
}

// None of these four settings has a parameter in this effect's array. They belong to the
// compressor's own state, which saveExtraState() stores whole, and restoreExtraState() does not
// set them again.
void OverdriveProcessor::setUpCompressor()
{
    compressor.getEffectParameter (CompressorProcessor::autoReleaseIndex).setUnitValue (1.0f);
    compressor.getEffectParameter (CompressorProcessor::attackIndex).setUnitValue (compressorAttackMs);
    compressor.getEffectParameter (CompressorProcessor::windowIndex).setUnitValue (compressorWindow);
    compressor.getEffectParameter (CompressorProcessor::softClipIndex).setUnitValue (compressorSoftClip);
}

//==============================================================================
void OverdriveProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    // Both inner stages run through processBlock(), whose frame silences the block of an effect
    // that has no play head, so each needs it as well.
    compressor.setPlayHead (newPlayHead);
    toneStage.setPlayHead (newPlayHead);
}

void OverdriveProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    setPlayConfigDetails (workChannels, workChannels, sampleRate, maximumBlockSize);
    // A maximum of zero or less becomes 1, which keeps the piece length and the work buffers from
    // being empty.
    preparedBlockSize = juce::jmax (1, maximumBlockSize);

    for (auto* buffer : { &generatorInput, &harmonicsSum, &mainBuffer })
        buffer->setSize (workChannels, preparedBlockSize, true, true, true);

    for (auto& generator : harmonics)
        generator.prepare (preparedBlockSize);

    compressor.prepareToPlay (sampleRate, preparedBlockSize);
    toneStage.prepareToPlay (sampleRate, preparedBlockSize);

    // A second-order Butterworth high-pass; without a rate the harmonics keep their offset.
    dcFiltersDesigned = std::isfinite (sampleRate) && sampleRate > 2.0 * dcCutoffHz;

    // The cutoff has to lie below half the sample rate, hence a rate above 10 Hz for 5 Hz.
    // Otherwise addHarmonics() bypasses the filters.
    if (dcFiltersDesigned)
    {
        const auto coefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, dcCutoffHz);

        for (auto& filter : dcFilters)
        {
            // Both channels share one set of coefficients but keep separate memories. reset() also
            // sizes that memory for the new order, which spares the audio thread the allocation.
            filter.coefficients = coefficients;
            filter.reset();
        }
    }
}

// While switched off nothing runs at all: generators, filters and inner stages keep the memory of
// the last processed block, and the scope receives no values.
void OverdriveProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Switched off, the block is left exactly as it came.
    if (enabledParam.getUnitValue() == 0.0f || buffer.getNumChannels() == 0)
        return;

    processInPieces (buffer, preparedBlockSize, [this, &midi] (juce::AudioBuffer<float>& piece) { processPiece (piece, midi); });
}

void OverdriveProcessor::processPiece (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept
{
    const auto numSamples = block.getNumSamples();
    // Is 1 or 2, as processInternal() has already returned for a block without channels; the copy
    // below relies on that when it uses numChannels - 1 as an index.
    const auto numChannels = juce::jmin (block.getNumChannels(), workChannels);

    // A non-finite block would settle in the generators' and filters' memory for good.
    if (! isBlockFinite (block, numChannels))
    {
        block.clear();

        for (auto& generator : harmonics)
            generator.reset();

        for (auto& filter : dcFilters)
            filter.reset();

        return;
    }

    // applyGain(), clear() and the inner stages take their length from the buffer, so it must
    // equal this piece's. The last argument keeps the existing storage when the piece fits.
    for (auto* buffer : { &generatorInput, &harmonicsSum, &mainBuffer })
        buffer->setSize (workChannels, numSamples, false, false, true);

    // A mono block drives both channels of the stages.
    for (int channel = 0; channel < workChannels; ++channel)
        mainBuffer.copyFrom (channel, 0, block, juce::jmin (channel, numChannels - 1), 0, numSamples);

    mainBuffer.applyGain (gainOf (getEffectParameter (preGainIndex)));

    fatten (mainBuffer, workChannels, numSamples, getEffectParameter (fattenIndex).getProportion());
    // Bounds the signal to ±1 before the harmonic generators take it as their input.
    softClip (mainBuffer, workChannels, numSamples);

    addHarmonics (numSamples);

    toneStage.processBlock (mainBuffer, midi);
    compressor.processBlock (mainBuffer, midi);

    mainBuffer.applyGain (gainOf (getEffectParameter (gainIndex)));
    feedScope (numSamples);

    // A mono block takes back the left work channel only, and channels beyond the second stay as
    // they came.
    for (int channel = 0; channel < numChannels; ++channel)
        block.copyFrom (channel, 0, mainBuffer, channel, 0, numSamples);
}

// Every generator hears the same signal, because mainBuffer is changed only after the loop. Each
// works in place, so generatorInput is filled afresh for each order, and its result is added at
// the control's share: 50 % adds half of it.
void OverdriveProcessor::addHarmonics (int numSamples) noexcept
{
    harmonicsSum.clear();
    auto anyHarmonic = false;

    for (int i = 0; i < numHarmonics; ++i)
    {
        const auto amount = getEffectParameter ((ParameterIndex) (distBIndex + i)).getUnitValue() / fullPercent;

        // A generator whose control is at 0 costs nothing.
        if (amount == 0.0f)
            continue;

        generatorInput.makeCopyOf (mainBuffer, true);
        harmonics[(size_t) i].process (generatorInput);

        for (int channel = 0; channel < workChannels; ++channel)
            harmonicsSum.addFrom (channel, 0, generatorInput, channel, 0, numSamples, amount);

        anyHarmonic = true;
    }

    if (! anyHarmonic)
        return;

    // The offset has to go before the clip, or it would be clipped unevenly: a wave of ±0.8 raised
    // by 0.5 would flatten at 1 on top, while its lower peak of -0.3 would become about -0.44.
    if (dcFiltersDesigned)
    {
        for (int channel = 0; channel < workChannels; ++channel)
        {
            auto* samples = harmonicsSum.getWritePointer (channel);
            auto& filter = dcFilters[(size_t) channel];

            for (int i = 0; i < numSamples; ++i)
                samples[i] = filter.processSample (samples[i]);
        }
    }

    // Holds the summed harmonics to ±1 however many controls are up. Added to a main signal
    // already within ±1, they can reach ±2 at the tone stage.
    softClip (harmonicsSum, workChannels, numSamples);

    for (int channel = 0; channel < workChannels; ++channel)
        mainBuffer.addFrom (channel, 0, harmonicsSum, channel, 0, numSamples);
}

void OverdriveProcessor::feedScope (int numSamples) noexcept
{
    const auto* left = mainBuffer.getReadPointer (0);
    const auto* right = mainBuffer.getReadPointer (1);
    const auto count = (numSamples - scopePhase) / scopeDecimation;

    for (int m = 0; m < count; ++m)
    {
        const auto k = scopePhase % scopeDecimation + scopeDecimation * m;
        const auto value = (left[k] + right[k]) * channelMean;
        scopeFifo.write (&value, 1);
    }

    scopePhase = (numSamples + scopePhase) % scopeDecimation;
}

// Serves both the input and the output gain: 0 dB gives 1, 24 dB about 15.8, and -100 dB or less
// exactly 0. "Gain" starts at 0 dB, so only "Pre Gain" can silence.
float OverdriveProcessor::gainOf (const MidiParam& decibels) noexcept
{
    const auto level = decibels.getUnitValue();
    return level > lowestPreGain ? juce::Decibels::decibelsToGain (level, lowestPreGain) : 0.0f;
}

//==============================================================================
void OverdriveProcessor::saveExtraState (juce::ValueTree tree)
{
    appendPluginState (compressor, tree);
    appendPluginState (toneStage, tree);
}

void OverdriveProcessor::restoreExtraState (juce::ValueTree tree)
{
    loadPluginState (compressor, tree);
    loadPluginState (toneStage, tree);
    shapePreGain();
}
