/*
 * Sends audio through an inner graphic equaliser, then optionally through a soft saturation curve
 * and a low-pass filter. processInternal reads the two switches and hands the block to
 * processPiece in lengths the work buffer can hold. The work is done on a stereo copy, and the
 * channels the block has are written back. The inner effects share this effect's play head,
 * preparation and saved state, but are kept out of preset tracking.
 */
#include "effects/sarvoni/SarvoniProcessor.h"

#include "dsp/blocks/BufferViews.h"
#include "effects/base/InternalEffectFactory.h"
#include "plugin/frame/SubEffectState.h"

namespace
{
    constexpr int numChannels = 2;

    /** The block a new effect holds until it is prepared. */
    constexpr int initialBlockSize = 512;

    /** The switches' colours: teal at half brightness, purple at 0.3. */
    const juce::Colour limiterColour = juce::Colour (0, 128, 128).withBrightness (0.5f);
    const juce::Colour filterColour = juce::Colour (128, 0, 128).withBrightness (0.3f);

    using Comp = CompressorProcessor::ParameterIndex;

    /** The compressor's set-up, each value set only when it differs. */
    const std::pair<Comp, float> compressorSettings[] {
        { Comp::autoReleaseIndex, 1.0f }, { Comp::attackIndex, 0.25f }, { Comp::windowIndex, 128.0f },
        { Comp::softClipIndex, 1.0f },    { Comp::autoMakeupIndex, 1.0f },
    };
}

SarvoniProcessor::SarvoniProcessor()
    : InternalEffect ("Sarvoni", effectTypeNumber)
{
    // The buffer's length is also the piece length in processInternal, so it must not be zero even
    // before the first preparation.
    workBuffer.setSize (numChannels, initialBlockSize);
    enabledParam.setUnitValue (0.0f);
    addParameters();
    graphicEq.presetTracking = false;
    compressor.presetTracking = false;
    setUpCompressor();
    registerEffectParameters (*this);
}

SarvoniProcessor::~SarvoniProcessor() = default;

void SarvoniProcessor::addParameters()
{
    // The order of the additions fixes the positions: switch, mix, limiter, the equaliser's Q and
    // the filter switch take 0 to 4, and band k follows at 5 + k. The indices read in
    // processInternal depend on it.
    addParameter (std::make_unique<MidiParam> (enabledParam));
    addParameter (std::make_unique<MidiParam> (mixParam))->setDefaultValue (1.0f, true);
    addSwitch ("Use Limiter", "Limit", limiterColour);
    addParameter (std::make_unique<MidiParam> (graphicEq.getEffectParameter (GraphicEQProcessor::qIndex)));

    auto* filter = addSwitch ("Filter Mix", "Filter", filterColour);
    filter->setDefaultValue (1.0f, true);
    // Sets the current value as well as the default, so the low-pass is on in a new effect.
    filter->setNormalisedValue (1.0f, true, 0.0);

    for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
        addParameter (std::make_unique<MidiParam> (graphicEq.getBandGain (k)));
}

MidiParam* SarvoniProcessor::addSwitch (const juce::String& name, const juce::String& displayName, juce::Colour colour)
{
    auto* toggle = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f)));
    toggle->setName (displayName);
    toggle->setMidiMode (1);
    toggle->getValueObject()->setColour (colour);
    return toggle;
}

void SarvoniProcessor::setUpCompressor()
{
    for (const auto& [index, value] : compressorSettings)
    {
        auto& parameter = compressor.getEffectParameter (index);

        if (parameter.getUnitValue() != value)
            parameter.setUnitValue (value);
    }
}

float SarvoniProcessor::saturate (float x) noexcept
{
    // Squeezes ordinary levels into the range from -1 to 1: an input of 1 gives 0.707. A NaN fails
    // both comparisons below and comes out as NaN.
    const auto bounded = x / std::sqrt (x * x + 1.0f);

    if (bounded > 1.0f)
        return 1.0f;

    if (bounded < -1.0f)
        return -1.0f;

    // The cubic reaches exactly 1 at 1 with a flat slope, so loud peaks round off without a
    // corner. An input of 1 ends at about 0.884, while a quiet 0.1 ends at about 0.149, a gain of
    // nearly 1.5.
    return 1.5f * bounded - 0.5f * bounded * bounded * bounded;
}

//==============================================================================
void SarvoniProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    compressor.setPlayHead (newPlayHead);
    graphicEq.setPlayHead (newPlayHead);
}

void SarvoniProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    const auto blockSize = juce::jmax (1, maximumBlockSize);
    setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
    // The flags keep the existing samples, zero any added space and reuse the memory when it is
    // already large enough.
    workBuffer.setSize (numChannels, blockSize, true, true, true);

    compressor.prepareToPlay (sampleRate, blockSize);
    graphicEq.prepareToPlay (sampleRate, blockSize);

    // Setting coefficients keeps the filters' state.
    const auto corner = juce::jmin (lowPassFrequency, GraphicEQProcessor::highestCornerShare * sampleRate);
    const auto coefficients = juce::IIRCoefficients::makeLowPass (sampleRate, corner);

    for (auto& filter : lowPass)
        filter.setCoefficients (coefficients);
}

void SarvoniProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Both switches are read once per block, so a change halfway through cannot split the block's
    // pieces between two settings. Any proportion other than 0 counts as on.
    const auto limiterOn = getEffectParameter (useLimiterIndex).getProportion() != 0.0f;
    const auto filterOn = getEffectParameter (filterMixIndex).getProportion() != 0.0f;

    processInPieces (buffer, workBuffer.getNumSamples(), [&] (juce::AudioBuffer<float>& piece)
    {
        processPiece (piece, midi, limiterOn, filterOn);
    });
}

void SarvoniProcessor::processPiece (juce::AudioBuffer<float>& piece, juce::MidiBuffer& midi, bool limiterOn, bool filterOn) noexcept
{
    const auto numSamples = piece.getNumSamples();
    const auto channels = juce::jmin (piece.getNumChannels(), numChannels);
    auto work = viewOf (workBuffer, numChannels, numSamples);
    // A mono block fills just the first channel; clearing keeps the previous piece's samples out
    // of the second, which the equaliser also processes.
    work.clear();

    for (int channel = 0; channel < channels; ++channel)
        work.copyFrom (channel, 0, piece, channel, 0, numSamples);

    graphicEq.processBlock (work, midi);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = work.getWritePointer (channel);

        // Saturation comes before the low-pass, so the filter can also soften the harmonics that
        // the curve adds.
        if (limiterOn)
            for (int i = 0; i < numSamples; ++i)
                samples[i] = saturate (samples[i]);

        // One filter per channel, since each keeps its own history between pieces. While switched
        // off, that history stands still.
        if (filterOn)
            lowPass[(size_t) channel].processSamples (samples, numSamples);
    }

    // Copies back at most two channels; further channels of the block keep their input.
    for (int channel = 0; channel < channels; ++channel)
        piece.copyFrom (channel, 0, work, channel, 0, numSamples);
}

//==============================================================================
void SarvoniProcessor::saveExtraState (juce::ValueTree tree)
{
    SubEffectState::writeSubEffectState (compressor, tree);
    SubEffectState::writeSubEffectState (graphicEq, tree);
}

void SarvoniProcessor::restoreExtraState (juce::ValueTree tree)
{
    // Both states come from the same tree that saveExtraState writes them to, so an inner effect
    // added there needs its counterpart here.
    SubEffectState::readSubEffectState (compressor, tree);
    SubEffectState::readSubEffectState (graphicEq, tree);
}
