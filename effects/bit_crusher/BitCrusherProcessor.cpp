/*
 * Crushes a copy of the input, adds filtered noise to it, sets the stereo width and writes the
 * result back over the input. The crushed signal and the noise live in two work buffers that every
 * step shares, and the order matters: the noise may be multiplied by the crushed signal, and the
 * width acts on the sum of both. Parameters are found by their position in the array, so the order
 * in which they are added has to match ParameterIndex. Restoring a state loads the inner filter
 * and then applies the crush ranges again.
 */
#include "effects/bit_crusher/BitCrusherProcessor.h"

#include "effects/base/InnerProcessorState.h"
#include "effects/base/InternalEffectFactory.h"
#include "effects/base/ModulatedDelayRings.h"
#include "effects/bit_crusher/GaussianNoise.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
    constexpr int workChannels = 2;

    /** The buffers a new effect holds, so that it may run before being prepared. */
    constexpr int initialBlockSize = 512;

    /** "Noise": −100 .. 0 dB, centred on −30 dB, starting at −60 dB; −100 dB is silence. */
    constexpr float lowestNoiseDb = -100.0f;
    constexpr float noiseCentreDb = -30.0f;
    constexpr float initialNoiseDb = -60.0f;

    /** "Bits": 2 .. 24, centred on 8. */
    constexpr float fewestBits = 2.0f;
    constexpr float mostBits = 24.0f;
    constexpr float bitsCentre = 8.0f;

    /** "Rate Redux": hold each sample over 1 (no reduction) .. 200 samples, centred on 10. */
    constexpr float shortestHold = 1.0f;
    constexpr float longestHold = 200.0f;
    constexpr float holdCentre = 10.0f;

    /** "Spread": 0 % (mono) .. 200 % (double side), starting at 150 %. */
    constexpr float widestSpread = 200.0f;
    constexpr float initialSpread = 150.0f;

    /** Parameters that switch on a MIDI value rather than follow it. */
    constexpr int toggleMidiMode = 1;

    /** Linked filter parameters show "Filter " and this much of the filter's own name. */
    constexpr int filterNameLength = 10;

    constexpr int scopeCapacity = 1000;

    const juce::Identifier filterChild ("filter");
}

BitCrusherProcessor::BitCrusherProcessor()
    : InternalEffect ("BitCrusher", effectTypeNumber)
{
    addParameters();

    sizeBuffers (initialBlockSize);
    filter.presetTracking = false;

    for (auto& fifo : scopeFifos)
        fifo.setSize (scopeCapacity);

    registerEffectParameters (*this);
}

BitCrusherProcessor::~BitCrusherProcessor() = default;

// The order of the calls is the order of ParameterIndex: enabled and mix at 0 and 1, noise to
// noise mode at 2 to 5, the filter's from 6 to 13, spread at 14. A parameter inserted here without
// its enum entry shifts every later lookup.
void BitCrusherProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> (enabledParam));
    addParameter (std::make_unique<MidiParam> (mixParam))->setDefaultValue (0.5f, true);

    auto* noise = addParameter (std::make_unique<MidiParam> ("Noise", juce::NormalisableRange<float> (0.0f, 1.0f)));
    noise->setUnits ("dB");
    noise->setFullRange (lowestNoiseDb, 0.0f);
    noise->setRange (lowestNoiseDb, 0.0f);
    noise->setSkewForCentre (noiseCentreDb);
    noise->setUnitValue (initialNoiseDb);
    noise->setDefaultValue (0.5f, true);

    auto* bits = addParameter (std::make_unique<MidiParam> ("Bits", juce::NormalisableRange<float> (0.0f, 1.0f)));
    bits->getValueObject()->setWholeNumbers (true);
    bits->setDefaultValue (0.5f, true);

    auto* rate = addParameter (std::make_unique<MidiParam> ("Rate Reduction", juce::NormalisableRange<float> (0.0f, 1.0f)));
    rate->setName ("Rate Redux");
    rate->getValueObject()->setWholeNumbers (true);

    // Looks up "Bits" and "Rate Redux" by index, so both must have been added by now. The skews
    // follow it because their centres, 8 and 10, lie outside the 0 to 1 range the parameters were
    // made with.
    setCrushRanges();
    bits->setSkewForCentre (bitsCentre);
    rate->setUnitValue (shortestHold);
    rate->setSkewForCentre (holdCentre);

    auto* mode = addParameter (std::make_unique<MidiParam> ("Noise Mode", juce::NormalisableRange<float> (0.0f, 1.0f)));
    mode->getValueObject()->setWholeNumbers (true);
    mode->setMidiMode (toggleMidiMode);
    mode->setUnitValue (1.0f);
    mode->setDefaultValue (1.0f, true);

    addFilterParameters();

    auto* spread = addParameter (std::make_unique<MidiParam> ("Spread", juce::NormalisableRange<float> (0.0f, widestSpread)));
    spread->setUnits ("%");
    spread->setUnitValue (initialSpread);
}

void BitCrusherProcessor::addFilterParameters()
{
    // The cast makes the calls on filterArray use ObjectWithParamArray, whose getParameter gives
    // the MidiParam that each new parameter is built from.
    const auto& filterArray = static_cast<const ObjectWithParamArray&> (filter);

    // The enum leaves eight places for these, 6 to 13. "Spread" is added right after them and is
    // found at 14 only if the filter has exactly eight parameters.
    for (int i = 0; i < filterArray.getNumParameters(); ++i)
    {
        const auto name = "Filter " + filter.getParameterName (i, filterNameLength).substring (0, filterNameLength);
        addParameter (std::make_unique<MidiParam> (name, *filterArray.getParameter (i)))->setName (name);
    }

    ObjectWithParamArray::addParameterGroup (firstFilterIndex + 1, lastFilterIndex, "Filter");
}

// Runs both when the parameters are made and after a state is restored, so either way the two
// controls end with the same limits.
void BitCrusherProcessor::setCrushRanges()
{
    const std::tuple<ParameterIndex, float, float> ranges[] {
        { bitsIndex, fewestBits, mostBits }, { rateReduxIndex, shortestHold, longestHold }
    };

    for (const auto& [index, lowest, highest] : ranges)
    {
        auto& parameter = getEffectParameter (index);
        parameter.setFullRange (lowest, highest);
        parameter.setRange (lowest, highest);

        // The value is held inside the range, whatever range it was made or stored with.
        parameter.getValueObject()->setValue (juce::jlimit (lowest, highest, parameter.getUnitValue()));
    }
}

void BitCrusherProcessor::sizeBuffers (int numSamples)
{
    for (auto* buffer : { &noiseBuffer, &mainBuffer })
    {
        // The last flag keeps storage that is already large enough: after 512 samples, a block of
        // 300 and a return to 512 allocate nothing. Old contents are not kept, and both buffers
        // end up silent.
        buffer->setSize (workChannels, numSamples, false, true, true);
        buffer->clear();
    }
}

//==============================================================================
void BitCrusherProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    // The filter is a separate processor held as a member, so the play head has to be passed on to
    // it.
    filter.setPlayHead (newPlayHead);
}

void BitCrusherProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    filter.prepareToPlay (sampleRate, maximumBlockSize);
    sizeBuffers (maximumBlockSize);
}

void BitCrusherProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto n = buffer.getNumSamples();
    // At most the first two channels are processed; further channels of the buffer leave as they
    // came in.
    const auto channels = juce::jmin (workChannels, buffer.getNumChannels());

    if (shared->deviceSetup.sampleRate == 0.0 || n == 0 || channels == 0)
        return;

    // The length must match exactly, not merely suffice, because the filter and the finite check
    // take whole buffers and would otherwise run over samples that are not part of this block.
    if (n != noiseBuffer.getNumSamples())
        sizeBuffers (n);

    for (int c = 0; c < channels; ++c)
        mainBuffer.copyFrom (c, 0, buffer, c, 0, n);

    // The second argument is the level treated as silence, so −100 dB gives a gain of exactly 0,
    // while −60 dB gives 0.001.
    const auto noiseGain = juce::Decibels::decibelsToGain (getEffectParameter (noiseIndex).getUnitValue(), lowestNoiseDb);
    // Whole-number controls are read rounded: a skewed control's round trip may store 3.9999998 for 4.
    crush (n, std::round (getEffectParameter (bitsIndex).getUnitValue()), (int) std::lround (getEffectParameter (rateReduxIndex).getUnitValue()));
    // Has to follow crush, because in the following mode the noise is multiplied by the crushed
    // samples in mainBuffer.
    makeNoise (n, noiseGain, getEffectParameter (noiseModeIndex).getUnitValue() != 0.0f);

    // The filter gets the noise alone, before it is added, so the crushed signal itself is never
    // filtered.
    filter.processBlock (noiseBuffer, midi);

    for (int c = 0; c < workChannels; ++c)
        mainBuffer.addFrom (c, 0, noiseBuffer, c, 0, n);

    // The 0 to 200 % control becomes a width of 0 to 1: 150 % gives 0.75, which applyWidth doubles
    // to a side gain of 1.5.
    applyWidth (n, getEffectParameter (spreadIndex).getUnitValue() / widestSpread);

    // A non-finite input (or one so loud that the width overflows) leaves a silent block; the
    // inner filter starts again from rest by itself when its noise was not finite.
    if (! ModulatedDelayRings::isFinite (mainBuffer))
    {
        mainBuffer.clear();
        noiseBuffer.clear();
    }

    // Comes after the finite check, so the scope queues receive zeros instead of the samples of a
    // rejected block.
    feedScope (n);

    for (int c = 0; c < channels; ++c)
        buffer.copyFrom (c, 0, mainBuffer, c, 0, n);
}

void BitCrusherProcessor::crush (int n, float bits, int holdLength) noexcept
{
    // With a power-of-two step, x − fmod (x, step) is exactly trunc (x / step) × step.
    const auto levels = std::exp2 (bits);
    // With 2 bits there are 4 levels per unit and a step of 0.25: 0.8 becomes 3.2, is cut to 3 and
    // returns as 0.75, and −0.8 returns as −0.75. Anything smaller than one step becomes 0.
    const auto step = 1.0f / levels;

    for (int c = 0; c < workChannels; ++c)
    {
        auto* x = mainBuffer.getWritePointer (c);

        for (int j = 0; j < n; ++j)
            x[j] = std::trunc (x[j] * levels) * step;

        // With 8 samples and a hold of 3 the groups start at 0, 3 and 6; the last is cut at the
        // block's end and holds sample 6 over sample 7 only.
        if (holdLength > 1)
            for (int groupStart = 0; groupStart < n; groupStart += holdLength)
                std::fill (x + groupStart + 1, x + juce::jmin (n, groupStart + holdLength), x[groupStart]);
    }
}

void BitCrusherProcessor::makeNoise (int n, float gain, bool followSignal) noexcept
{
    auto* left = noiseBuffer.getWritePointer (0);
    GaussianNoise::fill (left, n, GaussianNoise::seedFromClock());
    juce::FloatVectorOperations::multiply (left, juce::jlimit (0.0f, 1.0f, gain), n);
    // Both sides start from the same noise, so it sits in the middle of the image until the signal
    // or the filter makes them differ.
    noiseBuffer.copyFrom (1, 0, left, n);

    // Each side is multiplied by its own crushed channel, so the noise vanishes where the signal
    // is zero and is halved where the signal is 0.5.
    if (followSignal)
        for (int c = 0; c < workChannels; ++c)
            juce::FloatVectorOperations::multiply (noiseBuffer.getWritePointer (c), mainBuffer.getReadPointer (c), n);
}

void BitCrusherProcessor::applyWidth (int n, float width) noexcept
{
    auto* left = mainBuffer.getWritePointer (0);
    auto* right = mainBuffer.getWritePointer (1);

    for (int i = 0; i < n; ++i)
    {
        // With left 0.5, right −0.1 and width 0.75, mid is 0.2 and side −0.45, which gives 0.65
        // and −0.25. Both sums are formed before either sample is overwritten.
        const auto mid = (left[i] + right[i]) * 0.5f;
        const auto side = 2.0f * width * ((right[i] - left[i]) * 0.5f);
        left[i] = mid - side;
        right[i] = mid + side;
    }
}

void BitCrusherProcessor::feedScope (int n) noexcept
{
    // Whole steps of the decimation that fit after the phase; the phase then moves by the block.
    const auto start = scopePhase % scopeDecimation;

    // When the block is shorter than the phase the count truncates to 0 and nothing is written.
    // Both queues get their sample in the same step, so they stay equally filled.
    for (int m = 0; m < (n - scopePhase) / scopeDecimation; ++m)
        for (int c = 0; c < workChannels; ++c)
            scopeFifos[(size_t) c].write (mainBuffer.getReadPointer (c) + start + scopeDecimation * m, 1);

    scopePhase = (n + scopePhase) % scopeDecimation;
}

//==============================================================================
void BitCrusherProcessor::saveExtraState (juce::ValueTree tree)
{
    appendPluginState (filter, tree.getOrCreateChildWithName (filterChild, nullptr));
}

void BitCrusherProcessor::restoreExtraState (juce::ValueTree tree)
{
    // A state without this child gets an empty one, so the filter is always handed an existing
    // tree.
    loadPluginState (filter, tree.getOrCreateChildWithName (filterChild, nullptr));
    setCrushRanges();
    // Sent last, so that listeners find the filter and the limited values already in place.
    sendChangeMessage();
}
