/*
 * Converts tempo and bar length to samples per measure or to a cycle's rate in Hz; the transport
 * overload only fetches rate and position for the other.
 */
#include "params/model/MeasureLength.h"

#include "params/model/SamplesPerBar.h"

int MeasureLength::getSamplesPerMeasure (double sampleRate, const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    const auto samples = samplesPerBar (sampleRate, position);

    // Absurd rates must not overflow the integer.
    return (int) juce::jlimit (0.0, (double) std::numeric_limits<int>::max(), samples);
}

int MeasureLength::getSamplesPerMeasure (const TransportSource* source) noexcept
{
    if (source == nullptr)
        return fallbackSamplesPerMeasure;

    return getSamplesPerMeasure (source->getCurrentSampleRate(), source->getCurrentPosition());
}

double MeasureLength::measuresToHz (double measures, double tempo, double beatsPerBar) noexcept
{
    constexpr double tempoWhenNone = 120.0, beatsWhenNone = 4.0;

    // Written as a negation so that NaN also takes the default.
    if (! (tempo > 0.0))
        tempo = tempoWhenNone;

    if (! (beatsPerBar > 0.0))
        beatsPerBar = beatsWhenNone;

    // At 120 bpm and 4 beats, half a measure gives 120 / 240 / 0.5 = 1 Hz.
    return tempo / (beatsPerBar * 60.0) / measures;
}
