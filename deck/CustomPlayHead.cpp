/*
 * Keeps one transport position that is moved either by the program's own clock or by copying a
 * host's. Both paths write the same fields, so either can carry on from where the other stopped.
 * Fields a host leaves out are partly filled from stored values and partly cleared, and the own
 * clock copes with cleared ones through fallbacks.
 */
#include "deck/CustomPlayHead.h"

namespace
{
    constexpr double defaultTempo = 120.0;
}

CustomPlayHead::CustomPlayHead()
{
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    position.setBpm (defaultTempo);
    position.setPpqPosition (0.0);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> CustomPlayHead::getPosition() const
{
    return position;
}

void CustomPlayHead::setPosition (const PositionInfo& newPosition)
{
    position = newPosition;
}

double CustomPlayHead::getBpmOrDefault() const noexcept
{
    return position.getBpm().orFallback (defaultTempo);
}

void CustomPlayHead::advance (int numSamples, double sampleRate) noexcept
{
    position.setIsPlaying (true);

    // Counts from 0 when the last host gave no time in samples.
    const auto timeInSamples = position.getTimeInSamples().orFallback (0) + (juce::int64) numSamples;
    position.setTimeInSamples (timeInSamples);

    // Must be read before the new position is stored, as it marks where this block starts.
    previousPpq = position.getPpqPosition().orFallback (0.0);
    samplesElapsed += numSamples;

    // 512 samples at 120 bpm and 48 kHz add 512 * 120 / 60 / 48000 = 0.0213 quarter notes.
    position.setPpqPosition (previousPpq + numSamples * getBpmOrDefault() / 60.0 / sampleRate);

    if (sampleRate > 0.0)
        position.setTimeInSeconds ((double) timeInSamples / sampleRate);
}

void CustomPlayHead::takeOver (juce::AudioPlayHead* hostPlayHead) noexcept
{
    if (hostPlayHead == nullptr)
        return;

    const auto hostPosition = hostPlayHead->getPosition();

    if (! hostPosition.hasValue())
        return;

    const auto& host = *hostPosition;

    position.setTimeSignature (host.getTimeSignature());
    position.setBpm (host.getBpm().orFallback (getBpmOrDefault()));
    position.setIsPlaying (host.getIsPlaying());
    position.setIsRecording (host.getIsRecording());
    position.setIsLooping (host.getIsLooping());

    position.setPpqPosition (host.getPpqPosition().orFallback (previousPpq));
    // The line above stored a value in either case, so the dereference always finds one.
    previousPpq = *position.getPpqPosition();

    position.setPpqPositionOfLastBarStart (host.getPpqPositionOfLastBarStart().orFallback (0.0));
    position.setFrameRate (host.getFrameRate());
    // Copied without a fallback: a time the host lacks clears the stored one.
    position.setTimeInSeconds (host.getTimeInSeconds());
    position.setTimeInSamples (host.getTimeInSamples());
}
