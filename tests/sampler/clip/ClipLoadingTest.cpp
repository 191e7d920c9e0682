/*
 * Loads real WAV files through AudioClip and checks what arrives: rate conversion, levelling,
 * skipped rereads, failures, interrupted reads and the clean-up of files in the downloads folder.
 * The tests write their input into a temporary folder and call loadFile, which hands the decoding
 * to the clip's own thread. finishLoading then waits for that thread and lets its posted messages
 * arrive, so samples are compared only after it returns. The fixture routes notices into a string
 * array, which is how the failure tests see errors that loadFile itself does not report.
 */
#include "ClipTestSupport.h"

#include "base/shell/ProgramConstants.h"
#include "params/model/NoticeSink.h"

#include <gtest/gtest.h>

namespace
{
    // Equals the peak that the levelling test expects short clips to be raised to. A sine at this
    // peak therefore loads with a gain of about 1, and the level check sees only the effect of the
    // conversion.
    constexpr float sinePeak = 0.707f;

    // A 1 kHz sine at any rate. The number of cycles is worked out in double and cast to float
    // afterwards: at 44100 Hz, i = 441 gives 10 cycles.
    float sineAt (double rate, int i)
    {
        return sinePeak * std::sin (juce::MathConstants<float>::twoPi * (float) (1000.0 * i / rate));
    }

    /** Frequency from the rising zero crossings of channel 0, between the given samples. */
    double measureFrequency (const juce::AudioBuffer<float>& b, int from, int to, double rate)
    {
        // N crossings enclose N - 1 periods. At 48 kHz a 1 kHz sine crosses about every 48
        // samples, so between 2000 and 46000 the first is near 2016, the last near 45984 and the
        // count 917: 916 * 48000 / 43968 = 1000 Hz.
        int first = -1, last = -1, crossings = 0;

        for (int i = from + 1; i < to; ++i)
            if (b.getSample (0, i - 1) < 0.0f && b.getSample (0, i) >= 0.0f)
            {
                if (first < 0)
                    first = i;

                last = i;
                ++crossings;
            }

        // With a single crossing this is 0/0, and with none it is minus infinity. EXPECT_NEAR
        // fails for both, so a silent buffer can't pass.
        return (crossings - 1) * rate / (double) (last - first);
    }
}

class ClipLoading : public testing::Test
{
protected:
    void SetUp() override
    {
        NoticeSink::setHandler ([this] (const juce::String& text) { notices.add (text); });
    }

    void TearDown() override
    {
        // The handler captured this fixture, so it has to be replaced before the fixture is
        // destroyed, or a later notice would reach a dead object.
        NoticeSink::setHandler ({});
        folder.deleteRecursively();
    }

    juce::File folder = makeTestFolder (juce::File::getSpecialLocation (juce::File::tempDirectory), "ClipLoading");
    AudioClip clip;
    juce::StringArray notices;
};

TEST_F (ClipLoading, ConvertsFilesToTheDeviceRateKeepingFrequencyAndLevel)
{
    struct Case { double fileRate; int numChannels; };

    // Covers a rate that must go up, one that must be halved, one that already matches, and a mono
    // file.
    for (const auto c : { Case { 44100.0, 2 }, Case { 96000.0, 2 }, Case { 48000.0, 2 }, Case { 44100.0, 1 } })
    {
        const auto length = (int) c.fileRate;   // one second
        const auto f = folder.getChildFile ("sine" + juce::String ((int) c.fileRate) + "_" + juce::String (c.numChannels) + ".wav");
        writeWav (f, c.fileRate, c.numChannels, length, [&] (int, int i) { return sineAt (c.fileRate, i); });

        AudioClip converted;
        converted.targetSampleRate = 48000.0f;
        ASSERT_TRUE (converted.loadFile (f));
        ASSERT_TRUE (finishLoading (converted));
        ASSERT_TRUE (converted.isReady());

        // One second of audio is 48000 samples at the device rate whatever the file's rate was:
        // 96000 frames at 96 kHz become 48000 * 96000 / 96000.
        EXPECT_EQ (converted.samples.getNumSamples(), (int) std::ceil (48000.0 * length / c.fileRate)) << c.fileRate;
        EXPECT_NEAR (measureFrequency (converted.samples, 2000, 46000, 48000.0), 1000.0, 0.5) << c.fileRate;

        // Two channels are checked even for the mono file, so its signal has to reach both sides
        // at full level.
        for (int channel = 0; channel < 2; ++channel)
        {
            // The last argument is a count, not an end: this covers samples 2000 to 45999, the
            // same span as the frequency check, and leaves out both ends of the converted sound.
            const auto level = converted.samples.getRMSLevel (channel, 2000, 44000);
            EXPECT_NEAR (juce::Decibels::gainToDecibels (level / (sinePeak / std::sqrt (2.0f))), 0.0f, 0.1f)
                << c.fileRate << " Hz, " << c.numChannels << " channels";
        }
    }
}

TEST_F (ClipLoading, LevelsClipsShorterThanAMinute)
{
    struct Case
    {
        const char* name;
        int seconds;
        float peak, expectedGain;
    };

    // Gain is 0.707 divided by the peak, but a very quiet clip and one longer than a minute keep
    // their level. The last case shows that the peak is an absolute value: the -1.0 sample gives a
    // gain of 0.707, so the 0.1 sample becomes 0.0707. Looking at positive samples only would give
    // 0.707 there.
    const Case cases[] = {
        { "10 s at 0.5",            10, 0.5f,   0.707f / 0.5f },
        { "10 s at 0.005",          10, 0.005f, 1.0f },
        { "61 s at 0.5",            61, 0.5f,   1.0f },
        { "negative peak larger",   10, 0.1f,   0.707f },
    };

    constexpr double rate = 1000.0;   // a low device rate keeps the long files small

    for (const auto& c : cases)
    {
        const auto f = folder.getChildFile (juce::String (c.name).removeCharacters (" .") + ".wav");
        // The signal is chosen by the case's name, so renaming that case would drop its negative
        // spike.
        const auto negativePeak = juce::String (c.name).startsWith ("negative");
        writeWav (f, rate, 2, c.seconds * (int) rate, [&] (int, int i)
        {
            return i == 100 ? c.peak : (negativePeak && i == 200 ? -1.0f : 0.0f);
        });

        AudioClip levelled;
        // The target equals the file's rate, so the one-sample spike stays at index 100 and isn't
        // spread by resampling.
        levelled.targetSampleRate = (float) rate;
        levelled.loadFile (f);
        ASSERT_TRUE (finishLoading (levelled)) << c.name;
        EXPECT_NEAR (levelled.samples.getSample (0, 100), c.peak * c.expectedGain, 1.0e-4f) << c.name;
    }
}

TEST_F (ClipLoading, TheCurrentFileIsNotReadAgainAndAMissingFileFails)
{
    const auto f = folder.getChildFile ("kick.wav");
    writeWav (f, 44100.0, 2, 1000, [] (int, int i) { return i == 10 ? 0.5f : 0.0f; });
    clip.loadFile (f);
    ASSERT_TRUE (finishLoading (clip));

    clip.samples.setSample (0, 10, 0.25f);   // a change that a second read would undo
    EXPECT_TRUE (clip.loadFile (f));
    EXPECT_FALSE (clip.isThreadRunning());
    EXPECT_EQ (clip.samples.getSample (0, 10), 0.25f);

    // A missing file is refused at once, and the clip also lets go of the file and samples it held
    // before.
    EXPECT_FALSE (clip.loadFile (folder.getChildFile ("missing.wav")));
    EXPECT_TRUE (clip.getFile() == juce::File());
    EXPECT_EQ (clip.samples.getNumSamples(), 0);
}

TEST_F (ClipLoading, UndecodableFilesGiveANoticeAndAnEmptyIdleClip)
{
    const auto downloads = makeTestFolder (downloadsFolder, "ClipLoading");
    const auto media = makeTestFolder (mediaFolder, "ClipLoading");

    struct Case { juce::File file; bool deleted; };

    // Only the file in the downloads folder is expected to be deleted when it can't be decoded.
    // Those in the media folder and elsewhere stay on disk.
    const Case cases[] = {
        { folder.getChildFile ("noise.wav"), false },
        { downloads.getChildFile ("broken.wav"), true },
        { media.getChildFile ("recording.wav"), false },
    };

    for (const auto& c : cases)
    {
        // Notices gather over the whole test, so without this notices[0] would still be the
        // previous case's text.
        notices.clear();
        c.file.replaceWithText ("not audio at all");

        // Returns true although the content is no audio: the file exists, and decoding is only
        // tried later on the thread.
        ASSERT_TRUE (clip.loadFile (c.file));
        ASSERT_TRUE (finishLoading (clip));
        ASSERT_TRUE (pumpMessagesUntil ([this] { return notices.size() > 0; }));

        EXPECT_EQ (notices[0], "Unable to load audio file " + c.file.getFileName());
        EXPECT_FALSE (clip.isBusy());
        EXPECT_EQ (clip.samples.getNumSamples(), 0);
        EXPECT_EQ (c.file.existsAsFile(), ! c.deleted) << c.file.getFullPathName();
    }

    downloads.deleteRecursively();
    media.deleteRecursively();
}

TEST_F (ClipLoading, PreviewsBesideALoadedDownloadAreRemovedOthersKept)
{
    const auto downloads = makeTestFolder (downloadsFolder, "ClipPreviews");

    for (const auto& where : { downloads, folder })
    {
        const auto full = where.getChildFile ("Kick.wav");
        const auto preview = where.getChildFile ("Kick_p.mp3");
        writeWav (full, 44100.0, 2, 100, [] (int, int) { return 0.0f; });
        // Plain text is enough here, since the preview is only checked for being there and is not
        // loaded by the test.
        preview.replaceWithText ("preview");

        AudioClip loader;
        loader.loadFile (full);
        ASSERT_TRUE (finishLoading (loader));
        EXPECT_EQ (preview.existsAsFile(), where != downloads);
    }

    downloads.deleteRecursively();
}

TEST_F (ClipLoading, StoppingAReadSendsNoChangeFromItAndVanishedFilesFail)
{
    const auto f = folder.getChildFile ("long.wav");
    writeWav (f, 44100.0, 2, 44100, [] (int, int i) { return (float) (i % 100) / 100.0f; });

    {
        // The read waits for the lock held here, then finds its stop request before any chunk.
        ChangeCounter changes (clip);
        {
            // The lock is a re-entrant juce::CriticalSection, so this thread can still take it
            // inside loadFile while the clip's thread has to wait.
            const juce::ScopedLock sl (clip.lock);
            ASSERT_TRUE (clip.loadFile (f));
            clip.signalThreadShouldExit();
        }

        clip.clearClip();
        // Gives a late message from the stopped read time to show up in the count.
        pumpMessages (100);

        EXPECT_EQ (changes.count, 1);
        EXPECT_FALSE (clip.isBusy());
        EXPECT_EQ (clip.samples.getNumSamples(), 0);
    }

    {
        // The file goes while the read waits for the lock.
        {
            const juce::ScopedLock sl (clip.lock);
            ASSERT_TRUE (clip.loadFile (f));
            // Lets the new thread start and reach the lock, so the file disappears during the load
            // and not before it.
            juce::Thread::sleep (20);
            f.deleteFile();
        }

        ASSERT_TRUE (finishLoading (clip));
        EXPECT_FALSE (clip.isBusy());
        EXPECT_EQ (clip.samples.getNumSamples(), 0);
        EXPECT_FALSE (f.existsAsFile());   // never written back
    }
}

TEST_F (ClipLoading, EmptyAndTruncatedFilesNeverLeaveTheClipBusy)
{
    const auto empty = folder.getChildFile ("empty.wav");
    empty.create();

    ASSERT_TRUE (clip.loadFile (empty));
    ASSERT_TRUE (finishLoading (clip));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return notices.size() > 0; }));
    EXPECT_EQ (notices[0], "Unable to load audio file empty.wav");
    EXPECT_EQ (clip.samples.getNumSamples(), 0);

    // A WAV cut off mid-way: what it holds is read, the rest of its stated length is silence.
    const auto whole = folder.getChildFile ("whole.wav");
    writeWav (whole, 44100.0, 2, 4000, [] (int, int) { return 0.5f; });
    const auto cut = folder.getChildFile ("cut.wav");
    juce::MemoryBlock data;
    whole.loadFileAsData (data);
    // The header survives and still states 4000 frames, while only about half of the 32000 data
    // bytes remain. That is why the length below is expected to be 4000.
    cut.replaceWithData (data.getData(), data.getSize() / 2);

    AudioClip truncated;
    truncated.targetSampleRate = 44100.0f;
    ASSERT_TRUE (truncated.loadFile (cut));
    ASSERT_TRUE (finishLoading (truncated));
    EXPECT_FALSE (truncated.isBusy());
    EXPECT_EQ (truncated.samples.getNumSamples(), 4000);

    for (int i = 0; i < 4000; i += 97)
        ASSERT_TRUE (std::isfinite (truncated.samples.getSample (0, i)));
}
