#include "effects/limiter/LimiterProcessor.h"

#include "effects/base/InternalEffectFactory.h"

namespace
{
    constexpr int numChannels = 2;

    using Stage = CompressorProcessor::ParameterIndex;

    /** The four settings each stage shows, with the names that follow the stage's prefix. */
    const std::pair<Stage, const char*> stageParameters[] {
        { Stage::thresholdIndex, "Threshold" }, { Stage::ratioIndex, "Ratio" },
        { Stage::attackIndex, "Attack" },       { Stage::releaseIndex, "Release" },
    };

    /** The compressor stage's settings, in the order they are made; a flagged value is a
        normalised position, set whatever the present value, the others only when they differ.
    */
    struct StageSetting
    {
        Stage index;
        float value;
        bool isPosition;
    };

    const StageSetting compressorStageSettings[] {
        { Stage::attackIndex, 1.0f, false },
        { Stage::thresholdIndex, -15.0f, false },
        { Stage::ratioIndex, 0.6f, true },
        { Stage::releaseIndex, 70.0f, false },
        { Stage::lookaheadIndex, 0.0f, false },
        { Stage::windowIndex, 256.0f, false },
        { Stage::kneeIndex, 0.7f, true },
        { Stage::softClipIndex, 1.0f, false },
        { Stage::autoReleaseIndex, 1.0f, false },
    };
}

LimiterProcessor::LimiterProcessor()
    : InternalEffect ("Limiter", effectTypeNumber)
{
    if (enabledParam.getUnitValue() != 1.0f)
        enabledParam.setUnitValue (1.0f);

    addParameters();

    // Only the compressor stage stops tracking; the expander and the gate keep their own.
    compressor.presetTracking = false;
    setUpCompressorStage();

    expander.setCompressorMode (CompressorProcessor::upwardCompression);
    gate.setCompressorMode (CompressorProcessor::downwardExpansion);

    registerEffectParameters (*this);
}

LimiterProcessor::~LimiterProcessor() = default;

void LimiterProcessor::addParameters()
{
    auto* preGain = addParameter (std::make_unique<MidiParam> (compressor.getEffectParameter (Stage::preGainIndex)));
    preGain->setNormalisedValue (0.0f, true, 0.0);
    preGain->setName ("Pregain");

    addStageParameters ("Comp ", compressor);
    addStageParameters ("Exp ", expander);
    addStageParameters ("Gate ", gate);

    addParameter (std::make_unique<MidiParam> (compressor.getEffectParameter (Stage::postGainIndex)))->setName ("Post Gain");
}

void LimiterProcessor::addStageParameters (const char* prefix, CompressorProcessor& stage)
{
    for (const auto& [index, name] : stageParameters)
    {
        const auto fullName = juce::String (prefix) + name;
        addParameter (std::make_unique<MidiParam> (fullName, stage.getEffectParameter (index)))->setName (fullName);
    }
}

void LimiterProcessor::setUpCompressorStage()
{
    for (const auto& setting : compressorStageSettings)
    {
        auto& parameter = compressor.getEffectParameter (setting.index);

        if (setting.isPosition)
            parameter.setNormalisedValue (setting.value, true, 0.0);
        else if (parameter.getUnitValue() != setting.value)
            parameter.setUnitValue (setting.value);
    }
}

//==============================================================================
void LimiterProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    for (auto* stage : { &compressor, &expander, &gate })
        stage->setPlayHead (newPlayHead);
}

void LimiterProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    setPlayConfigDetails (numChannels, numChannels, sampleRate, maximumBlockSize);

    for (auto* stage : { &compressor, &expander, &gate })
        stage->prepareToPlay (sampleRate, maximumBlockSize);
}

void LimiterProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A NaN in "Enabled" counts as on, as any value but 0 does.
    if (enabledParam.getValueObject() == nullptr || enabledParam.getUnitValue() == 0.0f)
        return;

    // The gate runs before the expander, although the expander's parameters come first.
    for (auto* stage : { &compressor, &gate, &expander })
        stage->processBlock (buffer, midi);
}
