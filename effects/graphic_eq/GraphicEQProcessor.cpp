/*
 * Splits the signal into bands at mel-spaced crossovers, scales each band by its own gliding gain
 * and replaces the input with their sum. `prepareInternal` creates the filters and designs them;
 * until then `processInternal` passes audio through. A change of "Q" only raises `designPending`,
 * and the next block redesigns the filters before it runs them. Blocks are worked in pieces that
 * fit `sumBuffer` and `bandBuffer`, each piece going through `addBand` once per running band. The
 * embedded analyser then measures the equalised result.
 */
#include "effects/graphic_eq/GraphicEQProcessor.h"

#include "dsp/blocks/BlockChecks.h"
#include "dsp/blocks/BufferViews.h"
#include "effects/base/InternalEffectFactory.h"

namespace
{
    constexpr int numChannels = 2;

    /** The mel value of 20 Hz and the span up to that of 20 kHz. */
    constexpr float lowestMel = 31.748415f;
    constexpr float melSpan = 3785.165f;

    /** "Q": 0.1 .. 20 with 5 in the middle of its control; the design never leaves 0.01 .. 20. */
    constexpr float lowestQ = 0.1f, highestQ = 20.0f, centreQ = 5.0f;
    constexpr float initialQ = 4.3189f;
    constexpr float qDefaultProportion = 0.41771287f;
    constexpr float lowestDesignQ = 0.01f;

    /** Band gains: -100 .. +20 dB with 0 dB in the middle; -100 dB is silence. */
    constexpr float lowestGainDb = -100.0f, highestGainDb = 20.0f;
    // 0 dB as a linear share of the range: 100 / 120.
    constexpr float gainDefaultProportion = 0.8333333f;

    /** Every band gain glides over this long to a new setting. */
    constexpr double gainRampSeconds = 0.01;

    /** The block a new equaliser holds until it is prepared. */
    constexpr int initialBlockSize = 512;

    /** What a filter is created with; the first design overwrites it before any block runs. */
    constexpr double placeholderRate = 48000.0;
    constexpr float placeholderCorner = 1000.0f;

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Designs = juce::dsp::IIR::ArrayCoefficients<float>;

    // Filters one channel in place. A JUCE IIR filter is mono, so the block wraps a single pointer
    // and each channel needs its own filter. Snapping to zero drops denormal leftovers from the
    // state, which could slow the processor as a tail dies away.
    void runFilter (GraphicEQBand::Filter& filter, float* samples, int numSamples) noexcept
    {
        float* channels[] { samples };
        juce::dsp::AudioBlock<float> block (channels, 1, (size_t) numSamples);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        filter.snapToZero();
    }
}

GraphicEQProcessor::GraphicEQProcessor()
    : InternalEffect ("Graphic Equalizer", effectTypeNumber)
{
    sumBuffer.setSize (numChannels, initialBlockSize);
    bandBuffer.setSize (numChannels, initialBlockSize);
    addParameters();
    registerEffectParameters (*this);
}

GraphicEQProcessor::~GraphicEQProcessor() = default;

float GraphicEQProcessor::melProportionToFrequency (float proportion) noexcept
{
    return 700.0f * (std::pow (10.0f, (lowestMel + melSpan * proportion) / 2595.0f) - 1.0f);
}

// Crossover k is the upper corner of band k and the lower corner of band k + 1. Crossover 0 is 20
// Hz, so band 0 mainly holds what lies below that.
float GraphicEQProcessor::crossoverFrequency (int k) noexcept
{
    return melProportionToFrequency ((float) k / (float) numBands);
}

void GraphicEQProcessor::addParameters()
{
    // Positions in the parameter array follow the order of these calls: mix, Q, then the band
    // gains from the lowest up. A parameter inserted between them would shift the later ones.
    addParameter (std::make_unique<MidiParam> (mixParam));

    auto* q = addParameter (std::make_unique<MidiParam> ("Q", juce::NormalisableRange<float> (lowestQ, highestQ)));
    q->setSkewForCentre (centreQ);
    q->setUnitValue (initialQ);
    q->setDefaultValue (qDefaultProportion, true);

    for (int k = 0; k < numBands; ++k)
    {
        const auto nameFrequency = juce::String ((int) crossoverFrequency (k));
        auto* gain = addParameter (std::make_unique<MidiParam> (juce::String (k) + "Band " + nameFrequency,
                                                                juce::NormalisableRange<float> (lowestGainDb, highestGainDb)));
        // Built from the band number alone, unlike the name, so moving the crossovers leaves the
        // identifiers unchanged.
        gain->setIdentifier ("test" + juce::String (k));
        gain->setName ("Freq " + nameFrequency);
        gain->setUnits ("dB");
        gain->setSkewForCentre (0.0f);
        gain->setUnitValue (0.0f);
        gain->setDefaultValue (gainDefaultProportion, true);
    }
}

// Counts the filters that exist: 0 before the first preparation, which other methods use as their
// test for it, then four per crossover (a low-pass and a high-pass for each of two channels).
int GraphicEQProcessor::getNumFilters() const noexcept
{
    int count = 0;

    for (const auto& band : bands)
        for (int channel = 0; channel < numChannels; ++channel)
            count += (band.lowPass[(size_t) channel] != nullptr) + (band.highPass[(size_t) channel] != nullptr);

    return count;
}

//==============================================================================
void GraphicEQProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    // The analyser is run directly by this effect, so the play head has to be handed on to it
    // here.
    analyser.setPlayHead (newPlayHead);
}

void GraphicEQProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    // At least one sample, since the length of `sumBuffer` is also the piece length in
    // `processInternal`.
    const auto blockSize = juce::jmax (1, maximumBlockSize);
    setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);

    filterSampleRate = (int) sampleRate;
    createFilters();
    // Cleared before the design, not after: a "Q" change that arrives while the filters are being
    // built raises the flag again and is picked up by the next block.
    designPending = false;
    rebuildFilters();

    analyser.prepareToPlay (sampleRate, blockSize);

    for (auto* buffer : { &sumBuffer, &bandBuffer })
        if (buffer->getNumChannels() != numChannels || buffer->getNumSamples() != blockSize)
            buffer->setSize (numChannels, blockSize);
}

void GraphicEQProcessor::createFilters()
{
    // Second-order sets, as every design is: later designs overwrite them in place.
    for (int k = 0; k + 1 < numBands; ++k)
    {
        // Each pass fills both sides of crossover k, so band 0 never gets a high-pass and the last
        // band never gets a low-pass.
        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& lowPass = bands[(size_t) k].lowPass[(size_t) channel];
            auto& highPass = bands[(size_t) k + 1].highPass[(size_t) channel];

            if (lowPass == nullptr)
                lowPass = std::make_unique<GraphicEQBand::Filter> (Coefficients::makeLowPass (placeholderRate, placeholderCorner));

            if (highPass == nullptr)
                highPass = std::make_unique<GraphicEQBand::Filter> (Coefficients::makeHighPass (placeholderRate, placeholderCorner));
        }
    }
}

float GraphicEQProcessor::designQ() const noexcept
{
    const auto& q = getEffectParameter (qIndex);
    // A parameter without a value object is not read; the design then uses the lowest Q.
    return q.getValueObject() != nullptr ? juce::jlimit (lowestDesignQ, highestQ, q.getUnitValue()) : lowestDesignQ;
}

void GraphicEQProcessor::rebuildFilters()
{
    // The loop below dereferences the filters without checking them, so `createFilters` must have
    // run.
    if (filterSampleRate <= 0 || getNumFilters() == 0)
        return;

    const auto rate = (double) filterSampleRate;
    const auto highestCorner = (float) (highestCornerShare * rate);
    const auto q = designQ();
    topBand = numBands - 1;

    for (int k = 0; k + 1 < numBands; ++k)
    {
        const auto crossover = crossoverFrequency (k);

        // Only the first crossover at or above the limit sets `topBand`; the second condition
        // stops later ones from moving it. If crossover 5 is the first, band 5 becomes the top
        // band and those above it are not run.
        if (crossover >= highestCorner && topBand == numBands - 1)
            topBand = k;

        // Corners the rate cannot hold are designed at the highest usable one and never run.
        const auto corner = juce::jmin (crossover, highestCorner);
        // These designs are plain arrays copied into the existing coefficient objects, so a
        // redesign on the audio thread creates no new ones and the filter states carry on.
        const auto lowPass = Designs::makeLowPass (rate, corner, q);
        const auto highPass = Designs::makeHighPass (rate, corner, q);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            *bands[(size_t) k].lowPass[(size_t) channel]->coefficients = lowPass;
            *bands[(size_t) k + 1].highPass[(size_t) channel]->coefficients = highPass;
        }
    }

    // Sets the glide length, 480 samples at 48 kHz. Resetting also ends a glide under way by
    // jumping to its target.
    for (auto& band : bands)
        band.gain.reset (rate, gainRampSeconds);
}

void GraphicEQProcessor::parameterValueChanged (int parameterIndex, float)
{
    // Only a flag is set, because this can be called from a different thread than the one running
    // the filters.
    if (parameterIndex == qIndex)
        designPending = true;
}

//==============================================================================
void GraphicEQProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (getNumFilters() == 0 || buffer.getNumChannels() == 0)
        return;

    // Reads and clears the flag in one step, so a change arriving during the rebuild is kept for
    // the next block.
    if (designPending.exchange (false))
        rebuildFilters();

    // A block longer than the work buffers is split, so `processPiece` never writes past their
    // end.
    processInPieces (buffer, sumBuffer.getNumSamples(), [this] (juce::AudioBuffer<float>& piece) { processPiece (piece); });

    analyser.processInternal (buffer, midi);
}

void GraphicEQProcessor::processPiece (juce::AudioBuffer<float>& piece) noexcept
{
    // Channels beyond the second are neither filtered nor cleared.
    const auto channels = juce::jmin (piece.getNumChannels(), numChannels);
    const auto numSamples = piece.getNumSamples();

    for (int channel = 0; channel < channels; ++channel)
        sumBuffer.clear (channel, 0, numSamples);

    // Each band reads the unfiltered piece, so the sum is gathered apart and copied back only
    // after the last band.
    for (int k = 0; k <= topBand; ++k)
        addBand (k, piece, channels);

    for (int channel = 0; channel < channels; ++channel)
        piece.copyFrom (channel, 0, sumBuffer, channel, 0, numSamples);

    // A NaN or an infinity in the input would ring on in the resonant sections: start again
    // from silence instead.
    if (! isBlockFinite (piece, channels))
    {
        // Both channels are reset and silenced even when only one of them holds the bad value.
        resetFilterStates();

        for (int channel = 0; channel < channels; ++channel)
            piece.clear (channel, 0, numSamples);
    }
}

void GraphicEQProcessor::addBand (int k, const juce::AudioBuffer<float>& piece, int channels) noexcept
{
    auto& band = bands[(size_t) k];
    const auto& gainParameter = getBandGain (k);
    const auto decibels = gainParameter.getValueObject() != nullptr ? gainParameter.getUnitValue() : 0.0f;
    const auto numSamples = piece.getNumSamples();

    // 20 dB gives 10 and 0 dB gives 1; -100 dB is JUCE's floor for this conversion and gives
    // exactly 0.
    const auto target = juce::Decibels::decibelsToGain (decibels);

    if (! juce::approximatelyEqual (target, band.gain.getTargetValue()))
        band.gain.setTargetValue (target);

    const auto startGain = band.gain.getCurrentValue();
    // The glide moves on once per piece, outside the channel loop, so both channels get the same
    // ramp. With a 480-sample glide, a 240-sample piece ends halfway to the target; a 512-sample
    // piece reaches it, with the ramp spread over all 512.
    band.gain.skip (numSamples);
    const auto endGain = band.gain.getCurrentValue();

    // A band silent from start to end costs no filtering, and its filters keep the state they had.
    // The test needs both ends: a band fading in starts at 0 and one fading out ends there.
    if (startGain == 0.0f && endGain == 0.0f)
        return;

    // The band just below the highest usable crossover is the top band at this rate.
    const auto runLowPass = k < topBand;

    for (int channel = 0; channel < channels; ++channel)
    {
        // `bandBuffer` is shared by the bands and filtered in place, so it needs a fresh copy of
        // the input each time.
        bandBuffer.copyFrom (channel, 0, piece, channel, 0, numSamples);
        filterBand (band, runLowPass, channel, numSamples);

        if (juce::approximatelyEqual (startGain, endGain))
            sumBuffer.addFrom (channel, 0, bandBuffer, channel, 0, numSamples, startGain);
        else
            sumBuffer.addFromWithRamp (channel, 0, bandBuffer.getReadPointer (channel), numSamples, startGain, endGain);
    }
}

// Runs the two filters in series, leaving what lies between the band's corners. The null checks
// cover the outer bands, which lack one side; `runLowPass` is false for the top band, which stays
// open upwards.
void GraphicEQProcessor::filterBand (GraphicEQBand& band, bool runLowPass, int channel, int numSamples) noexcept
{
    auto* samples = bandBuffer.getWritePointer (channel);

    if (auto& lowPass = band.lowPass[(size_t) channel]; lowPass != nullptr && runLowPass)
        runFilter (*lowPass, samples, numSamples);

    if (auto& highPass = band.highPass[(size_t) channel]; highPass != nullptr)
        runFilter (*highPass, samples, numSamples);
}

// Clears only the filters' memory of past samples; coefficients and band gains stay, so the next
// piece runs with the same settings.
void GraphicEQProcessor::resetFilterStates() noexcept
{
    for (auto& band : bands)
        for (auto* filters : { &band.lowPass, &band.highPass })
            for (auto& filter : *filters)
                if (filter != nullptr)
                    filter->reset();
}
