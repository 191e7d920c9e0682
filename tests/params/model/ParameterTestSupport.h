#pragma once

#include "params/model/MidiParam.h"
#include "params/model/NoticeSink.h"
#include "support/SilentTestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A processor that only registers parameters, so that they get a host index. */
class TestProcessor  : public SilentTestProcessor
{
public:
    TestProcessor() = default;

    MidiParam& add (std::unique_ptr<MidiParam> parameter)
    {
        auto& added = *parameter;
        addParameter (parameter.release());
        return added;
    }
};

/** Records what a host would hear from a parameter. */
struct HostRecorder  : public juce::AudioProcessorParameter::Listener
{
    struct Gesture
    {
        bool starting;
        juce::uint32 time;
    };

    void parameterValueChanged (int, float newValue) override
    {
        values.push_back (newValue);
    }

    void parameterGestureChanged (int, bool starting) override
    {
        gestures.push_back ({ starting, juce::Time::getMillisecondCounter() });
    }

    std::vector<float> values;
    std::vector<Gesture> gestures;
};

/** Counts a value object's notifications. */
struct CountingListener  : public ParameterValueObject::Listener
{
    void valueObjectChanged (ParameterValueObject&) override    { ++calls; }
    int calls = 0;
};

/** Switches host notification to deferred for one test and back afterwards. */
struct ScopedDeferredHostNotification
{
    ScopedDeferredHostNotification()    { MidiParam::setNotifyHostImmediately (false); }
    ~ScopedDeferredHostNotification()   { MidiParam::setNotifyHostImmediately (true); }
};

inline std::unique_ptr<MidiParam> makeParameter (const juce::String& name, float start, float end)
{
    auto parameter = std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f));
    parameter->setRange (start, end);
    return parameter;
}

/** Captures the notices shown while it lives. */
struct NoticeCapture
{
    NoticeCapture()     { NoticeSink::setHandler ([this] (const juce::String& text) { notices.add (text); }); }
    ~NoticeCapture()    { NoticeSink::setHandler ({}); }

    juce::StringArray notices;
};

/** One block's MIDI built from messages placed at the given sample positions. */
inline juce::MidiBuffer blockOf (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
{
    juce::MidiBuffer buffer;

    for (const auto& [message, position] : events)
        buffer.addEvent (message, position);

    return buffer;
}

/** Runs one block through the parameter's MIDI handling with its own value as the current one. */
inline void feed (MidiParam& parameter, const juce::MidiMessage& message, const juce::String& device = {})
{
    juce::MidiBuffer out;
    parameter.processMidi (blockOf ({ { message, 0 } }), out, device, parameter.getValue());
}
