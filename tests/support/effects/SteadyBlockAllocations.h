#pragma once

#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

/** The allocations a processor makes over `numBlocks` copies of one noise block of its prepared
    size, after a first block that lets it settle.
*/
template <typename Processor>
std::size_t allocationsOverSteadyBlocks (Processor& processor, int blockSize, int numBlocks = 50)
{
    juce::MidiBuffer midi;
    const auto input = noiseBlock (blockSize, 3);
    auto block = input;
    processor.processBlock (block, midi);

    AllocationCounter counter;

    for (int b = 0; b < numBlocks; ++b)
    {
        block.makeCopyOf (input, true);
        processor.processBlock (block, midi);
    }

    return counter.getCount();
}
