#pragma once

#include "support/effects/TestSignals.h"

#include <cmath>

/** Feeds the processor noise blocks of varying lengths with a NaN among them, a mono block and a
    block longer than `preparedBlockSize`; true when every output sample was finite.
*/
template <typename Processor>
bool finiteThroughBadBlocks (Processor& processor, int preparedBlockSize)
{
    auto blocks = varyingBlocksWithANaN();
    blocks.push_back (noiseBlock (preparedBlockSize, 4, 1));
    blocks.push_back (noiseBlock (3 * preparedBlockSize + 7, 5));

    juce::MidiBuffer midi;
    bool finite = true;

    for (auto& block : blocks)
    {
        processor.processBlock (block, midi);

        for (int c = 0; c < block.getNumChannels(); ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                finite = finite && std::isfinite (block.getSample (c, i));
    }

    return finite;
}
