/*
 * Checks how the player turns files into its preview buffer and when it reads a file again. Loaded
 * audio is cut to three seconds, kept as decoded at the output rate and converted at another rate.
 * Setting the source that is already loaded only rewinds it, while a second stop or a failed load
 * makes the player forget it. Several tests tell the two apart by rewriting a file under its old
 * name with the opposite sign: 0.5 means the old buffer, -0.5 a new read.
 */
#include "AudioPlayerFixture.h"

namespace
{
    using AudioPlayerFileSourcesTest = AudioPlayerTest;

    constexpr int threeSeconds = 3 * (int) AudioPlayerTest::outputRate;

    float sine (double frequency, double rate, int i)
    {
        return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate);
    }

    // Counts steps from below zero to zero or above, one per period. A sine that starts at zero
    // gets no count for its first sample, which has no predecessor, so the result can fall one
    // short of the periods.
    int countRisingZeroCrossings (const float* samples, int numSamples)
    {
        auto count = 0;

        for (int i = 1; i < numSamples; ++i)
            count += samples[i - 1] < 0.0f && samples[i] >= 0.0f ? 1 : 0;

        return count;
    }
}

TEST_F (AudioPlayerFileSourcesTest, AFileAtTheOutputRateGivesItsFirstThreeSecondsInItsOwnChannels)
{
    struct Case { const char* extension; int channels; int bits; };

    for (const auto& c : { Case { ".wav", 2, 32 }, Case { ".flac", 2, 24 }, Case { ".wav", 1, 16 }, Case { ".flac", 3, 16 } })
    {
        SCOPED_TRACE (juce::String (c.extension) + " " + juce::String (c.channels));

        // Five seconds, so the cut to three shows. Each channel has its own frequency (220, 440,
        // 660 Hz), so swapped channels would not compare equal.
        const auto audio = makeAudio (c.channels, 5 * (int) outputRate,
                                      [] (int channel, int i) { return sine (220.0 * (channel + 1), outputRate, i); });
        const auto file = writeAudio (audio, outputRate, c.extension, c.bits);

        player.loadFile (file);
        ASSERT_TRUE (player.isPreviewing());

        const auto& preview = player.getPreviewBuffer();
        ASSERT_EQ (preview.getNumChannels(), c.channels);
        ASSERT_EQ (preview.getNumSamples(), threeSeconds);

        // The reference is the file decoded again, not the generated audio: 16 and 24 bits round
        // the samples, and the comparison below is bit for bit.
        const auto reference = readBack (file);

        for (int channel = 0; channel < c.channels; ++channel)
            EXPECT_EQ (std::memcmp (preview.getReadPointer (channel), reference.getReadPointer (channel),
                                    sizeof (float) * (size_t) threeSeconds), 0);
    }
}

TEST_F (AudioPlayerFileSourcesTest, AMonoFileAtAnotherRateIsConvertedOntoTwoEqualChannels)
{
    constexpr double fileRate = 44100.0;
    constexpr double frequency = 441.0;

    // Shorter than the preview, and longer: then the preview holds 3 s of output-rate samples
    // of the file's rate, as many as the file gives.
    for (const auto fileSamples : { 22050, 5 * 44100 })
    {
        SCOPED_TRACE (fileSamples);

        player.loadFile (writeAudio (makeAudio (1, fileSamples, [] (int, int i) { return sine (frequency, fileRate, i); }), fileRate));
        ASSERT_TRUE (player.isPreviewing());

        // The three-second limit is counted in output-rate samples even though the file runs
        // slower: the long file gives 144000 of its 220500 samples, about 3.27 s of sound.
        const auto decoded = juce::jmin (fileSamples, threeSeconds);
        const auto ratio = (float) (fileRate / outputRate);
        const auto& preview = player.getPreviewBuffer();

        // Conversion always yields two channels here, unlike a mono file at the output rate, which
        // keeps its one.
        ASSERT_EQ (preview.getNumChannels(), 2);
        // The ratio is 0.91875, so 22050 decoded samples become 24000 and 144000 become 156734,
        // the fraction dropped.
        ASSERT_EQ (preview.getNumSamples(), (int) ((float) decoded / ratio));
        EXPECT_EQ (std::memcmp (preview.getReadPointer (0), preview.getReadPointer (1), sizeof (float) * (size_t) preview.getNumSamples()), 0);

        // The pitch stays: as many periods as the file's decoded part holds.
        const auto periods = (double) decoded / fileRate * frequency;
        EXPECT_NEAR (countRisingZeroCrossings (preview.getReadPointer (0), preview.getNumSamples()), periods, 2.0);
        // A sine with peak 0.5 has an RMS of about 0.354, so this shows that conversion keeps the
        // level.
        EXPECT_NEAR (preview.getRMSLevel (0, 0, preview.getNumSamples()), 0.5f / std::sqrt (2.0f), 0.01f);
    }
}

TEST_F (AudioPlayerFileSourcesTest, TheSameFileTwiceIsNotReadAgainButRewinds)
{
    const auto file = writeAudio (constantBlock (0.5f, 2, 8 * blockSize), outputRate);
    player.setSource (file.getFullPathName());
    playBlock();
    playBlock();
    ASSERT_EQ (player.getPosition(), 2 * blockSize);

    // New content under the same name shows whether the file was read again.
    writeAudioTo (file, constantBlock (-0.5f, 2, 8 * blockSize), outputRate);
    player.setSource (file.getFullPathName());

    EXPECT_EQ (player.getPosition(), 0);
    EXPECT_TRUE (player.isPreviewing());
    // Still the old content: the path matched the loaded source, so only the position was reset.
    EXPECT_EQ (player.getPreviewBuffer().getSample (0, 0), 0.5f);

    playBlock();
    player.restart();
    EXPECT_EQ (player.getPosition(), 0);
    EXPECT_EQ (playBlock().getSample (1, 0), 0.5f);
}

TEST_F (AudioPlayerFileSourcesTest, StopSilencesOnceAndForgetsTheSourceTheSecondTime)
{
    const auto file = writeAudio (constantBlock (0.5f, 2, 4 * blockSize), outputRate);
    player.setSource (file.getFullPathName());

    // The first stop ends playback but keeps the buffer and the source, which is what lets restart
    // work below.
    player.stop();
    EXPECT_FALSE (player.isPreviewing());
    EXPECT_EQ (playBlock().getMagnitude (0, blockSize), 0.0f);

    // Still known: a restart plays it again from its start.
    player.restart();
    EXPECT_TRUE (player.isPreviewing());
    EXPECT_EQ (playBlock().getSample (0, 0), 0.5f);

    // The first of these silences the player again, the second finds it idle and forgets the
    // source, so restart has nothing to play.
    player.stop();
    player.stop();
    player.restart();
    EXPECT_FALSE (player.isPreviewing());
    EXPECT_EQ (playBlock().getMagnitude (0, blockSize), 0.0f);

    // Forgotten: the same file is read again.
    writeAudioTo (file, constantBlock (-0.5f, 2, 4 * blockSize), outputRate);
    player.setSource (file.getFullPathName());
    EXPECT_EQ (playBlock().getSample (0, 0), -0.5f);
}

TEST_F (AudioPlayerFileSourcesTest, AnEndedPreviewPlaysAgainWhenItsFileIsClickedAgain)
{
    // Exactly one block long, so a single call both plays the preview and ends it.
    const auto file = writeAudio (constantBlock (0.5f, 2, blockSize), outputRate);
    player.setSource (file.getFullPathName());
    playBlock();
    ASSERT_FALSE (player.isPreviewing());

    player.setSource (file.getFullPathName());
    EXPECT_TRUE (player.isPreviewing());
    // Only the first sample is compared, because the fade starts there at full gain and lowers the
    // ones after it.
    EXPECT_EQ (playBlock().getSample (0, 0), 0.5f);
}

TEST_F (AudioPlayerFileSourcesTest, MissingAndUnreadableSourcesLeaveThePlayerSilent)
{
    const auto playing = writeAudio (constantBlock (0.5f, 2, 4 * blockSize), outputRate);

    const char text[] = "{ \"not\": \"audio\" }";
    const auto notAudio = writeBytes (text, sizeof (text), ".wav");

    juce::MemoryBlock header;
    header.loadFromHexString ("52494646" "ffffffff" "57415645");    // a RIFF/WAVE start with nothing after it
    const auto headerOnly = writeBytes (header.getData(), header.getSize(), ".wav");

    // createTempFile only picks an unused name and creates nothing, so this path does not exist.
    // Its parent serves below as a source that is a directory.
    const auto missing = juce::File::createTempFile (".wav");

    for (const auto& source : { notAudio, headerOnly, missing, missing.getParentDirectory() })
    {
        SCOPED_TRACE (source.getFullPathName());

        // Each bad source replaces a preview that is playing, so the silence checked below comes
        // from the failed load and not from an idle player.
        player.setSource (playing.getFullPathName());
        ASSERT_TRUE (player.isPreviewing());

        player.setSource (source.getFullPathName());
        EXPECT_FALSE (player.isPreviewing());
        EXPECT_EQ (playBlock().getMagnitude (0, blockSize), 0.0f);

        player.restart();
        EXPECT_FALSE (player.isPreviewing());

        // Asking for the same bad source again must not count as a rewind of something loaded.
        player.setSource (source.getFullPathName());
        EXPECT_FALSE (player.isPreviewing());

        player.stop();
        player.stop();
    }

    // A load that failed emptied the buffer: the file played before is read again.
    player.setSource (playing.getFullPathName());
    // Goes past setSource on purpose: if the earlier path still counted as loaded, the next
    // setSource would merely rewind an empty buffer.
    player.loadFile (missing);
    player.setSource (playing.getFullPathName());
    EXPECT_EQ (playBlock().getSample (0, 0), 0.5f);
}

TEST_F (AudioPlayerFileSourcesTest, ATruncatedFilePlaysWhatItHolds)
{
    const auto whole = writeAudio (constantBlock (0.5f, 2, 4 * blockSize), outputRate, ".wav", 16);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (whole.loadFileAsData (bytes));
    // The header still announces all 2048 frames, but fewer than half of them are left in the
    // file.
    const auto cut = writeBytes (bytes.getData(), bytes.getSize() / 2, ".wav");

    player.loadFile (cut);
    ASSERT_TRUE (player.isPreviewing());

    const auto& preview = player.getPreviewBuffer();
    EXPECT_NEAR (preview.getSample (0, 0), 0.5f, 1.0e-3f);
    // The part the file no longer holds is silence, not leftover memory.
    EXPECT_EQ (preview.getMagnitude (0, preview.getNumSamples() - blockSize, blockSize), 0.0f);
}

TEST_F (AudioPlayerFileSourcesTest, FilesWaitForTheFirstPreparation)
{
    AudioPlayer unprepared;
    const auto file = writeAudio (constantBlock (0.5f, 1, 100), outputRate);

    unprepared.setSource (file.getFullPathName());
    EXPECT_FALSE (unprepared.isPreviewing());

    // Nothing was taken in, so a click after the preparation loads the file.
    unprepared.prepareToPlay (blockSize, outputRate);
    unprepared.setSource (file.getFullPathName());
    EXPECT_TRUE (unprepared.isPreviewing());
}
