#pragma once

#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

/** The allocations a processor makes over `numBlocks` noise blocks while the song's tempo moves
    from 60 towards 180 bpm, after a few blocks that let it settle at the rig's block size.
*/
template <typename Processor>
std::size_t allocationsWhileTempoMoves (ModulationTestRig& rig, Processor& processor, int numBlocks = 40)
{
    juce::MidiBuffer midi;

    for (int b = 0; b < 4; ++b)
    {
        auto warm = noiseBlock (ModulationTestRig::blockSize, b);
        processor.processBlock (warm, midi);
    }

    auto block = noiseBlock (ModulationTestRig::blockSize, 9);
    AllocationCounter counter;

    for (int b = 0; b < numBlocks; ++b)
    {
        rig.setSong (60.0 + 120.0 * b / numBlocks, 4, 0.0, true);
        processor.processBlock (block, midi);
    }

    return counter.getCount();
}
