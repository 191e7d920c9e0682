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

    /** The frequency of a cycle lasting `measures` bars: tempo / (beatsPerBar × 60) / measures.
        A tempo of 0 or less counts as 120 bpm and a bar of 0 beats or less as 4.
    */
    static double measuresToHz (double measures, double tempo, double beatsPerBar) noexcept;
};
