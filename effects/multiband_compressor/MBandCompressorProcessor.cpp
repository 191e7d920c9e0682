/*
 * Splits each block into three bands, compresses each band in place, blends it with a delayed dry
 * copy and sums the bands back into the block. The compressors are whole plugins driven from here,
 * while `splitter` filters no audio in this code and lends its Mix parameter. Parameter order
 * matters: the constructor adds three mixes and then eight settings per band, and the latency
 * update finds the lookaheads by that arithmetic. Preparation must come before processing, since
 * it sizes the band buffers and delays that every piece is viewed through.
 */
#include "effects/multiband_compressor/MBandCompressorProcessor.h"

#include "dsp/blocks/BufferViews.h"
#include "effects/base/InternalEffectFactory.h"

namespace
{
    // The order low, mid, high is shared with `getBandCompressor` and with the entries of `bands`;
    // changing it in one place would put names on the wrong band.
    const char* const bandNames[] { "Lo", "Mid", "Hi" };

    /** The band compressors' parameters behind each band's settings, in the same order. */
    constexpr CompressorProcessor::ParameterIndex linkedSettings[] {
        CompressorProcessor::thresholdIndex, CompressorProcessor::ratioIndex, CompressorProcessor::attackIndex,
        CompressorProcessor::releaseIndex, CompressorProcessor::lookaheadIndex, CompressorProcessor::windowIndex,
        CompressorProcessor::postGainIndex, CompressorProcessor::kneeIndex
    };

    // The position of the lookahead in both `linkedSettings` and `bandSettings`; it must move
    // along when either is reordered.
    constexpr int lookaheadSetting = 4;

    /** The longest lookahead a band compressor offers (ms). */
    constexpr float longestLookahead = 10.0f;
}

MBandCompressorProcessor::MBandCompressorProcessor()
    : InternalEffect ("Multiband Compressor", effectTypeNumber)
{
    // Catches a setting added to the links but not to the count. The names in `bandSettings` need
    // the same change, as the loop below indexes both lists together.
    static_assert (std::size (linkedSettings) == settingsPerBand);

    for (const auto* name : bandNames)
    {
        auto* mix = addParameter (std::make_unique<MidiParam> (juce::String (name) + " Mix", splitter.getEffectParameter (MultiBandEQProcessor::mixIndex)));
        mix->setName (juce::String (name) + " Mix");
    }

    for (int band = 0; band < numBands; ++band)
    {
        // A setting's index is firstBandIndex + band * settingsPerBand + setting, so "Mid
        // Lookahead" is 3 + 8 + 4 = 15.
        for (int setting = 0; setting < settingsPerBand; ++setting)
        {
            const auto name = juce::String (bandNames[band]) + " " + bandSettings[setting];
            auto* linked = addParameter (std::make_unique<MidiParam> (name, getBandCompressor (band).getEffectParameter (linkedSettings[setting])));
            linked->setName (name);
        }
    }

    // Comes after both loops, when the 3 mixes and 24 band settings have been added.
    registerEffectParameters (*this);
}

CompressorProcessor& MBandCompressorProcessor::getBandCompressor (int band) noexcept
{
    CompressorProcessor* const compressors[] { &lowCompressor, &midCompressor, &highCompressor };
    // A band out of range is held to the nearest one: -1 gives the low compressor, 7 the high one.
    return *compressors[juce::jlimit (0, numBands - 1, band)];
}

void MBandCompressorProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    // The members are plugins of their own, so the play head has to be handed on to each of them.
    for (auto* member : std::initializer_list<InternalPlugin*> { &highCompressor, &midCompressor, &lowCompressor, &splitter })
        member->setPlayHead (newPlayHead);
}

void MBandCompressorProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    const auto longestBlock = juce::jmax (1, maximumBlockSize);
    // Kept as the upper limit for a piece in `processInternal`, because the band buffers below
    // hold just this many samples.
    largestPiece = longestBlock;

    for (auto* member : std::initializer_list<InternalPlugin*> { &highCompressor, &midCompressor, &lowCompressor, &splitter })
        member->prepareToPlay (sampleRate, longestBlock);

    const auto& crossovers = MultiBandEQBands::crossovers;
    // Only the outer two of the splitter's three crossovers are used, which is why three bands
    // come out instead of four.
    crossover.prepare (sampleRate, longestBlock, (float) crossovers.front(), (float) crossovers.back());

    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) longestBlock, (juce::uint32) ThreeBandCrossover::numChannels };
    // Sized for the longest lookahead on offer, not the present one, so that turning the lookahead
    // up later needs no allocation in `delayInPlace`.
    const auto longestDelay = CompressorProcessor::lookaheadSamplesFor (longestLookahead, sampleRate) + 1;

    for (auto& band : bands)
    {
        band.signal.setSize (ThreeBandCrossover::numChannels, longestBlock, false, false, true);
        band.dry.setSize (ThreeBandCrossover::numChannels, longestBlock, false, false, true);

        for (auto* delay : { &band.dryDelay, &band.alignDelay })
        {
            delay->setMaximumDelayInSamples (longestDelay);
            delay->prepare (spec);
        }
    }

    updateLatency();
}

void MBandCompressorProcessor::parameterValueChanged (int parameterIndex, float)
{
    // With three mixes in front and eight settings per band this matches indices 7, 15 and 23. The
    // mixes give remainders of -3 to -1 and so never match.
    if ((parameterIndex - firstBandIndex) % settingsPerBand == lookaheadSetting)
        updateLatency();
}

// Works from the parameters' milliseconds and the sample rate, so the result must be taken again
// when either changes; `prepareInternal` and `parameterValueChanged` see to that.
int MBandCompressorProcessor::largestLookahead() const noexcept
{
    auto largest = 0;

    for (const auto* compressor : { &lowCompressor, &midCompressor, &highCompressor })
        largest = juce::jmax (largest, CompressorProcessor::lookaheadSamplesFor (compressor->getEffectParameter (CompressorProcessor::lookaheadIndex).getUnitValue(), getSampleRate()));

    return largest;
}

void MBandCompressorProcessor::updateLatency()
{
    // Lookahead changes that leave the largest sample count as it was do not report the latency
    // again.
    if (const auto latency = largestLookahead(); latency != getLatencySamples())
        setLatencySamples (latency);
}

//==============================================================================
void MBandCompressorProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processInPieces (buffer, largestPiece, [this, &midi] (juce::AudioBuffer<float>& piece) { processPiece (piece, midi); });
}

void MBandCompressorProcessor::processPiece (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), (int) ThreeBandCrossover::numChannels);
    const auto numSamples = block.getNumSamples();

    auto low = viewOf (bands[0].signal, numChannels, numSamples);
    auto mid = viewOf (bands[1].signal, numChannels, numSamples);
    auto high = viewOf (bands[2].signal, numChannels, numSamples);
    crossover.split (block, low, mid, high);

    // Must follow the split, which reads the block, and precede `mixBand`, which adds to it.
    // Clearing channel by channel leaves the channels beyond the second as they came.
    for (int channel = 0; channel < numChannels; ++channel)
        block.clear (channel, 0, numSamples);

    auto largest = 0;

    // Found before the first band is mixed, because every band's alignment delay depends on the
    // largest lookahead of all three.
    for (const auto* compressor : { &lowCompressor, &midCompressor, &highCompressor })
        largest = juce::jmax (largest, compressor->getLookaheadSamples());

    for (int band = 0; band < numBands; ++band)
        mixBand (band, numChannels, numSamples, largest, block, midi);

    recoverIfNotFinite (block, numChannels);
}

void MBandCompressorProcessor::recoverIfNotFinite (juce::AudioBuffer<float>& block, int numChannels) noexcept
{
    auto finite = true;

    // A single NaN or infinity carries through the sum of squares, so one level per channel covers
    // all its samples.
    for (int channel = 0; channel < numChannels; ++channel)
        finite = finite && std::isfinite (block.getRMSLevel (channel, 0, block.getNumSamples()));

    if (finite)
        return;

    // A NaN or an infinity that reached the crossover or a delay stays in its state; both start
    // afresh, and the block goes out silent.
    crossover.reset();

    for (auto& band : bands)
    {
        band.dryDelay.reset();
        band.alignDelay.reset();
    }

    block.clear();
}

void MBandCompressorProcessor::mixBand (int band, int numChannels, int numSamples, int largest,
                                        juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept
{
    auto& state = bands[(size_t) band];
    auto& compressor = getBandCompressor (band);
    auto signal = viewOf (state.signal, numChannels, numSamples);
    auto dry = viewOf (state.dry, numChannels, numSamples);
    const auto lookahead = compressor.getLookaheadSamples();

    // The uncompressed band goes through the same lookahead as the compressed one.
    for (int channel = 0; channel < numChannels; ++channel)
        dry.copyFrom (channel, 0, signal, channel, 0, numSamples);

    // Without this delay the dry copy would run ahead of the compressed signal, and mixing the two
    // would comb-filter the band.
    delayInPlace (state.dryDelay, dry, numChannels, numSamples, lookahead);
    compressor.processInternal (signal, midi);

    const auto mix = splitter.getEffectParameter (MultiBandEQProcessor::mixIndex).getProportion();
    signal.applyGain (mix);

    // The gains add up to 1: a mix of 0.25 takes a quarter of the compressed signal and three
    // quarters of the dry one.
    for (int channel = 0; channel < numChannels; ++channel)
        signal.addFrom (channel, 0, dry, channel, 0, numSamples, 1.0f - mix);

    // Makes up the rest of the common delay. With lookaheads of 0, 240 and 480 samples the bands
    // wait another 480, 240 and 0 here, so all three arrive 480 samples late.
    delayInPlace (state.alignDelay, signal, numChannels, numSamples, largest - lookahead);

    for (int channel = 0; channel < numChannels; ++channel)
        block.addFrom (channel, 0, signal, channel, 0, numSamples);
}

void MBandCompressorProcessor::delayInPlace (Delay& delay, juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, int samples) noexcept
{
    // The limit keeps the request within the storage made in `prepareInternal`, and turns a
    // negative difference into no delay.
    const auto delaySamples = (float) juce::jlimit (0, delay.getMaximumDelayInSamples(), samples);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* data = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            // Pushing before popping lets a delay of 0 return the sample just written. The line
            // runs even then, so its history is filled when the delay grows.
            delay.pushSample (channel, data[i]);
            data[i] = delay.popSample (channel, delaySamples);
        }
    }
}
