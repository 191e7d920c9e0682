/*
 * Runs a stereo delay with recirculation on two rings, each with its own position. For each block
 * writeInput comes first, then readWet, which sets the wet view that feedBack and spread work on,
 * and advance comes last. The recirculated signal is the wet view as it stands when feedBack is
 * called, so a spread applied afterwards stays out of the loop.
 */
#include "effects/base/SweptFeedbackDelay.h"

#include "dsp/blocks/RingBufferRoutines.h"

namespace
{
    constexpr int initialBlockSize = 512;
    constexpr int initialDelayLength = 2048;
}

SweptFeedbackDelay::SweptFeedbackDelay()
{
    wetBuffer.setSize (2, initialBlockSize);
    wetBuffer.clear();
    wetView.setDataToReferTo (wetBuffer.getArrayOfWritePointers(), 2, initialBlockSize);
    delayRing.reserve (2, initialDelayLength);
    feedbackRing.reserve (2, initialBlockSize);
    ModulatedDelaySweep::prepare();
}

void SweptFeedbackDelay::prepare (double sampleRate, int maximumBlockSize, int reservedLength)
{
    const auto block = juce::jmax (1, maximumBlockSize);
    wetBuffer.setSize (2, block);
    wetBuffer.clear();
    wetView.setDataToReferTo (wetBuffer.getArrayOfWritePointers(), 2, block);

    delayRing.reserve (2, reservedLength);
    // A reservation of 96000 with blocks of 512 gives 6000; one of 4096 gives only 256, so the
    // block's 512 is taken.
    feedbackRing.reserve (2, juce::jmax (block, reservedLength / feedbackDivision));
    setRingLengths (2 * (int) sampleRate, block);
    ModulatedDelaySweep::prepare();
}

void SweptFeedbackDelay::setRingLengths (int delayLength, int feedbackLength) noexcept
{
    delayRing.setLength (delayLength);
    feedbackRing.setLength (feedbackLength);
    // Wrapped by the length the ring really took, which may be less than asked: position 3000 in a
    // ring cut to 2048 goes on at 952.
    writePosition %= delayRing.getLength();
    feedbackPosition %= feedbackRing.getLength();
}

bool SweptFeedbackDelay::growRingsIfWanted()
{
    // Stored first so that both rings are tried; joined directly with ||, one waiting ring would
    // keep the other from growing.
    const auto delayWaiting = delayRing.growIfWanted();
    return feedbackRing.growIfWanted() || delayWaiting;
}

void SweptFeedbackDelay::writeInput (juce::AudioBuffer<float>& block) noexcept
{
    addRingToBlock (block, feedbackRing.getRing(), feedbackPosition, 1.0f, 1.0f);
    writeBlockToRing (delayRing.getRing(), writePosition, block, 1.0f, 1.0f);
}

juce::AudioBuffer<float>& SweptFeedbackDelay::readWet (juce::AudioBuffer<float>& modulation, double meanDelay, int n) noexcept
{
    wetView.setDataToReferTo (wetBuffer.getArrayOfWritePointers(), 2, juce::jmin (n, wetBuffer.getNumSamples()));
    sweep.read (delayRing.getRing(), writePosition, modulation, meanDelay, wetView, wetView.getNumSamples());
    return wetView;
}

void SweptFeedbackDelay::feedBack (float feedback, int n) noexcept
{
    // Written where writeInput has just read, so the signal returns one ring length later. The
    // gain runs on from the last block's value, which avoids a step at the block border.
    writeBlockToRing (feedbackRing.getRing(), feedbackPosition, wetView, previousFeedback, feedback);
    previousFeedback = feedback;
    feedbackPosition = (feedbackPosition + n) % feedbackRing.getLength();
}

void SweptFeedbackDelay::spread (float width, int n) noexcept
{
    auto* left = wetView.getWritePointer (0);
    auto* right = wetView.getWritePointer (1);

    for (int i = 0; i < juce::jmin (n, wetView.getNumSamples()); ++i)
    {
        // With left 0.2, right 0.6 and width 1.5, mid is 0.4 and side 0.3, which gives 0.1 and
        // 0.7.
        const auto mid = 0.5f * (left[i] + right[i]);
        const auto side = 0.5f * (right[i] - left[i]) * width;
        left[i] = mid - side;
        right[i] = mid + side;
    }
}

void SweptFeedbackDelay::advance (int n) noexcept
{
    writePosition = (writePosition + n) % delayRing.getLength();
}

void SweptFeedbackDelay::clear() noexcept
{
    delayRing.clear();
    feedbackRing.clear();
    wetBuffer.clear();
    sweep.reset();
}
