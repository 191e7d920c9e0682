#include "service/JsonToJuceReader.h"

#include "base/text/Utf8Check.h"
#include "service/JsonTextCheck.h"

JsonToJuceReader::JsonToJuceReader()
    : juce::Thread ("json reader thread")
{
}

JsonToJuceReader::~JsonToJuceReader()
{
    stopThread (-1);
}

bool JsonToJuceReader::readJson (const juce::String& text, juce::ValueTree tree)
{
    target = tree;

    if (! isReadable (text) || ! parseAnyValue (text, parsed))
        return false;

    convertJsonToTree (parsed, target, 0);
    return true;
}

bool JsonToJuceReader::readJson (const void* data, size_t numBytes, juce::ValueTree tree)
{
    const auto text = Utf8Check::toString (data, numBytes);
    return text.has_value() && readJson (*text, tree);
}

void JsonToJuceReader::run()
{
    if (lock != nullptr)
    {
        const juce::ScopedLock sl (*lock);
        convertJsonToTree (parsed, target, 0);
    }
    else
    {
        convertJsonToTree (parsed, target, 0);
    }
}

bool JsonToJuceReader::parseAnyValue (const juce::String& text, juce::var& result)
{
    const auto first = text.trimStart()[0];

    if (first == '{' || first == '[')
        return juce::JSON::parse (text, result).wasOk();

    // The framework's parser takes only an object or an array as the whole text; a bare value is
    // checked by parsing it as the one element of an array.
    juce::var wrapped;

    if (juce::JSON::parse ("[" + text + "]", wrapped).failed() || wrapped.size() != 1)
        return false;

    result = wrapped[0];
    return true;
}

bool JsonToJuceReader::isReadable (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto numBytes = std::strlen (bytes);
    return Utf8Check::isWellFormed (bytes, numBytes) && JsonTextCheck::isReadable (bytes, numBytes, maximumNestingDepth);
}

bool JsonToJuceReader::convertJsonToTree (const juce::var& value, juce::ValueTree tree, int depth)
{
    if (! value.isObject())
        return false;

    auto* object = value.getDynamicObject();

    if (object == nullptr)
    {
        if (! value.isArray())
            return false;

        convertArray (value, tree, depth);
        return true;
    }

    const auto members = object->getProperties();

    for (int i = members.size(); --i >= 0;)
    {
        const auto name = members.getName (i);
        const auto& member = *members.getVarPointerAt (i);

        // An empty member name can name neither a child nor a property.
        if (name.isNull() || name.toString().isEmpty())
            continue;

        if (member.isArray())
            convertArray (member, appendNamedChild (name, tree), depth + 1);
        else if (member.isObject())
            convertJsonToTree (member, appendNamedChild (name, tree), depth + 1);
        else
            tree.setProperty (name, member, nullptr);
    }

    return true;
}

bool JsonToJuceReader::convertArray (const juce::var& value, juce::ValueTree tree, int depth)
{
    const auto* elements = value.getArray();

    if (elements == nullptr)
        return true;

    for (int i = 0; i < elements->size(); ++i)
    {
        const auto& element = elements->getReference (i);

        if (element.isArray())
            convertArray (element, appendNamedChild ("array", tree), depth + 1);
        else if (element.isObject())
            convertJsonToTree (element, appendNamedChild ("object", tree), depth + 1);
        else
            setIndexedProperty (juce::String (i), element, tree);
    }

    return true;
}

void JsonToJuceReader::setIndexedProperty (const juce::String& name, const juce::var& element, juce::ValueTree tree)
{
    tree.setProperty (name, element.toString(), nullptr);
}

juce::ValueTree JsonToJuceReader::appendNamedChild (const juce::Identifier& type, juce::ValueTree tree)
{
    juce::ValueTree child (type);
    tree.appendChild (child, nullptr);
    return child;
}
