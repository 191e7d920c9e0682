/*
 * Turns a playing speed into MIDI messages modelled on a template message, which supplies the
 * channel and the kind of output. Absolute mode maps the speed to a value and sends one event per
 * block. Relative mode sends controller ticks whose spacing shrinks as the speed grows, and
 * carries the samples since the last tick from block to block.
 */
#include "deck/MidiTranslation.h"

namespace
{
    // Controller 4 on channel 1 at its middle value.
    const juce::MidiMessage defaultTemplate = juce::MidiMessage::controllerEvent (1, 4, 63);

    // Intervals this short (speed 50 and more) would flood the output; no ticks then.
    constexpr float shortestTickInterval = 10.0f;

    constexpr int tickValueSpan = 127;
    constexpr int pitchWheelSteps = 16384;
}

MidiTranslation::MidiTranslation()
{
    setTemplate (defaultTemplate);
}

void MidiTranslation::setTemplate (const juce::MidiMessage& message) noexcept
{
    const auto* data = message.getRawData();
    const auto size = message.getRawDataSize();

    if (size < 1)
        return;

    templateValue = size > 2 ? data[2] : 0;
    // Status and first data byte share one atomic word, so a reader gets both from the same
    // message: controller 4 on channel 1 is 0xB004.
    templateBytes = ((juce::uint32) data[0] << 8) | (size > 1 ? data[1] : 0u);
}

juce::MidiMessage MidiTranslation::getTemplate() const
{
    const auto bytes = templateBytes.load();
    const auto first = (juce::uint8) (bytes >> 8);

    // The stored form always has three bytes, whatever the status would normally carry.
    if (first < 0x80)
        return defaultTemplate;

    return juce::MidiMessage (first, (int) (bytes & 0xff), (int) templateValue);
}

int MidiTranslation::channelNibble() const noexcept
{
    const auto s = status();
    // System messages, 0xF0 and up, carry no channel in their low bits; they count as channel 1.
    return s >= 0xf0 ? 0 : (s & 0x0f);
}

float MidiTranslation::position (float speed, const Shape& shape) noexcept
{
    // With range 8 and speedWidth 1, speed 1.04 gives 0.5. A symmetric shape keeps 0.5, the same
    // as for speed 0.96; otherwise the result is 0.75, with normal speed at 0.5. A skew above 1
    // then lifts values between 0 and 1.
    auto m = (speed - 1.0f) / ((shape.range / 100.0f) * shape.speedWidth);
    m = m < -1.0f ? -1.0f : juce::jmin (1.0f, m);

    const auto o = shape.symmetric ? std::abs (m) : (float) ((double) m * 0.5 + 0.5);
    return std::pow (o, 1.0f / shape.skew);
}

void MidiTranslation::addMessages (juce::MidiBuffer& midi, int mode, float speed, const Shape& shape, int numSamples) noexcept
{
    if (! std::isfinite (speed) || numSamples <= 0)
        return;

    // Ticks are controller messages, so a pitch wheel template is sent as absolute in relative
    // mode too. Other modes send nothing.
    if (mode == absolute || (mode == relative && sendsPitchWheel()))
        addAbsolute (midi, speed, shape, numSamples);
    else if (mode == relative)
        addTicks (midi, speed, numSamples);
}

void MidiTranslation::addAbsolute (juce::MidiBuffer& midi, float speed, const Shape& shape, int numSamples) noexcept
{
    const auto t = position (speed, shape);

    // The power can be infinite or NaN for some skews, and converting that to int is undefined.
    if (! std::isfinite (t))
        return;

    const auto samplePosition = juce::jmin (absolutePosition, numSamples - 1);
    const auto channel = channelNibble();

    if (sendsPitchWheel())
    {
        // Half way gives 8192, the wheel's centre, sent low seven bits first as 0x00 0x40; full
        // scale would be 16384 and is held at 16383.
        const auto value = juce::jmin ((int) (t * (float) pitchWheelSteps), pitchWheelSteps - 1);
        const juce::uint8 bytes[] = { (juce::uint8) (0xe0 | channel), (juce::uint8) (value & 0x7f), (juce::uint8) ((value / 128) & 0x7f) };
        midi.addEvent (bytes, 3, samplePosition);
        return;
    }

    const juce::uint8 bytes[] = { (juce::uint8) (0xb0 | channel), controller(), (juce::uint8) ((int) (t * 127.0f) & 0x7f) };
    midi.addEvent (bytes, 3, samplePosition);
}

void MidiTranslation::addTicks (juce::MidiBuffer& midi, float speed, int numSamples) noexcept
{
    const auto interval = std::abs (samplesPerTickAtNormalSpeed / speed);

    // Written as a negation so that a NaN interval also returns.
    if (! (interval > shortestTickInterval))
        return;

    auto remaining = numSamples;
    auto offset = 0;

    while (remaining > 0)
    {
        // With an interval of 300, 100 samples carried over and a block of 512, ticks fall at 200
        // and 500, and 12 samples are carried on.
        if ((float) remaining + tickAccumulator < interval)
        {
            tickAccumulator += (float) remaining;
            return;
        }

        // A speed-up between blocks can leave more samples carried than the new interval holds;
        // the step is then 0 and the tick comes at once. Later steps are at least 10, so the loop
        // ends.
        const auto step = juce::jlimit (0, numSamples, (int) (interval - tickAccumulator));
        offset += step;
        // A tick due exactly at the block's end goes on its last sample.
        addTick (midi, speed, juce::jmin (offset, numSamples - 1));

        tickAccumulator = 0.0f;
        remaining -= step;
    }
}

void MidiTranslation::addTick (juce::MidiBuffer& midi, float speed, int samplePosition) noexcept
{
    tickValue += speed > 0.0f ? 1.0f : -1.0f;

    // 0 and 127 count as the same point of the cycle: going up, 127 is followed by 1; going down,
    // 0 is followed by 126.
    if (tickValue < 0.0f)
        tickValue += (float) tickValueSpan;
    else if (tickValue > (float) tickValueSpan)
        tickValue -= (float) tickValueSpan;

    const juce::uint8 bytes[] = { (juce::uint8) (0xb0 | channelNibble()), controller(), (juce::uint8) ((int) tickValue & 0x7f) };
    midi.addEvent (bytes, 3, samplePosition);
}
