/*
 * Checks the coarse level overview that AudioClip keeps of its samples, and how a clip finds and
 * stores its file path. The overview tests start from a stepped ramp whose levels can be worked
 * out by hand, then read levels, append as a recording would, or hold the clip's lock from another
 * thread. The path test loads a clip from a value tree, waits for the read, and saves it into a
 * second tree for comparison.
 */
#include "ClipTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

class ClipOverview : public testing::Test
{
protected:
    void SetUp() override
    {
        clip.samples.setSize (2, 10000);

        // The integer division makes ten steps of 1000 samples, from 0 to 0.9, with channel 1 at
        // half the level of channel 0.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 10000; ++i)
                clip.samples.setSample (channel, i, (float) (i / 1000) * 0.1f * (channel == 0 ? 1.0f : 0.5f));
    }

    AudioClip clip;
};

TEST_F (ClipOverview, BuildsAtTheFirstWidthAndAveragesForWiderOnes)
{
    // There is no overview yet, so this first request fixes its resolution at 1024 samples a
    // point. 10000 / 1024 = 9.77 gives the ten points checked below.
    const auto first = clip.getLevel (0, 1024);
    EXPECT_EQ (clip.getOverviewResolution(), 1024.0f);
    ASSERT_EQ (clip.getOverview().size(), 10);   // nine full points and a partial one

    // Point 2 covers samples 2048..3071: levels 0.2 and 0.3 (× 1 and × 0.5 per channel).
    const auto expectedPoint = 0.75f * std::sqrt ((952.0f * 0.04f + 72.0f * 0.09f) / 1024.0f);
    // Samples 2048 to 2999 are 952 at 0.2, and 3000 to 3071 are 72 at 0.3. Their RMS is about
    // 0.2086, and the mean of the two channels' factors, 0.75, brings the point to about 0.1565.
    EXPECT_NEAR (clip.getOverview()[2], expectedPoint, 1.0e-5f);

    // A wider request leaves the resolution alone and averages existing points. The first is 4096
    // / 1024 = 4, and the expected mean runs over points 4 to 8.
    const auto wide = clip.getLevel (4096, 2048);
    EXPECT_EQ (clip.getOverviewResolution(), 1024.0f);

    auto sum = 0.0f;

    for (int i = 4; i < 9; ++i)
        sum += clip.getOverview()[i] / 5.0f;

    EXPECT_NEAR (wide, sum, 1.0e-6f);
    EXPECT_GE (first, 0.0f);
}

TEST_F (ClipOverview, BadArgumentsReadSilence)
{
    EXPECT_EQ (clip.getLevel (0, 0), 0.0f);
    EXPECT_EQ (clip.getLevel (0, -5), 0.0f);
    EXPECT_EQ (clip.getLevel (-1, 512), 0.0f);
    EXPECT_EQ (clip.getLevel (20000, 512), 0.0f);

    AudioClip empty;
    empty.updateOverview (0, 100);
    empty.updateOverview (-50, 100);
    EXPECT_EQ (empty.getLevel (0, 512), 0.0f);
}

TEST_F (ClipOverview, RecordingUpdatesOverwriteAndAppendWithoutAllocating)
{
    clip.computeOverview (1000.0f);
    clip.samples.setSize (2, 12000, true, true);
    // Room for the two new points is made before counting starts, so that the updates themselves
    // needn't allocate.
    clip.reserveOverview (12000);

    AllocationCounter counter;
    clip.updateOverview (10000, 2000);
    // This range ends at -1000, wholly before the clip, and must neither add a point nor allocate.
    clip.updateOverview (-2000, 1000);
    EXPECT_EQ (counter.getCount(), 0u);

    EXPECT_EQ (clip.getOverview().size(), 12);
    EXPECT_EQ (clip.getOverview()[11], 0.0f);
}

TEST_F (ClipOverview, AMissedLockIsMadeUpByTheNextUpdate)
{
    clip.computeOverview (1000.0f);
    clip.samples.clear (0, 0, 1000);
    clip.samples.clear (1, 0, 1000);

    // The lock has to be held by another thread: it is re-entrant, so holding it on the test's own
    // thread would not keep updateOverview out.
    struct Holder : juce::Thread
    {
        explicit Holder (AudioClip& c) : juce::Thread ("lock holder"), target (c) {}

        void run() override
        {
            const juce::ScopedLock sl (target.lock);
            held.signal();
            // The time limit frees the lock even if the test returns early and never signals.
            release.wait (5000);
        }

        AudioClip& target;
        juce::WaitableEvent held, release;
    };

    // Sample 0..999 already reads 0 in the source; the overview still holds its old level.
    clip.samples.setSample (0, 500, 1.0f);
    // The ramp's first step is silent, so this is 0. Once the point is recomputed, the single 1.0
    // sample makes it differ.
    const auto before = clip.getOverview()[0];

    Holder holder (clip);
    holder.startThread();
    ASSERT_TRUE (holder.held.wait (5000));
    clip.updateOverview (0, 1000);
    EXPECT_EQ (clip.getOverview()[0], before);
    holder.release.signal();
    holder.stopThread (5000);

    // Asks only for samples 5000 to 5999, yet point 0 must change as well: the range missed while
    // the lock was held is remembered and done now.
    clip.updateOverview (5000, 1000);
    EXPECT_NE (clip.getOverview()[0], before);
}

//==============================================================================
TEST (ClipState, StoredPathsAreFoundInOrder)
{
    auto folder = makeTestFolder (juce::File::getSpecialLocation (juce::File::tempDirectory), "ClipState");
    const auto a = folder.getChildFile ("a.wav"), b = folder.getChildFile ("b.wav");
    writeWav (a, 44100.0, 2, 100, [] (int, int) { return 0.1f; });
    writeWav (b, 44100.0, 2, 100, [] (int, int) { return 0.1f; });

    struct Case
    {
        const char* name;
        juce::String fileToLoad, path, childPath;
        juce::File expected;
    };

    // An existing file under "path" comes first and "fileToLoad" is used without one. The child's
    // path steps in when the main path doesn't exist, and if nothing is found the clip has no
    // file.
    const Case cases[] = {
        { "path wins",              b.getFullPathName(), a.getFullPathName(), {},                   a },
        { "fileToLoad alone",       b.getFullPathName(), {},                  {},                   b },
        { "child as fallback",      {},                  "/nowhere/x.wav",    b.getFullPathName(),  b },
        { "drive path is missing",  {},                  "C:\\\\Users\\\\me\\\\a.wav", {},           {} },
        { "nothing stored",         {},                  {},                  {},                   {} },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("samplePlayer");

        // Empty entries are left out of the tree, so these cases test absent properties, not empty
        // ones.
        if (c.fileToLoad.isNotEmpty())  tree.setProperty ("fileToLoad", c.fileToLoad, nullptr);
        if (c.path.isNotEmpty())        tree.setProperty ("path", c.path, nullptr);
        if (c.childPath.isNotEmpty())   tree.getOrCreateChildWithName ("AudioClip", nullptr).setProperty ("path", c.childPath, nullptr);

        AudioClip clip;
        clip.loadClipState (tree);
        finishLoading (clip);
        EXPECT_EQ (clip.getFile(), c.expected) << c.name;

        juce::ValueTree saved ("samplePlayer");
        clip.saveClipState (saved);
        EXPECT_EQ (saved["path"].toString(), c.expected.getFullPathName()) << c.name;
        EXPECT_EQ (saved.getChildWithName ("AudioClip")["path"].toString(), c.expected.getFullPathName()) << c.name;
    }

    // The stored text has two backslashes between folders and comes back with one. A path with
    // forward slashes is unchanged.
    EXPECT_EQ (AudioClip::normalisePath ("D:\\\\Samples\\\\Kick.wav"), "D:\\Samples\\Kick.wav");
    EXPECT_EQ (AudioClip::normalisePath ("/Users/me/a.wav"), "/Users/me/a.wav");
    folder.deleteRecursively();
}
