#include "params/model/MeasureLength.h"

#include "app/data/SamplesPerBar.h"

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
