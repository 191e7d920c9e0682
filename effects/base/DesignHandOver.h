#pragma once

#include "platform/dsp_filters/Filter.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

/** A filter design shared between the threads that change and read it and the audio thread that
    filters with it, so that the audio thread never waits.

    There are two designs of the same kind. The *shown* design is what every other thread reads
    (its response, its parameters) and changes, while holding `lock`; nothing filters with it, so
    it is a plain design that takes each parameter at once. The *running* design belongs to the
    audio thread, which filters with it and never locks: at the start of a block it only tries
    the lock and, when it gets it, takes a newly installed design and the shown design's
    parameters; when another thread holds the lock it keeps the design and the parameters it has
    for one more block. An exchange or a reader thus never holds up a block, and a block never
    holds up an exchange for longer than the hand-over's few copies. A design the audio thread gives up is deleted by the other threads (at
    the next installation, or with the hand-over).
*/
class DesignHandOver
{
public:
    DesignHandOver() = default;

    /** Held by every thread but the audio thread while it reads or changes the shown design,
        or installs one. Recursive.
    */
    juce::CriticalSection lock;

    /** The design the other threads read and change; hold `lock`. */
    Dsp::Filter* getShown() const noexcept                      { return shown.get(); }

    /** Hold `lock`: `newShown` becomes the shown design at once; the running design follows
        with `newRunning`, which must be of the same family and type, at the next block. What the
        audio thread gave up since the last installation is deleted here.
    */
    void install (std::unique_ptr<Dsp::Filter> newShown, std::unique_ptr<Dsp::Filter> newRunning);

    /** Audio thread, at the start of a block: tries the lock and, when it gets it, runs the
        owner's `shownStep` on the shown design (its own pending changes, made under the lock)
        and brings the running design in step. Returns the design to filter with (null before
        the first installation).
    */
    template <typename ShownStep>
    Dsp::Filter* takeOver (ShownStep&& shownStep) noexcept
    {
        {
            const juce::ScopedTryLock tryLock (lock);

            if (tryLock.isLocked())
            {
                if (shown != nullptr)
                    shownStep (*shown);

                bringInStep();
            }
        }

        if (resetRequested.exchange (false) && running != nullptr)
            running->reset();

        return running.get();
    }

    /** Any thread: the running design clears its signal history before its next block. */
    void requestReset() noexcept                                { resetRequested = true; }

    /** The design the audio thread filters with, for the audio thread itself or for a thread
        that knows no block runs (preparation, tests): it is first brought in step.
    */
    Dsp::Filter* getRunningWhileStopped();

private:
    /** Hold `lock`: takes an installed design, then the shown design's parameters when they
        changed since they were last taken (a gliding running design glides to them).
    */
    void bringInStep() noexcept;

    std::unique_ptr<Dsp::Filter> shown, running, installed, givenUp;

    // The shown design's parameters as the running design last took them.
    Dsp::Params taken {};
    std::atomic<bool> resetRequested { false };

    JUCE_DECLARE_NON_COPYABLE (DesignHandOver)
};
