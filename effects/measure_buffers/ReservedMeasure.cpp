/*
 * Keeps the measure's storage in `active` and passes longer storage between the threads through
 * `spare`, with `handOver` saying which thread may touch `spare`. The state goes round from idle
 * to ready on the message thread, to retired on the audio thread, and back to idle on the message
 * thread. The audio thread swaps the pointers only in the ready state, so the message thread can
 * read `active` while the state is idle.
 */
#include "effects/measure_buffers/ReservedMeasure.h"

ReservedMeasure::ReservedMeasure()
    : active (std::make_unique<ReservedRing>())
{
    active->reserve (numChannels, 1);
}

ReservedMeasure::~ReservedMeasure()
{
    cancelPendingUpdate();
}

void ReservedMeasure::reserve (int channels, int numSamples)
{
    cancelPendingUpdate();
    numChannels = juce::jmax (1, channels);
    active->reserve (numChannels, numSamples);
    spare.reset();
    requestedLength = 0;
    handOver = idle;
}

bool ReservedMeasure::setLength (int numSamples) noexcept
{
    numSamples = juce::jmax (1, numSamples);

    // Comes before the length check, so that storage which has just arrived can already serve this
    // call.
    if (handOver.load (std::memory_order_acquire) == ready)
        takeSpare();

    if (numSamples > active->getReservedLength())
    {
        requestedLength.store (numSamples, std::memory_order_relaxed);
        triggerAsyncUpdate();
        return false;
    }

    if (numSamples != active->getLength())
    {
        active->setLength (numSamples);
        clear();
    }

    return true;
}

void ReservedMeasure::takeSpare() noexcept
{
    std::swap (active, spare);
    clear();
    handOver.store (retired, std::memory_order_release);
    triggerAsyncUpdate();
}

void ReservedMeasure::clear() noexcept
{
    // Zeroed sample by sample: the buffer's own "is clear" flag does not see writes made
    // through other views of the same storage.
    auto& ring = active->getRing();

    for (int channel = 0; channel < ring.getNumChannels(); ++channel)
        juce::FloatVectorOperations::clear (ring.getWritePointer (channel), ring.getNumSamples());
}

void ReservedMeasure::handleAsyncUpdate()
{
    if (handOver.load (std::memory_order_acquire) == retired)
    {
        spare.reset();
        handOver.store (idle, std::memory_order_release);
    }

    const auto wanted = requestedLength.load (std::memory_order_relaxed);

    // A request made while the old storage is still retired is not lost, as the update that
    // deletes it goes on to this test. If 400000 samples are asked for when a spare of 300000 is
    // taken, the next update frees the old storage and allocates 400000.
    if (handOver.load (std::memory_order_acquire) != idle || wanted <= active->getReservedLength())
        return;

    auto grown = std::make_unique<ReservedRing>();
    grown->reserve (numChannels, wanted);
    spare = std::move (grown);
    handOver.store (ready, std::memory_order_release);
}
