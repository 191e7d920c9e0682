#include "sampler/streaming/LoopFinisher.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    /** A fixed transport: 4/4 at the given tempo and rate. */
    struct FixedTransport : TransportSource
    {
        FixedTransport (double bpm, double rate) : tempo (bpm), sampleRate (rate) {}

        double getCurrentSampleRate() const noexcept override { return sampleRate; }

        juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept override
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (tempo);
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
            return position;
        }

        double tempo, sampleRate;
    };

    /** Stands in for the sample player: holds the recording and notes overview refreshes. */
    struct RecordingOwner : LoopFinisher::Owner, juce::ChangeListener
    {
        juce::AudioBuffer<float>* getRecordingBuffer() override      { return &recording; }
        // The pair is kept as a Range although its second value is a count. It reads as start and
        // end only because the refreshes checked here begin at 0.
        void updateOverview (int start, int num) override           { overviewCalls.add ({ start, num }); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changeMessages; }

        juce::AudioBuffer<float> recording;
        juce::Array<juce::Range<int>> overviewCalls;
        int changeMessages = 0;
    };

    // Never zero and different for each index of a channel, so a sample that was moved, silenced
    // or added twice shows up.
    float recordedValue (int channel, int index)    { return 1.0f + 0.001f * (float) index + (float) channel; }
}

class LoopFinishing : public testing::Test
{
protected:
    void record (int length)
    {
        owner.recording.setSize (2, length);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                owner.recording.setSample (channel, i, recordedValue (channel, i));
    }

    void finish (int regionStart, int regionEnd, int loopLength)
    {
        // The fields are set before the thread starts, since its run works from them.
        finisher.regionStart = regionStart;
        finisher.regionEnd = regionEnd;
        finisher.loopLength = loopLength;
        finisher.addChangeListener (&owner);
        finisher.startThread();
        ASSERT_TRUE (finisher.waitForThreadToExit (5000));
        ASSERT_TRUE (pumpMessagesUntil ([this] { return owner.changeMessages > 0; }));
        // Leaves time for an unwanted second message, without which the check for exactly one
        // would mean little.
        pumpMessages (20);
        finisher.removeChangeListener (&owner);
    }

    /** A thousand samples per second makes a 2-second measure and fades of 62 samples. */
    FixedTransport transport { 120.0, 1000.0 };
    // Declared before the finisher, which keeps a reference to it and must be destroyed first.
    RecordingOwner owner;
    LoopFinisher finisher { owner, &transport };
};

TEST_F (LoopFinishing, FadesOverAThirtySecondOfAMeasure)
{
    FixedTransport cd { 120.0, 44100.0 };
    LoopFinisher atCdRate { owner, &cd };
    record (20000);
    atCdRate.regionStart = 1000;
    atCdRate.regionEnd = 20000;
    // The loop ends where the region ends, so there is no overrun and the fades can be checked on
    // their own.
    atCdRate.loopLength = 20000;
    atCdRate.finishLoop();

    constexpr int fade = 2756;   // 88200 samples per measure / 32

    // The first, second, middle and last sample of each fade. The gain in is k / 2756, so half way
    // (k = 1378) it is 0.5. The fade out starts at 17244 with gain 1 and ends at 1 / 2756, not
    // quite 0.
    for (int k : { 0, 1, fade / 2, fade - 1 })
    {
        EXPECT_NEAR (owner.recording.getSample (0, 1000 + k), recordedValue (0, 1000 + k) * (float) k / fade, 1.0e-3f) << k;
        EXPECT_NEAR (owner.recording.getSample (1, 20000 - fade + k), recordedValue (1, 20000 - fade + k) * (1.0f - (float) k / fade), 1.0e-3f) << k;
    }

    // The first sample after the fade in and the last one before the region must be untouched.
    EXPECT_FLOAT_EQ (owner.recording.getSample (0, 1000 + fade), recordedValue (0, 1000 + fade));
    EXPECT_FLOAT_EQ (owner.recording.getSample (0, 999), recordedValue (0, 999));
}

TEST_F (LoopFinishing, FoldsTheOverrunOntoTheStartAndTrims)
{
    record (1200);
    finish (0, 1200, 1000);

    constexpr int fade = 62;
    // The fade out begins at 1138, inside the overrun, so only the later part of what is folded
    // gets quieter.
    const auto fadeOut = [] (int index) { return index < 1200 - fade ? 1.0f : 1.0f - (float) (index - (1200 - fade)) / fade; };
    const auto fadeIn = [] (int index) { return index < fade ? (float) index / fade : 1.0f; };

    ASSERT_EQ (owner.recording.getNumSamples(), 1000);
    ASSERT_EQ (owner.recording.getNumChannels(), 2);

    for (int channel = 0; channel < 2; ++channel)
    {
        // Sample i gains overrun sample 999 + i, each with its own fade. At i = 100 neither fade
        // acts: 1.1 + 2.099 = 3.199. At i = 31 the fade in is 0.5: 0.5155 + 2.030 = 2.5455.
        for (int i = 0; i < 200; ++i)
            ASSERT_NEAR (owner.recording.getSample (channel, i),
                         recordedValue (channel, i) * fadeIn (i) + recordedValue (channel, 999 + i) * fadeOut (999 + i), 1.0e-5f)
                << "channel " << channel << ", sample " << i;

        // Sample 200 is the first past the folded part, and 999 the last one kept. Both must hold
        // their recorded values.
        EXPECT_FLOAT_EQ (owner.recording.getSample (channel, 200), recordedValue (channel, 200));
        EXPECT_FLOAT_EQ (owner.recording.getSample (channel, 999), recordedValue (channel, 999));
    }

    ASSERT_EQ (owner.overviewCalls.size(), 1);
    EXPECT_EQ (owner.overviewCalls[0], juce::Range<int> (0, 1000));
    EXPECT_EQ (owner.changeMessages, 1);
}

TEST_F (LoopFinishing, RegionEndingWithinTheLoopFoldsNothing)
{
    record (1200);
    finish (100, 900, 1000);

    // Samples before the region get neither a fade nor an overrun, since the region ends at 900,
    // before the loop's 1000.
    for (int i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ (owner.recording.getSample (0, i), recordedValue (0, i));

    EXPECT_EQ (owner.recording.getNumSamples(), 1000);
}

TEST_F (LoopFinishing, OutOfRangeFieldsStayInsideTheRecording)
{
    struct Case
    {
        const char* name;
        int recorded, regionStart, regionEnd, loopLength, expectedLength;
    };

    // The expected length is the loop length limited to between 0 and the recorded length: -5
    // gives 0, and 5000 of 1000 recorded gives 1000. The region fields don't affect it, even when
    // reversed or out of range.
    const Case cases[] = {
        { "negative fields",            1000, -50,  -10,  -5,   0 },
        { "past the recording",         1000, 2000, 3000, 5000, 1000 },
        { "start after end",            1000, 800,  200,  500,  500 },
        { "loop length 0",              1000, 0,    1000, 0,    0 },
        { "overrun longer than loop",   1000, 0,    1000, 100,  100 },
        { "fade longer than region",    1000, 10,   20,   1000, 1000 },
        { "empty recording",            0,    0,    100,  100,  0 },
    };

    for (const auto& c : cases)
    {
        record (c.recorded);
        finisher.regionStart = c.regionStart;
        finisher.regionEnd = c.regionEnd;
        finisher.loopLength = c.loopLength;
        owner.overviewCalls.clear();

        finisher.finishLoop();

        ASSERT_EQ (owner.recording.getNumSamples(), c.expectedLength) << c.name;

        // A fade of 62 samples in a region of 10, or one of no length at all, must not leave
        // infinities or NaNs in the loop.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < c.expectedLength; ++i)
                ASSERT_TRUE (std::isfinite (owner.recording.getSample (channel, i))) << c.name;

        // One refresh is expected even when nothing is left, then with the empty range 0 to 0.
        ASSERT_EQ (owner.overviewCalls.size(), 1) << c.name;
        EXPECT_EQ (owner.overviewCalls[0], juce::Range<int> (0, c.expectedLength)) << c.name;
    }
}
