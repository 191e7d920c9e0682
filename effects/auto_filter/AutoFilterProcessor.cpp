#include "effects/auto_filter/AutoFilterProcessor.h"

#include "base/shell/ProgramConstants.h"
#include "effects/base/InternalEffectFactory.h"
#include "dsp/blocks/BlockChecks.h"
#include "plugin/frame/SubEffectState.h"
#include "platform/dsp_filters/DesignCatalogue.h"

namespace
{
    /** "Freq": 20 Hz .. 20 kHz on the mel scale, starting just above 8 kHz. */
    constexpr float lowestCutoff = 20.0f;
    constexpr float highestCutoff = 20000.0f;
    constexpr float initialCutoff = 8000.1f;

    /** The centre whose skew "Freq" stores for hosts; the mel mapping decides every conversion. */
    constexpr float cutoffSkewCentre = 6000.0f;

    /** "Res": a plain 0.1 .. 2 control, starting at 1 (Q 1.0 for the Q kinds). */
    constexpr float lowestRes = 0.1f;
    constexpr float highestRes = 2.0f;
    constexpr float initialRes = 1.0f;

    /** The Q a type change hands the Q kinds: "Res" held inside what the biquads stay sane at. */
    constexpr float lowestQ = 0.05f;
    constexpr float highestQ = 15.0f;

    /** The default position of the controls that start in the middle. */
    constexpr float centrePosition = 0.5f;

    /** How far the oscillator moves the cutoff position at full depth, and how much of an
        owner's modulation reaches it.
    */
    constexpr double lfoPositionSwing = 0.3;
    constexpr double ownerModulationShare = 0.5;

    /** Cutoff moves at or below this (Hz) are not worth a redesign. */
    constexpr float cutoffTolerance = 0.01f;

    /** The first design before the constructor picks the low pass: a one-octave band pass at
        8 kHz, whose glide is half the usual one.
    */
    constexpr int initialTransition = 512;
    constexpr double initialDesignRate = 44100.0;
    constexpr double initialDesignFrequency = 8000.0;
    constexpr double initialBandwidth = 1.0;

    /** The block length the work buffer holds before the first preparation. */
    constexpr int initialBlockSize = 512;
    constexpr int workChannels = 2;

    const juce::Identifier filterTypeProperty ("filterType");

    /** A stored type: a whole number, or (from XML) its decimal text; false for anything else. */
    bool readFilterType (const juce::var& value, int& type)
    {
        if (value.isInt() || value.isInt64() || value.isBool())
        {
            type = (int) value;
            return true;
        }

        if (value.isDouble())
        {
            const auto number = (double) value;

            if (! std::isfinite (number) || number != std::trunc (number) || std::abs (number) > 1.0e6)
                return false;

            type = (int) number;
            return true;
        }

        const auto text = value.toString().trim();
        const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

        if (! value.isString() || digits.isEmpty() || digits.length() > 6 || ! digits.containsOnly ("0123456789"))
            return false;

        type = text.getIntValue();
        return true;
    }
}

AutoFilterProcessor::AutoFilterProcessor()
    : InternalEffect ("AutoFilter", effectTypeNumber)
{
    workBuffer.setSize (workChannels, initialBlockSize);
    workBuffer.clear();
    enabledParam.setUnitValue (1.0f);

    installInitialDesign();
    addParameters();

    lfoEffect.lfo.setShape ((int) LfoShape::Sine);
    lfoEffect.enabledParam.setUnitValue (1.0f);

    setFilterType (Dsp::typeLowPass);
    registerEffectParameters (*this);
}

AutoFilterProcessor::~AutoFilterProcessor() = default;

void AutoFilterProcessor::installInitialDesign()
{
    auto products = Dsp::DesignCatalogue::create (Dsp::familyRbj, Dsp::typeBandPass, initialTransition);
    auto& shown = *products.designFilter;
    shown.copyParamsFrom (nullptr);
    shown.setParamById (Dsp::idSampleRate, initialDesignRate);
    shown.setParamById (Dsp::idFrequency, initialDesignFrequency);
    shown.setParamById (Dsp::idBandwidth, initialBandwidth);
    products.smoothedFilter->setParams (shown.getParams());
    designs.install (std::move (products.designFilter), std::move (products.smoothedFilter));
}

void AutoFilterProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> (enabledParam));

    auto* mix = addParameter (std::make_unique<MidiParam> ("Mix", mixParam));
    mix->setDefaultValue (1.0f, true);

    auto* freq = addParameter (std::make_unique<MidiParam> ("Freq", spectrumRangeMel));
    freq->setFullRange (lowestCutoff, highestCutoff);
    freq->setRange (lowestCutoff, highestCutoff);
    freq->setUnits ("Hz");
    freq->setUnitValue (initialCutoff);
    freq->setSkewForCentre (cutoffSkewCentre);
    freq->setDefaultValue (centrePosition, true);

    auto* res = addParameter (std::make_unique<MidiParam> ("Res", juce::NormalisableRange<float> (0.0f, 1.0f)));
    res->setRange (lowestRes, highestRes);
    res->setUnitValue (initialRes);
    res->setDefaultValue (centrePosition, true);

    const std::pair<const char*, const char*> lfoHandles[] {
        { "LFOFreq", "LFO Freq" }, { "LFOAmp", "LFO %" }, { "LFOWarp", "Warp" }, { "LFOPhase", "Phase" }
    };

    for (int i = 0; i < (int) std::size (lfoHandles); ++i)
    {
        auto& source = lfoEffect.getEffectParameter ((WaveGenProcessor::ParameterIndex) (WaveGenProcessor::freqIndex + i));
        auto* handle = addParameter (std::make_unique<MidiParam> (lfoHandles[i].first, source));
        handle->setName (lfoHandles[i].second);
    }

    getEffectParameter (warpIndex).setDefaultValue (centrePosition, true);
    getEffectParameter (phaseIndex).setDefaultValue (centrePosition, true);
}

//==============================================================================
void AutoFilterProcessor::setFilterType (int type)
{
    // Made outside the lock, which the audio thread tries in every block.
    Dsp::DesignCatalogue::Products products;

    if (type >= firstFilterType && type <= lastFilterType)
        products = Dsp::DesignCatalogue::create (Dsp::familyRbj, type, transitionSamples);

    {
        // The kind remembered and the design installed change together: two callers at once
        // (the panel and a restore on the load-save thread) leave the kind of the last one.
        const juce::ScopedLock lock (designLock);
        filterType = type;

        if (products.designFilter != nullptr && products.smoothedFilter != nullptr)
        {
            products.designFilter->copyParamsFrom (getDesign());

            if (const auto rate = designRate(); rate > 0.0)
                products.designFilter->setParamById (Dsp::idSampleRate, rate);

            products.smoothedFilter->setParams (products.designFilter->getParams());
            designs.install (std::move (products.designFilter), std::move (products.smoothedFilter));
        }
    }

    applyControlsToDesign();
    sendChangeMessage();
    designs.requestReset();
}

void AutoFilterProcessor::applyControlsToDesign()
{
    const juce::ScopedLock lock (designLock);
    auto* design = getDesign();

    if (design == nullptr)
        return;

    for (int i = 0; i < design->getNumParams(); ++i)
    {
        const juce::String label (design->getParamInfo (i).getLabel());

        if (label == "Fc")
            design->setParam (i, getEffectParameter (freqIndex).getUnitValue());
        else if (label == "Q")
            design->setParam (i, juce::jlimit (lowestQ, highestQ, getEffectParameter (resIndex).getUnitValue()));
    }
}

double AutoFilterProcessor::designRate() const
{
    return preparedRate > 0.0 ? preparedRate : shared->getCurrentSampleRate();
}

//==============================================================================
Dsp::Filter* AutoFilterProcessor::getDesign()
{
    const juce::ScopedLock lock (designLock);
    applyPendingControls();
    return designs.getShown();
}

void AutoFilterProcessor::parameterValueChanged (int index, float)
{
    // Any thread, the audio thread among them (a host's automation): the change is only noted
    // here and reaches the shown design under the lock, at the next block or read.
    if (index == freqIndex || index == resIndex)
        pendingControls.fetch_or (1 << index);

    announceChange();
}

void AutoFilterProcessor::applyPendingControls()
{
    const auto pending = pendingControls.exchange (0);
    auto* design = designs.getShown();

    if (design == nullptr)
        return;

    if ((pending & (1 << freqIndex)) != 0)
        design->setParam (1, getEffectParameter (freqIndex).getUnitValue());

    if ((pending & (1 << resIndex)) != 0)
        design->setParam (2, (float) design->getParamInfo (2).toNativeValue (getEffectParameter (resIndex).getValue()));
}

//==============================================================================
void AutoFilterProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    lfoEffect.setPlayHead (newPlayHead);
    analyser.setPlayHead (newPlayHead);
}

void AutoFilterProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    {
        const juce::ScopedLock lock (designLock);

        if (auto* design = getDesign(); design != nullptr && sampleRate != 0.0)
            design->setParamById (Dsp::idSampleRate, sampleRate);

        designs.requestReset();
        preparedRate = sampleRate;
    }

    if (workBuffer.getNumSamples() != maximumBlockSize || workBuffer.getNumChannels() != workChannels)
        workBuffer.setSize (workChannels, juce::jmax (0, maximumBlockSize), false, false, true);

    workBuffer.clear();

    analyser.prepareToPlay (sampleRate, maximumBlockSize);
    lfoEffect.prepareToPlay (sampleRate, maximumBlockSize);
}

void AutoFilterProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (shared->getCurrentSampleRate() == 0.0)
        return;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = juce::jmin (workChannels, buffer.getNumChannels());

    if (workBuffer.getNumSamples() != numSamples)
        workBuffer.setSize (workChannels, numSamples, false, false, true);

    // The oscillator moves the cutoff of the shown design (so that readers see it) and, when
    // another thread holds the lock this block, of the running design directly.
    const auto cutoff = modulatedCutoff (numSamples);
    auto shownTookCutoff = false;

    auto* design = designs.takeOver ([&] (Dsp::Filter& shown)
    {
        applyPendingControls();

        if (cutoff.has_value())
            shown.setParam (1, *cutoff);

        shownTookCutoff = true;
    });

    if (design == nullptr)
        return;

    if (cutoff.has_value() && ! shownTookCutoff)
        design->setParam (1, *cutoff);

    for (int channel = 0; channel < numChannels && numSamples > 0; ++channel)
        workBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    design->process (numSamples, workBuffer.getArrayOfWritePointers());

    // A design driven into non-finite values is silenced and starts again from rest.
    if (! isBlockFinite (workBuffer, workChannels))
    {
        workBuffer.clear();
        design->reset();
    }

    analyser.processInternal (workBuffer, midi);

    for (int channel = 0; channel < numChannels && numSamples > 0; ++channel)
        buffer.copyFrom (channel, 0, workBuffer, channel, 0, numSamples);
}

std::optional<float> AutoFilterProcessor::modulatedCutoff (int numSamples)
{
    const auto& lfoEnabled = lfoEffect.enabledParam;

    if (lfoEnabled.getValueObject() == nullptr || lfoEnabled.getUnitValue() == 0.0f)
        return {};

    const auto wave = lfoEffect.advanceAndGetValue (numSamples);
    const auto depth = getEffectParameter (lfoAmountIndex).getProportion();
    const auto& freq = getEffectParameter (freqIndex);
    const auto modulation = std::isfinite (frequencyModulation) ? (double) frequencyModulation : 0.0;

    const auto position = (float) ((double) freq.getProportion()
                                   + lfoPositionSwing * (double) (wave * depth)
                                   + ownerModulationShare * modulation);
    const auto cutoff = freq.convertFrom0to1 (position);

    if (! (std::abs (lastCutoff - cutoff) > cutoffTolerance))
        return {};

    lastCutoff = cutoff;
    return cutoff;
}

void AutoFilterProcessor::reset()
{
    designs.requestReset();
}

//==============================================================================
void AutoFilterProcessor::saveExtraState (juce::ValueTree tree)
{
    tree.setProperty (filterTypeProperty, filterType.load(), nullptr);
    SubEffectState::writeSubEffectState (lfoEffect, tree);
}

void AutoFilterProcessor::restoreExtraState (juce::ValueTree tree)
{
    auto type = (int) Dsp::typeLowPass;

    // A stored value that is no number keeps the kind in use (and the number stored with it).
    if (! tree.hasProperty (filterTypeProperty) || readFilterType (tree[filterTypeProperty], type))
        setFilterType (type);

    SubEffectState::readSubEffectState (lfoEffect, tree);
    sendChangeMessage();
}
