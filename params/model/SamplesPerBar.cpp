#include "params/model/SamplesPerBar.h"

namespace
{
    // What a bar counts as when there is nothing to measure it by.
    constexpr double fallbackSamplesPerBar = 44100.0;
    constexpr double fallbackTempo = 120.0;

    // Bars of one beat or of more than twenty are treated as the nearest sensible length.
    constexpr int fewestBeatsPerBar = 2, mostBeatsPerBar = 20;
}

double samplesPerBar (double sampleRate, const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    if (sampleRate == 0.0)
        return fallbackSamplesPerBar;

    // A host that reports a tempo of 0 (some do while stopped) would make the bar endless.
    auto bpm = position.getBpm().orFallback (fallbackTempo);

    if (! (bpm > 0.0 && std::isfinite (bpm)))
        bpm = fallbackTempo;

    const auto timeSignature = position.getTimeSignature();

    if (! timeSignature.hasValue())
        return fallbackSamplesPerBar;

    const auto beats = juce::jlimit (fewestBeatsPerBar, mostBeatsPerBar, timeSignature->numerator);
    return 60.0 / bpm * beats * sampleRate;
}
