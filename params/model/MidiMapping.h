#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

/** The names of a stored "mapEntry" and its properties. */
namespace MidiMapKeys
{
    inline const juce::Identifier mapEntryType ("mapEntry");
    inline const juce::Identifier deviceKey ("device");
    inline const juce::Identifier typeKey ("type");
    inline const juce::Identifier channelKey ("channel");
    inline const juce::Identifier numberKey ("number");
    inline const juce::Identifier normalisedValueKey ("midiValueNormalized");
    inline const juce::Identifier valueKey ("value");
    inline const juce::Identifier deviceModeKey ("deviceMode");
    inline const juce::Identifier fineKey ("fine");
    inline const juce::Identifier controllerNumberKey ("controllerNumber");
    inline const juce::Identifier controllerValueKey ("controllerValue");
}

/** One entry of a parameter's MIDI map: the message that drives the parameter, optionally from
    one input device only, optionally as the fine half of a coarse/fine pair.

    A note mapping matches the note's on and off messages on its channel; a controller mapping
    matches its controller number on its channel. Only status and first data byte identify a
    mapping unless a full compare is asked for.
*/
struct MidiMapping
{
    /** An empty device name matches every device. */
    juce::String device;

    /** The default message (F0 F7) matches nothing that a controller sends. */
    juce::MidiMessage message;

    /** Stored and read back unchanged; its meaning belongs to the MIDI turntable input. */
    juce::int32 deviceMode = 0;

    /** The message's value when the mapping was made (see `makeMapEntry`). */
    float valueAtLearn = 0.0f;

    /** Normalised value of the last message that matched; -1 before any. */
    float lastValue = -1.0f;

    bool fine = false;

    //==============================================================================
    /** An entry from the parameter editor's captured message: no device, and controller values
        of 3 or less, a knob resting near its end, stored as 0.
    */
    static MidiMapping makeMapEntry (const juce::MidiMessage& message);

    /** An entry learned from a device: controller values stored as they are. */
    static MidiMapping makeMapEntry (const juce::MidiMessage& message, const juce::String& device);

    /** The value a message stands for: controller value / 127, note-on velocity / 127, program
        number unscaled, pitch wheel / 16129, anything else 0.
    */
    static float normalisedValue (const juce::MidiMessage& message) noexcept;

    /** Same length, and: both notes on one channel and note number, or equal first two bytes
        (all bytes with a full compare).
    */
    static bool matchesEntry (const MidiMapping& entry, const juce::MidiMessage& message, bool fullCompare) noexcept;

    /** "NoteOn", "Control", "Program", "PitchWheel" or empty. */
    static juce::String typeName (const MidiMapping& mapping);

    /** The stored "mapEntry" form. */
    juce::ValueTree toValueTree() const;

    /** Rebuilds an entry from a stored "mapEntry"; damaged properties take defaults, clamps and
        masks, and unknown types keep the default message.
    */
    static MidiMapping fromValueTree (const juce::ValueTree& entry);
};
