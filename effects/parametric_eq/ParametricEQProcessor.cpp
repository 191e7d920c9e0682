#include "effects/parametric_eq/ParametricEQProcessor.h"

#include "effects/base/InternalEffectFactory.h"
#include "plugin/frame/SubEffectState.h"
#include "platform/dsp_filters/Butterworth.h"
#include "platform/dsp_filters/SmoothedFilterDesign.h"

namespace
{
    /** The bands' designs: at most order 2, so each shelf stays one or two gentle sections. */
    constexpr int bandMaximumOrder = 2;

    // The sections keep direct-form-II state. A moving shelf's redesigns share the gain among the
    // sections anew each time; direct-form-I state holds each section's scaled output, which then
    // no longer fits, and near 10 Hz that mismatch rings at hundreds of times the input. The
    // direct-form-II state comes before the numerator, so a change of scale leaves it valid.

    template <template <int> class Design>
    std::unique_ptr<Dsp::Filter> makeBandDesign()
    {
        return std::make_unique<Dsp::SmoothedFilterDesign<Design<bandMaximumOrder>, 2, Dsp::DirectFormII>>
                   (ParametricEQProcessor::bandTransitionSamples);
    }

    using BandMaker = std::unique_ptr<Dsp::Filter> (*)();

    /** Band 1 to band 4. */
    const BandMaker bandMakers[ParametricEQProcessor::numBands] {
        &makeBandDesign<Dsp::Butterworth::Design::LowShelf>,
        &makeBandDesign<Dsp::Butterworth::Design::BandShelf>,
        &makeBandDesign<Dsp::Butterworth::Design::BandShelf>,
        &makeBandDesign<Dsp::Butterworth::Design::HighShelf>,
    };

    /** What a band's design starts with until it is prepared or moved: a flat shelf. */
    constexpr double initialBandRate = 44100.0;
    constexpr double initialBandGain = 0.01;

    /** Below the band's "Freq" range, so the control shows its lowest frequency. */
    constexpr float initialBandFrequency = 0.01f;

    /** The bands' "Mix" positions; a band run inside the equaliser is never mixed. */
    constexpr float bandMixPositions[ParametricEQProcessor::numBands] { 0.1f, 0.3f, 0.5f, 0.8f };

    /** The twelve parameters' display names and positions; they drive nothing. */
    struct OwnParameter
    {
        const char* name;
        float position;
    };

    const OwnParameter ownParameters[ParametricEQProcessor::numOwnParameters] {
        { "Mix", 0.1f }, { "Fc", 0.0f }, { "Gain", 1.0f },
        { "Mix", 0.3f }, { "Fc", 0.0f }, { "Gain", 1.0f },
        { "Mix", 0.6f }, { "Mix", 0.0f }, { "Fc", 0.0f },
        { "p9", 0.9f },  { "p10", 0.0f }, { "p11", 0.0f },
    };
}

ParametricEQProcessor::ParametricEQProcessor()
    : InternalEffect ("Parametric EQ", effectTypeNumber)
{
    enabledParam.setUnitValue (1.0f);

    for (int i = 0; i < numBands; ++i)
        setUpBand (i);

    addParameters();

    for (int i = 0; i < numBands; ++i)
    {
        auto& band = getBand (i);
        band.updateParameterLabels();
        band.getEffectParameter (DynFilterProcessor::freqIndex).setUnitValue (initialBandFrequency);
        band.reset();
        band.getEffectParameter (DynFilterProcessor::mixIndex).setNormalisedValue (bandMixPositions[i], true, 0.0);
        settleBand (i);
    }

    registerEffectParameters (*this);
}

ParametricEQProcessor::~ParametricEQProcessor() = default;

void ParametricEQProcessor::setUpBand (int index)
{
    auto band = std::make_unique<DynFilterProcessor>();
    band->runAnalyser = false;

    auto design = bandMakers[index]();
    design->reset();
    design->setParams (design->getDefaultParams());
    band->setFilter (std::move (design));

    {
        const juce::ScopedLock lock (band->designLock);
        auto* installed = band->getDesign();
        installed->setParamById (Dsp::idSampleRate, initialBandRate);
        installed->setParamById (Dsp::idGain, initialBandGain);
        installed->setParamById (Dsp::idOrder, bandMaximumOrder);
    }

    band->updateParameterLabels();
    bands[(size_t) index] = std::move (band);
}

void ParametricEQProcessor::settleBand (int index)
{
    auto& band = getBand (index);
    auto settled = bandMakers[index]();

    {
        const juce::ScopedLock lock (band.designLock);
        settled->setParams (band.getDesign()->getParams());
    }

    band.setFilter (std::move (settled));
}

void ParametricEQProcessor::addParameters()
{
    for (int i = 0; i < numOwnParameters; ++i)
    {
        auto* parameter = addParameter (std::make_unique<MidiParam> ("p" + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f)));
        parameter->setName (ownParameters[i].name);
        parameter->setNormalisedValue (ownParameters[i].position, true, 0.0);
    }
}

//==============================================================================
Dsp::Complex ParametricEQProcessor::getMagnitudeResponse (double fraction) const
{
    auto magnitude = 1.0;

    for (const auto& band : bands)
    {
        const auto& enabled = band->enabledParam;

        if (enabled.getValueObject() == nullptr || enabled.getUnitValue() == 0.0f)
            continue;

        const juce::ScopedLock lock (band->designLock);

        if (auto* design = band->getDesign())
        {
            const auto response = design->response (0.5 * fraction);
            magnitude *= (float) std::hypot (response.real(), response.imag());
        }
    }

    return std::isnan (magnitude) ? Dsp::Complex() : Dsp::Complex (magnitude, 0.0);
}

//==============================================================================
void ParametricEQProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    for (auto& band : bands)
        band->setPlayHead (newPlayHead);

    analyser.setPlayHead (newPlayHead);
}

void ParametricEQProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    analyser.prepareToPlay (sampleRate, maximumBlockSize);

    for (auto& band : bands)
        band->prepareToPlay (sampleRate, maximumBlockSize);
}

void ParametricEQProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Each band runs its whole block frame, which silences the block for a band without a play
    // head or with a runaway filter; the later bands then see that silence.
    for (auto& band : bands)
        band->processBlock (buffer, midi);

    // The analyser leaves the audio as it is; its own frame would silence the block while it
    // is loading, which must never reach the equaliser's output.
    analyser.processInternal (buffer, midi);
}

//==============================================================================
juce::Identifier ParametricEQProcessor::bandChildType (int index)
{
    return juce::Identifier ("Band" + juce::String (index + 1));
}

void ParametricEQProcessor::saveExtraState (juce::ValueTree tree)
{
    for (int i = 0; i < numBands; ++i)
    {
        juce::ValueTree bandTree (bandChildType (i));
        SubEffectState::writeSubEffectState (getBand (i), bandTree);
        tree.appendChild (bandTree, nullptr);
    }
}

void ParametricEQProcessor::restoreExtraState (juce::ValueTree tree)
{
    for (int i = 0; i < numBands; ++i)
    {
        const auto bandTree = tree.getChildWithName (bandChildType (i));

        if (bandTree.isValid())
            SubEffectState::readSubEffectState (getBand (i), bandTree);
    }
}
