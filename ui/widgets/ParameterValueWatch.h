#pragma once

#include "params/model/MidiParam.h"

#include <functional>

/**
    Tells a control on the message thread that its parameter's value changed, as the display
    half of a juce::ParameterAttachment does, but holds the parameter weakly: a control whose
    parameter was deleted first (a panel bound to a plug-in that went) lets go of it without
    touching it. Value changes on other threads arrive asynchronously.
*/
class ParameterValueWatch  : private juce::AudioProcessorParameter::Listener,
                             private juce::AsyncUpdater
{
public:
    ParameterValueWatch (MidiParam& parameter, std::function<void (float)> onValueChange);
    ~ParameterValueWatch() override;

    /** Calls back at once with the current value. */
    void sendInitialUpdate();

    /** False once the parameter is gone. */
    bool isWatching() const noexcept            { return param.get() != nullptr; }

private:
    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void handleAsyncUpdate() override;

    juce::WeakReference<MidiParam> param;
    std::function<void (float)> callback;
    std::atomic<float> lastValue { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterValueWatch)
};
