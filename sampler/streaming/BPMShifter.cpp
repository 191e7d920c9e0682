#include "sampler/streaming/BPMShifter.h"

void BPMShifter::prepareShifter (double sampleRate, int maximumBlockSize)
{
    const auto blockSize = juce::jmax (1, maximumBlockSize);
    scratchBuffer.setSize (VarispeedResampler::numChannels, reservedSpeed * blockSize + 2);
    scratchBuffer.clear();

    resampler.prepare ((int) sampleRate);
    resampler.antiAlias = true;
}
