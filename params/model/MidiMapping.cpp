/*
 * Turns captured MIDI messages into map entries, tests later messages against them, and converts
 * entries to and from the ValueTree form in which a map is stored. Both makeMapEntry forms take
 * the value at learning through valueAtLearnOf, which falls back on normalisedValue. typeName and
 * fromValueTree must agree on the same four type words, as the word alone decides which status
 * byte is rebuilt. Channels are 1 to 16 in the tree and 0 to 15 in the status byte.
 */
#include "params/model/MidiMapping.h"

#include "params/model/StateProperty.h"

namespace
{
    // A controller resting this close to its end was not meant as a value by the editor's user.
    constexpr int largestRestingControllerValue = 3;

    // The pitch wheel's 14 bits are scaled by 127 × 127, as the stored maps have always had it.
    constexpr float pitchWheelScale = 16129.0f;

    // Covers note-off (0x80 to 0x8f) and note-on (0x90 to 0x9f) on all 16 channels. Reads the
    // first byte, so the message must not be empty.
    bool isNote (const juce::uint8* data) noexcept           { return data[0] >= 0x80 && data[0] <= 0x9f; }
    bool isController (const juce::uint8* data) noexcept     { return (data[0] & 0xf0) == 0xb0; }

    // Controllers keep their raw 0 to 127 value here, while other messages are normalised: a
    // controller at 64 gives 64, a note-on with velocity 64 gives about 0.504.
    float valueAtLearnOf (const juce::MidiMessage& message)
    {
        if (message.isController())
            return (float) message.getControllerValue();

        return MidiMapping::normalisedValue (message);
    }
}

MidiMapping MidiMapping::makeMapEntry (const juce::MidiMessage& message)
{
    auto entry = makeMapEntry (message, {});

    // A captured 3 becomes 0 and a captured 4 stays 4. Only valueAtLearn changes; the message
    // keeps its own value byte, which toValueTree stores separately.
    if (message.isController() && message.getControllerValue() <= largestRestingControllerValue)
        entry.valueAtLearn = 0.0f;

    return entry;
}

MidiMapping MidiMapping::makeMapEntry (const juce::MidiMessage& message, const juce::String& device)
{
    MidiMapping entry;
    entry.device = device;
    entry.message = message;
    entry.valueAtLearn = valueAtLearnOf (message);
    return entry;
}

float MidiMapping::normalisedValue (const juce::MidiMessage& message) noexcept
{
    if (message.isController())
        return (float) message.getControllerValue() / 127.0f;

    if (message.isNoteOn (false))
        return (float) message.getVelocity() / 127.0f;

    if (message.isProgramChange())
        return (float) message.getProgramChangeNumber();

    // The centre, 8192, gives about 0.508 and the top, 16383, about 1.016, so a result can pass 1.
    if (message.isPitchWheel())
        return (float) message.getPitchWheelValue() / pitchWheelScale;

    return 0.0f;
}

bool MidiMapping::matchesEntry (const MidiMapping& entry, const juce::MidiMessage& message, bool fullCompare) noexcept
{
    const auto size = entry.message.getRawDataSize();

    // The size test must come before any byte is read: an empty message matches nothing, not even
    // another empty one.
    if (size != message.getRawDataSize() || size < 1)
        return false;

    const auto* a = entry.message.getRawData();
    const auto* b = message.getRawData();

    // Notes are settled here even for a full compare. An entry of 90 3C 64 matches 80 3C 00, so
    // the release of a key reaches the same mapping as its press.
    if (size >= 2 && isNote (a) && isNote (b))
        return (a[0] & 0x0f) == (b[0] & 0x0f) && a[1] == b[1];

    // Mostly two bytes: a plain loop beats a library call here.
    const auto compared = fullCompare ? size : juce::jmin (2, size);

    // With two bytes compared, B0 07 40 matches B0 07 10; a full compare tells them apart by the
    // third byte.
    for (auto i = 0; i < compared; ++i)
        if (a[i] != b[i])
            return false;

    return true;
}

juce::String MidiMapping::typeName (const MidiMapping& mapping)
{
    const auto* data = mapping.message.getRawData();

    // A note-off is given this word too, so fromValueTree brings it back as a note-on. It still
    // matches the same key, since matchesEntry treats both alike.
    if (isNote (data))                      return "NoteOn";
    if (isController (data))                return "Control";
    if ((data[0] & 0xf0) == 0xc0)           return "Program";
    if ((data[0] & 0xf0) == 0xe0)           return "PitchWheel";

    return {};
}

juce::ValueTree MidiMapping::toValueTree() const
{
    const auto* data = message.getRawData();
    const auto size = message.getRawDataSize();

    juce::ValueTree entry (MidiMapKeys::mapEntryType);
    entry.setProperty (MidiMapKeys::deviceKey, device, nullptr);
    entry.setProperty (MidiMapKeys::typeKey, typeName (*this), nullptr);
    // System messages carry no channel and store 0. For the others the low four bits count from
    // zero, so 0xb2 is stored as channel 3.
    entry.setProperty (MidiMapKeys::channelKey, data[0] >= 0xf0 ? 0 : (data[0] & 0x0f) + 1, nullptr);
    entry.setProperty (MidiMapKeys::numberKey, size > 1 ? (int) data[1] : 0, nullptr);
    entry.setProperty (MidiMapKeys::normalisedValueKey, (double) valueAtLearn, nullptr);
    entry.setProperty (MidiMapKeys::deviceModeKey, deviceMode, nullptr);
    entry.setProperty (MidiMapKeys::fineKey, fine, nullptr);

    // The value byte needs its own property because valueAtLearn may have been set to 0;
    // fromValueTree rebuilds the message from this one.
    if (isController (data) && size >= 3)
    {
        entry.setProperty (MidiMapKeys::controllerNumberKey, (int) data[1], nullptr);
        entry.setProperty (MidiMapKeys::controllerValueKey, (int) data[2], nullptr);
    }

    return entry;
}

MidiMapping MidiMapping::fromValueTree (const juce::ValueTree& stored)
{
    MidiMapping entry;
    entry.device = stored[MidiMapKeys::deviceKey].toString();
    entry.deviceMode = StateProperty::readInt (stored, MidiMapKeys::deviceModeKey, 0);

    // Maps written by this program store "midiValueNormalized"; older ones "value".
    const auto value = StateProperty::findNumber (stored, MidiMapKeys::normalisedValueKey)
                           .value_or (StateProperty::readNumber (stored, MidiMapKeys::valueKey, 0.0));
    entry.valueAtLearn = (float) value;

    // Clamped before the step to a zero-based channel, which would overflow at the lowest int.
    const auto channel = juce::jlimit (1, 16, StateProperty::readInt (stored, MidiMapKeys::channelKey, 1)) - 1;
    // The mask keeps the number a valid 7-bit data byte: a stored 200 becomes 72.
    const auto number = StateProperty::readInt (stored, MidiMapKeys::numberKey, 0) & 0x7f;
    const auto type = stored[MidiMapKeys::typeKey].toString();

    if (type == "NoteOn")
    {
        // Velocity is not stored as such but regained from the normalised value: 100 was stored as
        // about 0.787, and rounding brings back 100 where plain truncation could give 99. A value
        // that is not finite becomes 0 before the cast to int.
        const auto velocity = std::isfinite (value) ? juce::jlimit (0.0, 127.0, std::nearbyint (value * 127.0)) : 0.0;
        entry.message = juce::MidiMessage (0x90 | channel, number, (int) velocity);
    }
    else if (type == "Control")
    {
        entry.message = juce::MidiMessage (0xb0 | channel, number, StateProperty::readInt (stored, MidiMapKeys::controllerValueKey, 0) & 0x7f);
    }
    else if (type == "Program")
    {
        // programChange expects channels from 1, so the step to zero-based is undone.
        entry.message = juce::MidiMessage::programChange (channel + 1, number);
    }
    else if (type == "PitchWheel")
    {
        entry.message = juce::MidiMessage (0xe0 | channel, number, 0);
    }

    entry.fine = StateProperty::readBool (stored, MidiMapKeys::fineKey, false);
    return entry;
}
