#pragma once

#include "params/model/MidiParam.h"
#include "platform/RealtimeAsyncUpdater.h"

#include <array>
#include <atomic>

class InternalPlugin;

/** Watches a processor's parameters against the values its loaded preset gave them, and
    reports the first difference on the message thread by marking the preset "dirty".

    The values count as the preset's once its load has been applied (`takeLoadedValues`); the
    next block takes them as they stand, so that the snapshot and the comparison both belong to
    the audio thread. Meta parameters and parameters held by a modulation are not compared.
    Values are compared in their units, which the audio thread reads atomically: a range that
    the message thread reshapes (a new filter design relabels its controls) changes no value.
*/
class PresetTracker  : private RealtimeAsyncUpdater
{
public:
    /** The parameters compared: a fixed store, so that a block never allocates. */
    static constexpr int capacity = 256;

    explicit PresetTracker (InternalPlugin& owner);
    ~PresetTracker() override;

    /** Message thread: the parameters as they stand at the next block are the preset's. */
    void takeLoadedValues() noexcept;

    /** Audio thread, once a block: takes the values when asked to, else reports the first
        parameter that differs from them (once per load).
    */
    void watch (const juce::OwnedArray<MidiParam>& parameters) noexcept;

private:
    void handleAsyncUpdate() override;

    static bool isCompared (const MidiParam& parameter) noexcept;

    InternalPlugin& owner;
    std::array<float, capacity> loaded {};
    int numLoaded = 0;
    std::atomic<bool> takeRequested { true }, reported { false };

    JUCE_DECLARE_NON_COPYABLE (PresetTracker)
};
