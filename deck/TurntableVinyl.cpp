#include "deck/Turntable.h"

#include "deck/input/VinylAdaptor.h"

// Everything the deck asks of its vinyl adaptor: creating it, preparing it, reading its speeds
// and storing its settings.

void Turntable::createVinylAdaptor()
{
    vinylAdaptor = std::make_unique<VinylAdaptor> (this);
}

void Turntable::prepareVinylAdaptor (double newSampleRate, int maximumBlockSize)
{
    vinylAdaptor->prepare (newSampleRate, maximumBlockSize);
}

const float* Turntable::vinylSpeedsFor (int numSamples) noexcept
{
    // Empty after a block the adaptor did not decode: the deck then runs on its own speed.
    const auto& vinylSpeeds = vinylAdaptor->getSpeedBuffer();
    return (int) vinylSpeeds.size() == numSamples ? vinylSpeeds.data() : nullptr;
}

void Turntable::saveVinylSettings (juce::ValueTree deckSettings)
{
    vinylAdaptor->saveSettings (deckSettings);
}

void Turntable::loadVinylSettings (juce::ValueTree deckSettings)
{
    vinylAdaptor->loadSettings (deckSettings);
}
