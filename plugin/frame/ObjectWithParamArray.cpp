#include "plugin/frame/ObjectWithParamArray.h"

#include <algorithm>

namespace
{
    // Parameters added only to reach an index are free 0..1 values named after their index.
    const juce::String placeholderName ("Parameter");

    // What parameter views historically show as an array's own name for any index.
    const juce::String arrayParameterName ("gah");

    // A mirroring source's on/off switch belongs to the source alone.
    const juce::String enabledParameterName ("Enabled");
}

ObjectWithParamArray::ObjectWithParamArray() = default;

ObjectWithParamArray::~ObjectWithParamArray()
{
    // Last first: later parameters may be handles on earlier ones.
    parameters.clear (true);
}

int ObjectWithParamArray::getNumParameters() const
{
    return parameters.size();
}

MidiParam* ObjectWithParamArray::getParameter (int index) const
{
    return juce::isPositiveAndBelow (index, parameters.size()) ? parameters.getUnchecked (index) : nullptr;
}

juce::String ObjectWithParamArray::getParameterName (int) const
{
    return arrayParameterName;
}

ParameterValueObject* ObjectWithParamArray::getParameterValueObject (int index) const
{
    if (auto* parameter = getParameter (index))
        return parameter->getValueObject();

    return nullptr;
}

bool ObjectWithParamArray::holdsParameter (const MidiParam& parameter) const
{
    return std::any_of (parameters.begin(), parameters.end(), [&parameter] (const MidiParam* held)
    {
        return held == &parameter || held->getValueObject() == parameter.getValueObject();
    });
}

void ObjectWithParamArray::addParameterGroup (int firstIndex, int lastIndex, const juce::String& name)
{
    parameterGroups.add ({ firstIndex, lastIndex, name });
}

juce::String ObjectWithParamArray::getGroupName (int index) const
{
    for (int i = parameterGroups.size(); --i >= 0;)
        if (parameterGroups.getReference (i).firstIndex <= index && index <= parameterGroups.getReference (i).lastIndex)
            return parameterGroups.getReference (i).name;

    return {};
}

MidiParam* ObjectWithParamArray::addParameter (std::unique_ptr<MidiParam> parameter)
{
    return parameters.add (parameter.release());
}

MidiParam* ObjectWithParamArray::appendDefaultParameter()
{
    return addParameter (std::make_unique<MidiParam> (placeholderName + juce::String (parameters.size()),
                                                      juce::NormalisableRange<float> (0.0f, 1.0f)));
}

MidiParam* ObjectWithParamArray::getOrCreateParameter (int index)
{
    if (index < 0)
        return nullptr;

    while (parameters.size() <= index)
        appendDefaultParameter();

    return parameters.getUnchecked (index);
}

void ObjectWithParamArray::mirrorParameters (ObjectWithParamArray* source)
{
    if (source == nullptr)
    {
        for (auto* parameter : parameters)
            parameter->copySettingsFrom (nullptr, true);

        return;
    }

    auto j = 0;

    for (auto i = 0; i < source->getNumParameters(); ++i)
    {
        if (i == parameters.size())
            appendDefaultParameter();

        auto* sourceParameter = source->getOrCreateParameter (i);

        if (sourceParameter->getName (std::numeric_limits<int>::max()) == enabledParameterName)
            continue;

        if (auto* parameter = getParameter (j))
            parameter->copySettingsFrom (sourceParameter, true);

        ++j;
    }
}

void ObjectWithParamArray::writeParameterSettings (juce::ValueTree tree)
{
    for (auto* parameter : parameters)
    {
        if (juce::Thread::currentThreadShouldExit())
            return;

        parameter->writeSettings (tree);
    }
}

void ObjectWithParamArray::readParameterSettings (juce::ValueTree tree)
{
    for (auto* parameter : parameters)
    {
        if (juce::Thread::currentThreadShouldExit())
            return;

        parameter->readSettings (tree);
    }
}
