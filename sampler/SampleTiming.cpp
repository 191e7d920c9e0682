#include "sampler/SampleTiming.h"

#include "appdata/CustomPlayHead.h"

namespace
{
    // A measure of one beat, or of more than twenty, counts as the nearest sensible length.
    constexpr int fewestBeats = 2, mostBeats = 20;

    // The tempo a clip's length is folded into, and how many folds are tried.
    constexpr float slowestTempo = 80.0f, fastestTempo = 200.0f, fallbackTempo = 120.0f;
    constexpr int maximumFolds = 20;

    // The beats of the one measure a clip is taken to last, times 60 s.
    constexpr double secondsTimesBeats = 240.0;
}

namespace SampleTiming
{
    double measurePhase (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
    {
        if (! position.hasValue())
            return 0.0;

        if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm == 0.0)
            return 0.0;

        const auto beats = (double) juce::jlimit (fewestBeats, mostBeats, CustomPlayHead::numeratorOf (*position));
        const auto quarterNotes = CustomPlayHead::quarterNotesOf (*position);

        if (! std::isfinite (quarterNotes))
            return 0.0;

        const auto phase = std::fmod (quarterNotes, beats) / beats;

        if (! (phase > 0.0) || phase >= 1.0)
            return 0.0;

        return phase;
    }

    float tempoFromLength (int lengthInSamples, int sampleRate) noexcept
    {
        if (lengthInSamples == 0 || sampleRate == 0)
            return fallbackTempo;

        auto tempo = (float) (secondsTimesBeats / ((double) lengthInSamples / (double) sampleRate));
        auto folds = 0;

        for (; tempo < slowestTempo && folds < maximumFolds; ++folds)
            tempo *= 2.0f;

        for (; tempo > fastestTempo && folds < maximumFolds; ++folds)
            tempo *= 0.5f;

        return tempo >= slowestTempo && tempo <= fastestTempo ? tempo : fallbackTempo;
    }

    double semitoneRatio (double semitones) noexcept
    {
        return std::pow (2.0, semitones / 12.0);
    }

    juce::String keepNameCharacters (const juce::String& text)
    {
        return text.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    }
}
