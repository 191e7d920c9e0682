#include "effects/base/ReservedRing.h"

void ReservedRing::reserve (int numChannels, int numSamples)
{
    storage.setSize (juce::jmax (1, numChannels), juce::jmax (1, numSamples));
    storage.clear();
    ring.setDataToReferTo (storage.getArrayOfWritePointers(), storage.getNumChannels(), storage.getNumSamples());
}

void ReservedRing::setLength (int numSamples) noexcept
{
    const auto newLength = juce::jlimit (1, juce::jmax (1, storage.getNumSamples()), numSamples);
    const auto oldLength = ring.getNumSamples();

    if (newLength == oldLength || storage.getNumSamples() == 0)
        return;

    if (newLength > oldLength)
        storage.clear (oldLength, newLength - oldLength);

    ring.setDataToReferTo (storage.getArrayOfWritePointers(), storage.getNumChannels(), newLength);
}
