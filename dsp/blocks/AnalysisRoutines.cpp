#include "dsp/blocks/AnalysisRoutines.h"

namespace
{
    /** Single precision, as the window's consumers expect bit for bit. */
    constexpr float twoPi = 6.2831855f;
}

int transformSizeFor (int requestedSize, int maximumSize) noexcept
{
    return juce::nextPowerOfTwo (juce::jlimit (1, maximumSize, requestedSize));
}

void fillAnalysisWindow (float* window, int size, bool hann) noexcept
{
    if (! hann)
    {
        juce::FloatVectorOperations::fill (window, 1.0f, size);
        return;
    }

    // The framework's Hann is the symmetric kind (it divides by size − 1), so it is computed here.
    for (int i = 0; i < size; ++i)
        window[i] = (1.0f - std::cos ((float) i * twoPi / (float) size)) * 0.5f;
}

float analysisLevel (const juce::AudioBuffer<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();

    if (block.getNumChannels() == 0 || numSamples <= 0)
        return 0.0f;

    const auto left = std::abs (block.getRMSLevel (0, 0, numSamples));

    if (block.getNumChannels() == 1)
        return left;

    return std::abs (0.5f * block.getRMSLevel (1, 0, numSamples)) + 0.5f * left;
}

int captureNewestSamples (SampleFifo& captureFifo, const float* samples, int numSamples, int frameSize) noexcept
{
    if (numSamples < frameSize)
        return captureFifo.write (samples, numSamples);

    const auto kept = frameSize - 1;
    return captureFifo.write (samples + (numSamples - kept), kept);
}
