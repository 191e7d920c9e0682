#pragma once

#include <vector>

/** The two correction tables of band-limited steps, shared by the whole process.

    `stepTable` is what must be added to an ideal unit step to turn it into a band-limited,
    minimum-phase step (1 at the step, falling to 0 at the end); `rampTable` does the same for an
    ideal unit corner. Both come from the minimum-phase band-limited step method: a windowed sinc,
    its real cepstrum, the minimum-phase reconstruction and integration.
*/
class MinBlepTables
{
public:
    /** Sinc zero crossings on each side of the step. */
    static constexpr int zeroCrossings = 10;

    /** Table entries per sample at a step scale of 1. */
    static constexpr int oversampling = 8;

    static constexpr int tableSize = 2 * zeroCrossings * oversampling + 1;

    /** The process-wide tables, built by the first call (thread-safe, once). */
    static const MinBlepTables& getShared();

    /** Builds the tables; the shared instance is one of these. */
    MinBlepTables();

    std::vector<float> stepTable;
    std::vector<float> rampTable;

    /** The integrated step's final value before it is normalised to 1 (the windowed sinc's sum). */
    float unnormalisedStepSum = 0.0f;
};
