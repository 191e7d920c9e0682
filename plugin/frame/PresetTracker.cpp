/*
 * Detects the first change after a preset load: takeLoadedValues raises takeRequested, the next
 * watch consumes it and takes a snapshot, later blocks compare against that, and handleAsyncUpdate
 * carries the result to the owner.
 */
#include "plugin/frame/PresetTracker.h"

#include "plugin/frame/InternalPlugin.h"

PresetTracker::PresetTracker (InternalPlugin& o)
    : owner (o)
{
}

PresetTracker::~PresetTracker()
{
    cancelPendingUpdate();
}

void PresetTracker::takeLoadedValues() noexcept
{
    // A report still pending belongs to the previous values and would mark the newly loaded preset
    // dirty.
    cancelPendingUpdate();
    takeRequested = true;
}

bool PresetTracker::isCompared (const MidiParam& parameter) noexcept
{
    return ! parameter.isMetaParameter() && ! parameter.isHeld();
}

void PresetTracker::watch (const juce::OwnedArray<MidiParam>& parameters) noexcept
{
    const auto count = juce::jmin (parameters.size(), capacity);

    if (takeRequested.exchange (false))
    {
        for (int i = 0; i < count; ++i)
            loaded[(size_t) i] = parameters.getUnchecked (i)->getUnitValue();

        numLoaded = count;
        reported = false;
        return;
    }

    if (reported.load())
        return;

    // Both limits matter: the array may have grown or shrunk since the snapshot, and only slots
    // filled then can be compared.
    for (int i = 0; i < juce::jmin (count, numLoaded); ++i)
    {
        const auto& parameter = *parameters.getUnchecked (i);

        if (isCompared (parameter) && parameter.getUnitValue() != loaded[(size_t) i])
        {
            reported = true;
            triggerAsyncUpdateFromBlock();
            return;
        }
    }
}

void PresetTracker::handleAsyncUpdate()
{
    // A load applied since the difference was seen makes it stale.
    if (owner.isTrackingPresets() && ! takeRequested.load())
        owner.setDirty (true);
}
