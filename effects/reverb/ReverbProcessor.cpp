/*
 * Connects a rack effect to a SendReverb and to an inner filter that works on the reverb's send.
 * Audio goes from processInternal into the reverb, which calls back through filterSend for the
 * parts of a block and through resetSend after a non-finite result. Parameter changes take a
 * separate path: parameterValueChanged scales four of them into the reverb's pending settings,
 * while the pre-delay is read anew for every block. Play head, preparation, filtering and state
 * calls pass over a null inner filter.
 */
#include "effects/reverb/ReverbProcessor.h"

#include "effects/base/InnerProcessorState.h"
#include "effects/base/InternalEffectFactory.h"

namespace
{
    /** The type number of the auto filter that filters the send. */
    constexpr int autoFilterTypeNumber = 2;

    /** "PreDelay" (ms): 15 ms at the middle of the control, 40 ms as the default. */
    constexpr float longestPreDelay = (float) SendReverb::maximumPreDelayMs;
    constexpr float preDelayCentre = 15.0f;
    constexpr float preDelayDefaultProportion = 0.2f;

    /** "Size", "Damping" and "Width" in percent, starting at the middle. */
    constexpr float fullPercent = 100.0f;
    constexpr float middleProportion = 0.5f;

    /** The engine setting each listened parameter drives, by array position. */
    struct EngineLink
    {
        int parameterIndex;
        SendReverb::Setting setting;
        float scale;    // parameter value × scale gives the setting
    };

    // Mix and PreDelay have no entry, so a change to either runs through parameterValueChanged
    // without touching the engine settings.
    constexpr EngineLink engineLinks[] {
        { ReverbProcessor::sizeIndex,    SendReverb::Setting::roomSize,   1.0f / fullPercent },
        { ReverbProcessor::dampingIndex, SendReverb::Setting::damping,    1.0f / fullPercent },
        { ReverbProcessor::widthIndex,   SendReverb::Setting::width,      1.0f / fullPercent },
        { ReverbProcessor::freezeIndex,  SendReverb::Setting::freezeMode, 1.0f },
    };
}

ReverbProcessor::ReverbProcessor()
    : InternalEffect ("Reverb", effectTypeNumber),
      sendFilter (createInternalEffect (autoFilterTypeNumber))
{
    enabledParam.setUnitValue (0.0f);
    addParameters();
    // Runs after addParameters, so the parameter array is already filled when this object is
    // handed over.
    registerEffectParameters (*this);
    sendFilter->presetTracking = false;
}

ReverbProcessor::~ReverbProcessor() = default;

// The order of the additions has to match ParameterIndex, because parameters are looked up by
// position: Mix is 0, PreDelay 1, Size to Width 2 to 4, Freeze 5.
void ReverbProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam));

    auto* preDelay = addParameter (std::make_unique<MidiParam> ("PreDelay", juce::NormalisableRange<float> (0.0f, longestPreDelay)));
    preDelay->setRange (0.0f, longestPreDelay);
    preDelay->setUnits ("ms");
    // On the still linear range, 0.2 of 200 ms is 40 ms. Once 15 ms sits at the centre, the same
    // proportion stands for about 0.5 ms, so the default goes in before the skew.
    preDelay->setDefaultValue (preDelayDefaultProportion, true);
    preDelay->setSkewForCentre (preDelayCentre);

    for (const auto* name : { "Size", "Damping", "Width" })
    {
        auto* percent = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, fullPercent)));
        percent->setRange (0.0f, fullPercent);
        percent->setUnits ("%");
        percent->setNormalisedValue (middleProportion, true, 0.0);
        percent->setDefaultValue (middleProportion, true);
    }

    auto* freeze = addParameter (std::make_unique<MidiParam> ("Freeze", juce::NormalisableRange<float> (0.0f, 1.0f)));
    freeze->setRange (0.0f, 1.0f);
    freeze->setUnitValue (0.0f);
    freeze->setDefaultValue (0.0f, true);
}

void ReverbProcessor::parameterValueChanged (int parameterIndex, float)
{
    for (const auto& link : engineLinks)
    {
        if (link.parameterIndex != parameterIndex)
            continue;

        // Reads the parameter in its own units instead of using the callback's argument. A Size of
        // 50 times 0.01 gives a room size of 0.5.
        const auto value = ObjectWithParamArray::getParameter (parameterIndex)->getUnitValue() * link.scale;
        reverb.setSetting (link.setting, juce::jlimit (0.0f, 1.0f, value));
    }
}

//==============================================================================
void ReverbProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    if (sendFilter != nullptr)
        sendFilter->setPlayHead (newPlayHead);
}

void ReverbProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    reverb.prepare (sampleRate, maximumBlockSize);

    if (sendFilter != nullptr)
        sendFilter->prepareToPlay (sampleRate, maximumBlockSize);
}

void ReverbProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Read once per block, so a new pre-delay takes effect in one step at a block start.
    const auto preDelayMs = getEffectParameter (preDelayIndex).getUnitValue();
    reverb.process (buffer, midi, preDelayMs, this);
}

void ReverbProcessor::filterSend (juce::AudioBuffer<float>& send, juce::MidiBuffer& midi)
{
    if (sendFilter != nullptr)
        sendFilter->processBlock (send, midi);
}

void ReverbProcessor::resetSend()
{
    if (sendFilter != nullptr)
        sendFilter->reset();
}

//==============================================================================
void ReverbProcessor::restoreExtraState (juce::ValueTree tree)
{
    if (sendFilter != nullptr)
        loadPluginState (*sendFilter, tree);
}

void ReverbProcessor::saveExtraState (juce::ValueTree tree)
{
    if (sendFilter != nullptr)
        appendPluginState (*sendFilter, tree);
}
