/*
 * Mirrors an audio processor's parameters as a list the host can query by index or text
 * identifier. Host writes and restored chunks go through one store step that updates the cached
 * value and then the processor, while changes made inside the processor come back through a
 * listener. Lookups succeed only between registration and removal, since the list is empty
 * otherwise. The bypass has no processor parameter behind it, so its value also lives in a
 * separate atomic that outlasts the list.
 */
#include "platform/aax/AaxHostParameters.h"

namespace
{
    juce::String hostIdFor (juce::AudioProcessorParameter& parameter)
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (&parameter))
            return withId->paramID;

        return juce::String (parameter.getParameterIndex());
    }

    constexpr int longestParameterName = 1024;
}

AaxHostParameters::AaxHostParameters (juce::AudioProcessor& processorToMirror)
    : processor (processorToMirror)
{
}

AaxHostParameters::~AaxHostParameters()
{
    removeParameters();
}

void AaxHostParameters::registerParameters()
{
    removeParameters();

    // The entry starts from the separate atomic, so a bypass set earlier survives being registered
    // again.
    entries.add (new Entry { bypassId, bypassName, nullptr, { bypass.load() } });

    for (auto* parameter : processor.getParameters())
        entries.add (new Entry { hostIdFor (*parameter), parameter->getName (longestParameterName),
                                 parameter, { parameter->getValue() } });

    processor.addListener (this);
}

void AaxHostParameters::removeParameters()
{
    // Removing the listener waits for a change notification in progress on another thread.
    processor.removeListener (this);
    entries.clear();
}

AaxHostParameters::Entry* AaxHostParameters::find (const char* id) const noexcept
{
    if (id == nullptr)
        return nullptr;

    for (auto* entry : entries)
        if (entry->id == id)
            return entry;

    return nullptr;
}

// The returned text belongs to the entry, so the pointer holds only until the parameters are
// removed. An index outside the list gives null, because the array's subscript checks its range.
const char* AaxHostParameters::getId (int index) const noexcept
{
    if (auto* entry = entries[index])
        return entry->id.toRawUTF8();

    return nullptr;
}

const char* AaxHostParameters::getName (const char* id) const noexcept
{
    if (auto* entry = find (id))
        return entry->name.toRawUTF8();

    return nullptr;
}

bool AaxHostParameters::getValue (const char* id, double& value) const noexcept
{
    if (auto* entry = find (id))
    {
        value = entry->value.load();
        return true;
    }

    return false;
}

bool AaxHostParameters::setValue (const char* id, double normalisedValue)
{
    auto* entry = find (id);

    if (entry == nullptr || ! std::isfinite (normalisedValue))
        return false;

    store (*entry, (float) juce::jlimit (0.0, 1.0, normalisedValue));
    return true;
}

void AaxHostParameters::store (Entry& entry, float normalisedValue)
{
    entry.value = normalisedValue;

    if (entry.parameter == nullptr)
    {
        bypass = normalisedValue;
        return;
    }

    entry.parameter->setValue (normalisedValue);
    // The notification also reaches this class's own listener, which writes the same value into
    // the cache again.
    entry.parameter->sendValueChangedMessageToListeners (normalisedValue);
}

void AaxHostParameters::readBackFromProcessor()
{
    for (auto* entry : entries)
        if (entry->parameter != nullptr)
            entry->value = entry->parameter->getValue();
}

void AaxHostParameters::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    // The bypass takes entry 0, so processor parameter 0 sits at entry 1; entries are therefore
    // matched by the parameter's own index.
    for (auto* entry : entries)
        if (entry->parameter != nullptr && entry->parameter->getParameterIndex() == parameterIndex)
            entry->value = newValue;
}

juce::MemoryBlock AaxHostParameters::saveControls() const
{
    juce::MemoryOutputStream out;
    out.writeInt (entries.size());

    for (auto* entry : entries)
    {
        out.writeString (entry->id);
        out.writeFloat (entry->value.load());
    }

    return out.getMemoryBlock();
}

bool AaxHostParameters::restoreControls (const void* data, size_t numBytes)
{
    constexpr size_t smallestEntry = 1 + sizeof (float);   // an empty identifier and a value

    if (data == nullptr || numBytes < sizeof (std::int32_t))
        return false;

    juce::MemoryInputStream in (data, numBytes, false);
    const auto count = in.readInt();

    // The count is checked against the bytes present before memory is reserved for it: a 14-byte
    // block leaves 10 bytes after the count, room for at most 2 entries of 5 bytes.
    if (count < 0 || (size_t) count > (numBytes - sizeof (std::int32_t)) / smallestEntry)
        return false;

    // Everything is parsed before anything is stored, so a block that ends early or holds a
    // non-finite value leaves the parameters as they were.
    std::vector<std::pair<juce::String, float>> values;
    values.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        auto id = in.readString();

        if (in.getNumBytesRemaining() < (juce::int64) sizeof (float))
            return false;

        const auto value = in.readFloat();

        if (! std::isfinite (value))
            return false;

        values.emplace_back (std::move (id), value);
    }

    for (const auto& [id, value] : values)
        if (auto* entry = find (id.toRawUTF8()))
            store (*entry, juce::jlimit (0.0f, 1.0f, value));

    return true;
}
