/*
 * Ties "Enabled" to live mode and feeds MIDI from input devices into the plugin. setLiveMode
 * switches "Enabled" between toggle and momentary use; while live is on, parameterGestureChanged
 * keeps it on as long as some parameter is being touched. Separately, attached devices push their
 * messages into midiInput, which processBlock reads in the root processor.
 */
#include "plugin/frame/InternalPlugin.h"

namespace
{
    const juce::Colour liveEnabledColour (0xffadd8e6);
    const juce::Colour toggleEnabledColour (0xffffd700);

    // "Enabled" is a toggle normally and held only while pressed in live mode.
    constexpr int toggleButtonMode = 1;
    constexpr int momentaryButtonMode = 2;

    bool isOn (const MidiParam& parameter) noexcept
    {
        return parameter.getValueObject() != nullptr && parameter.getUnitValue() != 0.0f;
    }
}

void InternalPlugin::setLiveMode (bool live)
{
    if (auto* enabledObject = enabledParam.getValueObject())
        enabledObject->setColour (live ? liveEnabledColour : toggleEnabledColour);

    // Must run before liveParam is overwritten below, since it detects the step from live to
    // normal. With nothing held, "Enabled" is 0 at that point and would otherwise stay off.
    if (isOn (liveParam) && ! live)
        if (enabledParam.getValueObject() == nullptr || enabledParam.getUnitValue() != 1.0f)
            enabledParam.setUnitValue (1.0f);

    liveParam.setUnitValue (live ? 1.0f : 0.0f);
    enabledParam.setMidiMode (live ? momentaryButtonMode : toggleButtonMode);

    if (auto* enabledObject = enabledParam.getValueObject())
        enabledObject->notifyListenersAsync();
}

void InternalPlugin::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    // The rule's own gesture on "Enabled" is no touch of the user's.
    if (applyingLiveRule)
        return;

    // Tracked even outside live mode, so a drag begun earlier still counts once live is on.
    if (gestureIsStarting)
        activeGestures.addIfNotAlreadyThere (parameterIndex);
    else
        activeGestures.removeFirstMatchingValue (parameterIndex);

    if (! isOn (liveParam))
        return;

    const auto held = ! activeGestures.isEmpty();

    // With two parameters held, releasing one leaves held true and "Enabled" at 1, so nothing is
    // written until the second release.
    if (held == isOn (enabledParam))
        return;

    const juce::ScopedValueSetter<bool> guard (applyingLiveRule, true);

    enabledParam.beginGesture();
    enabledParam.setUnitValue (held ? 1.0f : 0.0f);
    enabledParam.endGesture();
}

//==============================================================================
void InternalPlugin::attachMidiInputCallbacks()
{
    if (runsStandalone())
        return;

    auto& deviceManager = shared->getAudioDeviceManager();

    for (const auto& device : juce::MidiInput::getAvailableDevices())
    {
        if (deviceManager.isMidiInputDeviceEnabled (device.identifier))
        {
            deviceManager.addMidiInputDeviceCallback (device.identifier, this);
            listenedMidiInputs.addIfNotAlreadyThere (device.identifier);
        }
        else
        {
            // Repeated calls thus also drop devices disabled since the last one.
            deviceManager.removeMidiInputDeviceCallback (device.identifier, this);
            listenedMidiInputs.removeString (device.identifier);
        }
    }
}

void InternalPlugin::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    midiInput.push (message);
}
