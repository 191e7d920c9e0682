/*
 * Holds one firing probability per step, maps a song position to a step and decides by a random
 * draw whether that step fires. Probabilities are relaxed atomics, each read and written on its
 * own, so an edit during playback simply counts from the next roll.
 */
#include "effects/chance_sequence/ChanceSequence.h"

#include <cmath>

namespace
{
    bool isStep (int step) noexcept
    {
        return step >= 0 && step < ChanceSequence::numSteps;
    }
}

ChanceSequence::ChanceSequence()
{
    for (auto& probability : probabilities)
        probability.store (0.0f, std::memory_order_relaxed);

    // Seeded from the clock, so that two runs of the same pattern differ.
    random.setSeedRandomly();
    random.setSeed ((juce::int64) (juce::Time::getCurrentTime().toMilliseconds() % 1000));
}

bool ChanceSequence::rollStep (int step) noexcept
{
    const auto probability = getProbability (step);
    const auto draw = juce::jmin (random.nextFloat(), highestDraw);

    // The strict comparison means that a probability of 0 never fires, even on a draw of 0. A step
    // that does not fire leaves the active step as it was.
    if (! (probability > draw))
        return false;

    setActiveStep (step);
    return true;
}

float ChanceSequence::getProbability (int step) const noexcept
{
    // A step outside the range counts as probability 0, so it can be rolled but does not fire.
    return isStep (step) ? probabilities[(size_t) step].load (std::memory_order_relaxed) : 0.0f;
}

void ChanceSequence::setProbability (int step, float probability) noexcept
{
    if (isStep (step))
        probabilities[(size_t) step].store (probability, std::memory_order_relaxed);
}

juce::Identifier ChanceSequence::propertyName (int step)
{
    return "prob" + juce::String (step);
}

int ChanceSequence::stepAtPosition (double quarterNotes) noexcept
{
    constexpr double sixteenthsPerQuarter = 4.0;

    // Held well inside the integer range before truncating, where the remainder is exact.
    constexpr double largestSixteenths = 1.0e15;

    if (! std::isfinite (quarterNotes))
        return 0;

    const auto sixteenths = juce::jlimit (-largestSixteenths, largestSixteenths, quarterNotes * sixteenthsPerQuarter);
    // 5.3 quarter notes are 21.2 sixteenths, cut to 21, which is step 5. The remainder keeps its
    // sign: −0.25 gives −1, which is no valid step.
    return (int) ((juce::int64) sixteenths % numSteps);
}

void ChanceSequence::saveChances (juce::ValueTree tree) const
{
    for (int step = 0; step < numSteps; ++step)
        tree.setProperty (propertyName (step), (double) getProbability (step), nullptr);
}

void ChanceSequence::loadChances (const juce::ValueTree& tree)
{
    for (int step = 0; step < numSteps; ++step)
    {
        // A missing property loads as 0, a step that never fires.
        const auto stored = (double) tree.getProperty (propertyName (step), 0.0);

        // A value that is not a number (a damaged file) must not reach the comparisons.
        setProbability (step, std::isfinite (stored) ? (float) stored : 0.0f);
    }
}
