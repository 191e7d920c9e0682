#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>

/** Sixteen step probabilities with a random generator of their own, for effects that work in
    sixteenth-note steps: each time a step begins, the owner asks `rollStep` whether it fires.

    A probability is the chance (0 never, 1 always) that its step fires; values are stored as
    given. The sequence is saved with its owner as the properties "prob0" … "prob15".

    Threads: `rollStep` runs on the owner's audio thread; the step editor writes probabilities
    from the message thread and reads the active step. Both are atomics, so no lock is taken.
    The generator belongs to the audio thread (and to `setSeed` before processing starts).
*/
class ChanceSequence
{
public:
    static constexpr int numSteps = 16;

    /** The step editor's colours: dark blue steps and an orange accent. */
    static constexpr juce::uint32 stepColourArgb = 0xff00008b;
    static constexpr juce::uint32 accentColourArgb = 0xffffa500;

    /** All probabilities 0, no active step, a generator seeded from the clock. */
    ChanceSequence();

    /** Draws a number whatever the index, so that two generators of one seed stay in step; the
        step fires when its probability exceeds the draw (an index outside 0..15 never fires),
        and then becomes the active step.
    */
    bool rollStep (int step) noexcept;

    float getProbability (int step) const noexcept;

    /** Ignored for an index outside 0..15. */
    void setProbability (int step, float probability) noexcept;

    /** The last step that fired, −1 when none has or the owner has ended it. */
    int getActiveStep() const noexcept                  { return activeStep.load (std::memory_order_relaxed); }
    void setActiveStep (int step) noexcept              { activeStep.store (step, std::memory_order_relaxed); }

    /** Restarts the generator from a known seed (tests, reproducible renders). */
    void setSeed (juce::int64 seed) noexcept            { random.setSeed (seed); }

    /** Writes "prob0" … "prob15" as doubles, without undo. */
    void saveChances (juce::ValueTree tree) const;

    /** Reads "prob0" … "prob15"; a missing or non-numeric property reads as 0. */
    void loadChances (const juce::ValueTree& tree);

    static juce::Identifier propertyName (int step);

    /** The sixteenth-note step of a position in quarter notes: the whole sixteenths, truncated,
        remainder 16 with the sign of the position (so a negative position gives a step that
        never fires). A position that is not a finite number gives step 0.
    */
    static int stepAtPosition (double quarterNotes) noexcept;

    const juce::Colour stepColour { stepColourArgb };
    const juce::Colour accentColour { accentColourArgb };

private:
    /** The largest float below 1: a draw never reaches a probability of 1. */
    static constexpr float highestDraw = 0.9999999f;

    std::array<std::atomic<float>, numSteps> probabilities;
    std::atomic<int> activeStep { -1 };
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE (ChanceSequence)
};
