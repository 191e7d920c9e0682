#pragma once

#include "params/model/TransportSource.h"

/** The length of one measure in samples, as every tempo-synced value counts it. */
struct MeasureLength
{
    /** Returned when there is no sample rate or no time signature to count with. */
    static constexpr int fallbackSamplesPerMeasure = 44100;

    /** A missing tempo counts as this many beats per minute. */
    static constexpr double defaultTempo = 120.0;

    /** Beats per measure are held to this span: very short and very long bars would give
        grids too fine or too coarse to play.
    */
    static constexpr int minimumBeatsPerMeasure = 2;
    static constexpr int maximumBeatsPerMeasure = 20;

    /** 60 / bpm × beats × rate, truncated. A measure is the numerator's number of beats of the
        tempo, whatever the denominator.
    */
    static int getSamplesPerMeasure (double sampleRate,
                                     juce::Optional<double> bpm,
                                     juce::Optional<juce::AudioPlayHead::TimeSignature> timeSignature) noexcept;

    /** The same, from a transport's current rate and position; no transport gives the fallback. */
    static int getSamplesPerMeasure (const TransportSource* source) noexcept;
};
