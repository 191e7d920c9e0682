#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** Turns the output deck's speed into MIDI, once per block.

    Absolute: the speed's place within a range around normal speed, curved by a skew, as one
    pitch-wheel or controller message. Relative: controller ticks whose rate follows the speed,
    with a value that counts up going forwards and down going backwards.

    A template message chooses the form: a pitch-wheel status sends pitch wheel in either mode,
    anything else a controller with the template's controller number; the channel is the status's
    low nibble (0 for system statuses). The template is set from the message thread and read by
    the audio thread as one word.
*/
class MidiTranslation
{
public:
    enum Mode { absolute = 1, relative = 2 };

    struct Shape
    {
        float range = 50.0f;        // per cent of the speed parameter's width
        float skew = 1.0f;
        float speedWidth = 32.0f;   // end - start of the speed parameter's range
        bool symmetric = false;
    };

    MidiTranslation();

    void setTemplate (const juce::MidiMessage& message) noexcept;
    juce::MidiMessage getTemplate() const;

    /** Adds the block's message or ticks for a speed; nothing for a non-finite speed. */
    void addMessages (juce::MidiBuffer& midi, int mode, float speed, const Shape& shape, int numSamples) noexcept;

    /** The curved position of a speed, 0 .. 1. */
    static float position (float speed, const Shape& shape) noexcept;

    float getTickValue() const noexcept                     { return tickValue; }

    /** The absolute message's place in the block, kept inside short blocks. */
    static constexpr int absolutePosition = 2;

    /** Samples between ticks at speed 1. */
    static constexpr float samplesPerTickAtNormalSpeed = 500.0f;

private:
    void addAbsolute (juce::MidiBuffer& midi, float speed, const Shape& shape, int numSamples) noexcept;
    void addTicks (juce::MidiBuffer& midi, float speed, int numSamples) noexcept;
    void addTick (juce::MidiBuffer& midi, float speed, int samplePosition) noexcept;

    juce::uint8 status() const noexcept                     { return (juce::uint8) (templateBytes.load() >> 8); }
    juce::uint8 controller() const noexcept                 { return (juce::uint8) (templateBytes.load() & 0x7f); }
    int channelNibble() const noexcept;
    bool sendsPitchWheel() const noexcept                   { return (status() & 0xf0) == 0xe0; }

    // Status in the high byte, first data byte in the low one.
    std::atomic<juce::uint32> templateBytes;
    juce::uint8 templateValue = 0;

    float tickValue = 0.0f;
    float tickAccumulator = 0.0f;
};
