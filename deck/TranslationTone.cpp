#include "deck/TranslationTone.h"

#include <cstring>

namespace
{
    // The carriers' single-precision bit patterns, so every build stores exactly the same values.
    // Type 7's is one step above the float nearest 513.832 Hz, as the readers of that type expect.
    constexpr juce::uint32 carrierBits[] = { 0x00000000u,   // none
                                             0x449fc852u,   // ms pinky, 1278.26
                                             0xc43fbd2fu,   // traktor, -766.956
                                             0xc4196426u,   // traktor MKII, -613.5648
                                             0x449fc852u,   // torq, 1278.26
                                             0xc4c060cdu,   // serato, -1539.025
                                             0x44941579u,   // mixvibes, 1184.671
                                             0x44007540u }; // mixvibes CDJ, 513.83203125

    constexpr int fallbackType = 1;

    float floatFromBits (juce::uint32 bits) noexcept
    {
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
}

float TranslationTone::frequencyForType (int type) noexcept
{
    const auto index = juce::isPositiveAndBelow (type, (int) std::size (carrierBits)) ? type : fallbackType;
    return floatFromBits (carrierBits[index]);
}

void TranslationTone::setType (int newType) noexcept
{
    type = newType;
    frequency = frequencyForType (newType);
}

void TranslationTone::render (juce::AudioBuffer<float>& buffer, const float* speeds, int numSamples, double sampleRate) noexcept
{
    const auto carrier = frequency.load();

    if (carrier == 0.0f || sampleRate <= 0.0 || buffer.getNumChannels() < 2 || speeds == nullptr)
        return;

    // Samples per carrier cycle, rounded to single precision as the tone has always been made.
    const auto samplesPerCycle = (float) (sampleRate / (double) carrier);
    const auto step = juce::MathConstants<double>::twoPi / (double) samplesPerCycle;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    for (int i = 0; i < numSamples; ++i)
    {
        const auto speed = speeds[i];

        if (! std::isfinite (speed))
        {
            left[i] = right[i] = 0.0f;
            continue;
        }

        left[i] = (float) std::sin (phase);
        right[i] = (float) std::cos (phase);

        phase += (double) speed * step;
        phase -= juce::MathConstants<double>::twoPi * std::floor (phase / juce::MathConstants<double>::twoPi);
    }
}
