#pragma once

#include "params/model/TransportSource.h"

/** The length of one measure in samples, as every tempo-synced value counts it: the bar length
    of `samplesPerBar`, truncated to whole samples and held to the int range.
*/
struct MeasureLength
{
    /** Returned when there is no transport to count with. */
    static constexpr int fallbackSamplesPerMeasure = 44100;

    static int getSamplesPerMeasure (double sampleRate, const juce::AudioPlayHead::PositionInfo& position) noexcept;

    /** The same, from a transport's current rate and position; no transport gives the fallback. */
    static int getSamplesPerMeasure (const TransportSource* source) noexcept;
};
