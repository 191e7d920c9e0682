#include "effects/base/ReservedRing.h"

ReservedRing::~ReservedRing()
{
    freeHandedOverStorage();
}

void ReservedRing::freeHandedOverStorage() noexcept
{
    delete grown.exchange (nullptr);
    delete retired.exchange (nullptr);
}

void ReservedRing::reserve (int channels, int numSamples)
{
    freeHandedOverStorage();
    numChannels = juce::jmax (1, channels);
    storage->setSize (numChannels, juce::jmax (1, numSamples));
    clear();
    ring.setDataToReferTo (storage->getArrayOfWritePointers(), numChannels, storage->getNumSamples());
    reservedLength = storage->getNumSamples();
    wantedLength = 0;
}

void ReservedRing::setLength (int numSamples) noexcept
{
    if (numSamples > storage->getNumSamples())
    {
        takeOverGrownStorage();

        if (numSamples > storage->getNumSamples())
            wantedLength = numSamples;
    }

    const auto newLength = juce::jlimit (1, storage->getNumSamples(), numSamples);
    const auto oldLength = ring.getNumSamples();

    if (newLength == oldLength)
        return;

    if (newLength > oldLength)
        clearStorage (oldLength, newLength - oldLength);

    ring.setDataToReferTo (storage->getArrayOfWritePointers(), numChannels, newLength);
}

void ReservedRing::clear() noexcept
{
    clearStorage (0, storage->getNumSamples());
}

void ReservedRing::clearStorage (int start, int numSamples) noexcept
{
    // Samples are written through the ring's view, so the storage never learns it holds any:
    // its own clear would take itself for silent still and leave them.
    for (int channel = 0; channel < storage->getNumChannels(); ++channel)
        juce::FloatVectorOperations::clear (storage->getWritePointer (channel, start), numSamples);
}

void ReservedRing::takeOverGrownStorage() noexcept
{
    // The old storage can only be handed back once the previous one has been freed.
    if (retired.load() != nullptr)
        return;

    auto* fresh = grown.exchange (nullptr);

    if (fresh == nullptr)
        return;

    // Grown for an earlier reservation (a prepare came in between): freed unused.
    if (fresh->getNumSamples() <= storage->getNumSamples() || fresh->getNumChannels() != numChannels)
    {
        retired = fresh;
        return;
    }

    for (int channel = 0; channel < numChannels; ++channel)
        fresh->copyFrom (channel, 0, ring, channel, 0, ring.getNumSamples());

    retired = storage.release();
    storage.reset (fresh);
    ring.setDataToReferTo (storage->getArrayOfWritePointers(), numChannels, ring.getNumSamples());
    reservedLength = storage->getNumSamples();
}

bool ReservedRing::growIfWanted()
{
    delete retired.exchange (nullptr);

    const auto wanted = wantedLength.load();

    if (wanted <= reservedLength.load())
        return false;

    if (grown.load() == nullptr)
    {
        auto fresh = std::make_unique<Storage> (numChannels, wanted);
        fresh->clear();
        grown = fresh.release();
    }

    return true;
}
