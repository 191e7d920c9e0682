#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A level in decibels from -12 to 12, shown with one decimal ("-12.0" … "12.0") and labelled
    "dB": the kind of parameter whose texts a host can read as a numeric range. */
inline juce::AudioParameterFloat* makeDecibelParameter (const juce::String& identifier, const juce::String& name)
{
    constexpr float maximumDecibels = 12.0f;

    return new juce::AudioParameterFloat ({ identifier, 1 }, name,
                                          juce::NormalisableRange<float> (-maximumDecibels, maximumDecibels),
                                          0.0f,
                                          juce::AudioParameterFloatAttributes()
                                              .withLabel ("dB")
                                              .withStringFromValueFunction ([] (float value, int) { return juce::String (value, 1); }));
}
