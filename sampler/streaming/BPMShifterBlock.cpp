#include "sampler/streaming/BPMShifter.h"

namespace
{
    float sumOfSpeeds (const float* speeds, int numSpeeds) noexcept
    {
        auto sum = 0.0;

        for (int i = 0; i < numSpeeds; ++i)
            if (std::isfinite (speeds[i]))
                sum += (double) speeds[i];

        return (float) sum;
    }

    /** x modulo length, always within 0..length (a real modulo). */
    double wrap (double x, double length) noexcept
    {
        return x - length * std::floor (x / length);
    }
}

bool BPMShifter::addTrigger (Trigger trigger) noexcept
{
    if (pendingTriggers.size() >= maxPendingTriggers)
        return false;

    pendingTriggers.add (trigger);
    return true;
}

void BPMShifter::seekShifter (double target, double tailSpeed) noexcept
{
    if (! std::isfinite (target) || (float) target == readPosition)
        return;

    // What would have followed the old position fades out in the tail ring.
    if (const auto* source = renderSource(); source != nullptr)
        tail.writeFadeTail ((double) readPosition, *source, 1.0f, (float) tailSpeed);

    if (numSamples() > 0)
        clearSoundTouch();

    gainRamp.setCurrentAndTargetValue (0.0f);
    gainRamp.setTargetValue (1.0f);

    readPosition = (float) target;
    recordWritePosition = (float) target;
}

void BPMShifter::advance (const float* speeds, int numSpeeds) noexcept
{
    // An empty source has nothing to move through.
    if (sourceBuffer == nullptr || sourceBuffer->getNumSamples() == 0)
        return;

    readPosition = readPosition + (float) (sumOfSpeeds (speeds, numSpeeds) * advanceScale.load());

    if (! std::isfinite (readPosition))
        readPosition = 0.0f;

    wrapIntoLoop();
}

void BPMShifter::wrapIntoLoop() noexcept
{
    if (parameters.loop != nullptr && parameters.loop->getValue() != 0.0f)
        readPosition = (float) wrap ((double) readPosition, (double) sourceBuffer->getNumSamples());
}

int BPMShifter::findLoopSeam (const float* speeds, int start, int end) const noexcept
{
    if (parameters.loop == nullptr || parameters.loop->getValue() == 0.0f || sourceBuffer == nullptr)
        return end;

    const auto length = (double) sourceBuffer->getNumSamples();
    const auto scale = advanceScale.load();
    auto position = (double) readPosition;

    // The first sample whose read position lies past either end of the loop starts a new part.
    for (int i = start; i < end; ++i)
    {
        if (std::isfinite (speeds[i]))
            position += (double) speeds[i] * scale;

        if (position >= length || position < 0.0)
            return i + 1;
    }

    return end;
}

void BPMShifter::renderPart (const float* speeds, int start, int end, juce::AudioBuffer<float>& out) noexcept
{
    // A looping part is rendered in pieces that each end where the position wraps, so that the
    // loop's start follows its end within the block.
    while (start < end)
    {
        const auto seam = findLoopSeam (speeds, start, end);

        // A view of the piece's samples; it borrows the block's channels and allocates nothing.
        juce::AudioBuffer<float> part (out.getArrayOfWritePointers(), out.getNumChannels(), start, seam - start);

        renderVarispeedBlock (speeds + start, seam - start, part);
        tail.mixTail (part);
        advance (speeds + start, seam - start);
        start = seam;
    }
}

void BPMShifter::renderWithTriggers (const float* speeds, int numSpeeds, juce::AudioBuffer<float>& out) noexcept
{
    const auto tailSpeed = parameters.speed != nullptr ? (double) parameters.speed->getValue() : 1.0;
    auto renderedUpTo = 0;

    // Each jump renders the speeds before it from the old position, then seeks; the tail is
    // written where the jump happens, so it continues the audio just rendered.
    for (const auto& trigger : pendingTriggers)
    {
        if (! (trigger.offset >= 0.0f))
            continue;

        const auto at = juce::jlimit (renderedUpTo, numSpeeds, (int) std::floor (juce::jmin (trigger.offset, (float) numSpeeds)));
        renderPart (speeds, renderedUpTo, at, out);
        seekShifter ((double) trigger.startPosition, tailSpeed);
        renderedUpTo = at;
    }

    renderPart (speeds, renderedUpTo, numSpeeds, out);
    pendingTriggers.clearQuick();
}

float BPMShifter::processShifterBlock (const float* speeds, int numSpeeds, juce::AudioBuffer<float>& out) noexcept
{
    numSpeeds = juce::jmax (0, juce::jmin (numSpeeds, out.getNumSamples()));
    const auto scale = advanceScale.load();
    const auto sourceLength = sourceBuffer != nullptr ? sourceBuffer->getNumSamples() : 0;

    if (sourceLength > 0)
        blockPosition = (float) wrap ((double) numSpeeds * scale + (double) blockPosition, (double) sourceLength);

    sounding = 1;

    renderWithTriggers (speeds, numSpeeds, out);
    resampler.applyDeEmphasis (out);

    positionCarry = readPosition - std::floor (readPosition);
    return (float) (sumOfSpeeds (speeds, numSpeeds) * scale);
}
