// The mirror parameters of a hosted plug-in node.

#include "host/hosting/PluginEffect.h"

namespace
{
    // The length of the names and texts read from a hosted plug-in's parameters.
    constexpr int textLength = 10;

    /** The range that a parameter's texts at 0 and 1 give, when both read as increasing numbers. */
    std::optional<juce::Range<float>> numericRange (const juce::AudioProcessorParameter& parameter)
    {
        const auto low = parameter.getText (0.0f, textLength);
        const auto high = parameter.getText (1.0f, textLength);
        const auto numeric = [] (const juce::String& text) { return text.isNotEmpty() && text.containsOnly ("0123456789.-"); };

        if (! numeric (low) || ! numeric (high) || low.getFloatValue() >= high.getFloatValue())
            return {};

        return juce::Range<float> (low.getFloatValue(), high.getFloatValue());
    }
}

void PluginEffect::rebuildParameterMirror()
{
    if (plugin == nullptr)
        return;

    const juce::ScopedLock lock (nodeLock);
    const juce::ScopedLock callbackLock (plugin->getCallbackLock());

    if (internalPlugin != nullptr)
    {
        enabledParam.copySettingsFrom (&internalPlugin->enabledParam, true);
        mixParam.copySettingsFrom (&internalPlugin->mixParam, true);
        mirrorParameters (internalPlugin);
        internalPlugin->sendChangeMessage();
    }
    else
    {
        const auto& hosted = plugin->getParameters();

        for (int i = 0; i < hosted.size(); ++i)
        {
            auto* mirror = getParameter (i);

            if (mirror == nullptr)
                mirror = appendMirrorParameter ("plugEffectParam" + juce::String (i + 1), "p" + juce::String (i));

            mirrorExternalParameter (*mirror, *hosted[i]);
        }
    }

    plugin->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
}

void PluginEffect::mirrorExternalParameter (MidiParam& mirror, juce::AudioProcessorParameter& source)
{
    mirror.setName (source.getName (textLength));

    if (const auto range = numericRange (source))
    {
        mirror.setFullRange (range->getStart(), range->getEnd());
        mirror.setRange (range->getStart(), range->getEnd());
        mirror.setDefaultValue (source.getDefaultValue(), true);
        mirror.getValueObject()->setSkew (1.0);
        mirror.setUnits (source.getLabel());
    }
    else
    {
        mirror.setFullRange (0.0f, 1.0f);
        mirror.setRange (0.0f, 1.0f);
        mirror.getValueObject()->setSkew (1.0);
        mirror.setUnits ({});
    }

    // The mirror starts from the plug-in's value in either case: a mirror left at a value of its
    // old range would be pushed to the plug-in by its next change message.
    mirror.setNormalisedValue (source.getValue(), false, 0.0);
}

//==============================================================================
void PluginEffect::refresh()
{
    const juce::ScopedTryLock lock (nodeLock);

    if (! lock.isLocked())
        return;

    rebuildParameterMirror();

    // Stored state goes back to every hosted plug-in, external ones too: their "state", "Mix",
    // "enabled" and "Live" are saved like an internal one's.
    if (storedState.isValid())
        readState (storedState);
    else if (internalPlugin != nullptr && ! internalPlugin->defaultPresetRequested.exchange (true))
        internalPlugin->loadPreset (internalPlugin->defaultPresetName);

    sendChangeMessage();
}
