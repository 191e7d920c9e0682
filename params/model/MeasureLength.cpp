#include "params/model/MeasureLength.h"

int MeasureLength::getSamplesPerMeasure (double sampleRate,
                                         juce::Optional<double> bpm,
                                         juce::Optional<juce::AudioPlayHead::TimeSignature> timeSignature) noexcept
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate) || ! timeSignature.hasValue())
        return fallbackSamplesPerMeasure;

    auto tempo = bpm.orFallback (defaultTempo);

    // A host reporting no tempo sends 0 at times; it counts as no tempo.
    if (! (tempo > 0.0) || ! std::isfinite (tempo))
        tempo = defaultTempo;

    const auto beats = juce::jlimit (minimumBeatsPerMeasure, maximumBeatsPerMeasure, timeSignature->numerator);
    const auto samples = 60.0 / tempo * beats * sampleRate;

    return samples < (double) std::numeric_limits<int>::max() ? (int) samples : fallbackSamplesPerMeasure;
}

int MeasureLength::getSamplesPerMeasure (const TransportSource* source) noexcept
{
    if (source == nullptr)
        return fallbackSamplesPerMeasure;

    const auto position = source->getCurrentPosition();
    return getSamplesPerMeasure (source->getCurrentSampleRate(), position.getBpm(), position.getTimeSignature());
}
