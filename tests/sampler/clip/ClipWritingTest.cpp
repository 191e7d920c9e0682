/*
 * Saves a clip with saveToFile and reads the file back with JUCE's own readers to check samples,
 * format and bit depth. The calls run on the test's thread, so each file can be inspected as soon
 * as saveToFile returns. The last test sets the clip's stop flag first, to check how an
 * interrupted save ends.
 */
#include "ClipTestSupport.h"

#include <gtest/gtest.h>

class ClipWriting : public testing::Test
{
protected:
    void SetUp() override
    {
        clip.targetSampleRate = 48000.0f;
        clip.samples.setSize (2, 5000);

        // The channels differ in phase, so swapped or duplicated channels would fail the exact
        // comparison.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 5000; ++i)
                clip.samples.setSample (channel, i, std::sin ((float) i * 0.01f + (float) channel) * 0.9f);
    }

    void TearDown() override    { folder.deleteRecursively(); }

    std::unique_ptr<juce::AudioFormatReader> readBack (const juce::File& f)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (f));
    }

    juce::File folder = makeTestFolder (juce::File::getSpecialLocation (juce::File::tempDirectory), "ClipWriting");
    AudioClip clip;
};

TEST_F (ClipWriting, WavReadsBackExact)
{
    const auto f = folder.getChildFile ("take.wav");
    ASSERT_TRUE (clip.saveToFile (f));

    auto reader = readBack (f);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 5000);
    EXPECT_EQ (reader->bitsPerSample, 32u);

    juce::AudioBuffer<float> back (2, 5000);
    reader->read (&back, 0, 5000, 0, true, true);

    // Compares bits, not rounded values: 32-bit float storage must return each sample unchanged.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (0, std::memcmp (back.getReadPointer (channel), clip.samples.getReadPointer (channel), sizeof (float) * 5000));

    // Saving also makes the written file the clip's current one.
    EXPECT_EQ (clip.getFile(), f);
}

TEST_F (ClipWriting, TheExtensionChoosesTheFormatWhateverItsCase)
{
    struct Case { const char* name; const char* format; unsigned int bits; };

    // Upper and lower case are treated alike, and an extension without a writer of its own, such
    // as ".ogg", ends up as FLAC.
    const Case cases[] = {
        { "take.flac", "FLAC file", 24 },
        { "take.aif",  "AIFF file", 24 },
        { "take.AIFF", "AIFF file", 24 },
        { "take.WAV",  "WAV file",  32 },
        { "take.ogg",  "FLAC file", 24 },
    };

    for (const auto& c : cases)
    {
        const auto f = folder.getChildFile (c.name);
        ASSERT_TRUE (clip.saveToFile (f)) << c.name;

        // Read by content, not by name: a FLAC stream named ".ogg" is still FLAC.
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader;

        // Each attempt needs a new stream, because a format that doesn't recognise the content
        // deletes the one it was given. The loop stops at the first reader obtained.
        for (int i = 0; i < formats.getNumKnownFormats() && reader == nullptr; ++i)
            reader.reset (formats.getKnownFormat (i)->createReaderFor (new juce::FileInputStream (f), true));

        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_EQ (reader->getFormatName(), juce::String (c.format)) << c.name;
        EXPECT_EQ (reader->bitsPerSample, c.bits) << c.name;
        EXPECT_EQ (reader->lengthInSamples, 5000) << c.name;
    }
}

TEST_F (ClipWriting, AStopRequestDeletesThePartialFile)
{
    const auto f = folder.getChildFile ("stopped.wav");
    // The clip's thread isn't running. This only sets the flag, which saveToFile is expected to
    // notice on the calling thread.
    clip.signalThreadShouldExit();

    EXPECT_FALSE (clip.saveToFile (f));
    EXPECT_FALSE (f.exists());
}
