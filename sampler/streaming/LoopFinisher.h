#pragma once

#include "params/model/TransportSource.h"

#include <juce_events/juce_events.h>

/** Finishes a loop recording on a thread of its own: fades the recorded region in and out, folds
    the recording's overrun back onto its start, trims the recording to the loop length, refreshes
    the clip's overview and sends a change message.

    The recording buffer is changed without a lock: its owner leaves it alone from `startThread`
    until the change message arrives.
*/
class LoopFinisher  : public juce::Thread,
                      public juce::ChangeBroadcaster
{
public:
    /** What the loop is finished for: the sample player, which holds the recording and its clip. */
    struct Owner
    {
        virtual ~Owner() = default;

        /** The two-channel recording; null when there is none. */
        virtual juce::AudioBuffer<float>* getRecordingBuffer() = 0;

        /** Recomputes the clip's level overview over a range just written. */
        virtual void updateOverview (int startSample, int numSamples) = 0;
    };

    /** The fades last a thirty-second of a measure at the transport's tempo. */
    static constexpr int fadesPerMeasure = 32;

    /** transport gives the tempo and rate; null counts as 44100 samples per measure. */
    LoopFinisher (Owner& ownerToFinishFor, const TransportSource* transport);
    ~LoopFinisher() override;

    void run() override;

    /** The whole job, on the calling thread. */
    void finishLoop();

    /** Set by the owner before it starts the thread, in samples of the recording. */
    int regionStart = 0, regionEnd = 0, loopLength = 0;

private:
    void fadeRegion (juce::AudioBuffer<float>& recording, int start, int end) const;
    void foldOverrun (juce::AudioBuffer<float>& recording, int end, int length) const;

    Owner& owner;
    const TransportSource* sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopFinisher)
};
