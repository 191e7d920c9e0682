/*
 * Runs ClipMetadata::read on small WAV files and checks the properties it leaves in the player's
 * presetInfo tree. Tags come either from a reader source that replaces the file's own metadata,
 * or, for the loop points, from chunks written into the WAV itself. The tree keeps its values
 * between reads, so tests reset it when they need a clean result and keep it when they check what
 * a second read preserves.
 */
#include "sampler/clip/ClipMetadata.h"
#include "support/presets/PresetTestProcessor.h"
#include "support/ServiceSwitchedOff.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double fileRate = 48000.0;

    /** A mono WAV of that many samples at 48 kHz, with the metadata in its chunks. */
    juce::File writeClip (const juce::File& file, int samples, const juce::StringPairArray& metadata = {})
    {
        file.getParentDirectory().createDirectory();
        // A juce::FileOutputStream on an existing file continues at its end, so an old file has to
        // go first.
        file.deleteFile();
        juce::WavAudioFormat wav;
        // The writer owns the stream, and its destruction on return completes the file before a
        // caller reads it.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), fileRate, 1, 16,
                                                                              metadata, 0));
        juce::AudioBuffer<float> silence (1, samples);
        silence.clear();
        writer->writeFromAudioSampleBuffer (silence, 0, samples);
        return file;
    }

    /** A basic-format reader whose metadata is replaced: Linux readers give no ID3 names. */
    ClipMetadata::ReaderSource readerWithTags (juce::StringPairArray tags)
    {
        // The tags are captured by value because the returned function outlives this call's
        // argument.
        return [tags] (const juce::File& clip)
        {
            auto reader = ClipMetadata::openWithBasicFormats (clip);

            // A null reader is passed on unchanged, so an undecodable file still looks like one.
            // Otherwise the tags replace the file's metadata completely, and an empty set removes
            // it.
            if (reader != nullptr)
                reader->metadataValues = tags;

            return reader;
        };
    }

    juce::StringPairArray pairs (std::initializer_list<std::pair<const char*, const char*>> list)
    {
        juce::StringPairArray result;

        for (const auto& [name, value] : list)
            result.set (name, value);

        return result;
    }
}

class ClipMetadataTest  : public ::testing::Test
{
protected:
    juce::File clipFile (const juce::String& name) const   { return appData.getRoot().getChildFile ("clips").getChildFile (name); }

    // Declared before the player, so it is constructed first and destroyed last.
    TemporaryAppData appData;
    ServiceSwitchedOff noService;
    PresetTestProcessor player { "Sample Player" };
};

TEST_F (ClipMetadataTest, NamesAndTagsFollowWhatTheReaderGives)
{
    struct Case
    {
        const char* fileName;
        juce::StringPairArray tags;
        const char *title, *artist, *album, *filename;
    };

    // The title falls back to the file name, from which spaces and brackets are dropped. The
    // fallback for artist and album depends on whether there are tags at all: with none they are
    // "Unknown" and an empty text, while a name missing from existing tags reads "unknown" in
    // lower case.
    const Case cases[] {
        { "plain.wav", {}, "plain", "Unknown", "", "plain" },
        { "tagged.wav", pairs ({ { "TPE1", "Someone" } }), "tagged", "Someone", "unknown", "tagged" },
        { "full.wav", pairs ({ { "TIT2", "Song" }, { "TPE1", "Band" }, { "TALB", "Record" } }), "Song", "Band", "Record", "full" },
        { "My Loop (2).wav", {}, "MyLoop2", "Unknown", "", "MyLoop2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        // A new tree for each case, so a value left by the previous file can't satisfy a check.
        player.presetInfo = juce::ValueTree ("meta");
        const auto clip = writeClip (clipFile (c.fileName), 4800);
        ClipMetadata::read (player, clip, 120.0, readerWithTags (c.tags));

        const auto info = player.presetInfo;
        EXPECT_EQ (info["title"].toString(), c.title);
        EXPECT_EQ (info["artist"].toString(), c.artist);
        EXPECT_EQ (info["album"].toString(), c.album);
        EXPECT_EQ (info["filename"].toString(), c.filename);
        EXPECT_EQ (info["path"].toString(), clip.getFullPathName());
        EXPECT_DOUBLE_EQ ((double) info["bpm"], 120.0);
        EXPECT_DOUBLE_EQ ((double) info["tempo"], 120.0);

        // Besides filling the common fields, each tag is expected under its own name too.
        for (int i = 0; i < c.tags.size(); ++i)
            EXPECT_EQ (info[juce::Identifier (c.tags.getAllKeys()[i])].toString(), c.tags.getAllValues()[i]);
    }
}

TEST_F (ClipMetadataTest, TagNamesAreCleanedAndEmptyOnesSkipped)
{
    const auto clip = writeClip (clipFile ("odd.wav"), 480);
    // Cleaning "()" leaves nothing to use as a property name, so that pair is dropped, while "my
    // tag" becomes "mytag". Tags without an artist give the lower-case "unknown".
    ClipMetadata::read (player, clip, 0.0, readerWithTags (pairs ({ { "()", "dropped" }, { "my tag", "kept" } })));

    EXPECT_EQ (player.presetInfo["mytag"].toString(), "kept");
    EXPECT_EQ (player.presetInfo["artist"].toString(), "unknown");
}

TEST_F (ClipMetadataTest, TheFilesLoopIsTakenOnceSoTheUsersLoopSurvives)
{
    // These are the keys with which JUCE's WAV format writes and reads sample loops, so the values
    // make the full trip through the file.
    auto loop = pairs ({ { "NumSampleLoops", "1" }, { "Loop0Start", "1000" }, { "Loop0End", "5000" }, { "Loop0Type", "0" } });
    const auto clip = writeClip (clipFile ("looped.wav"), 8000, loop);

    ClipMetadata::read (player, clip, 0.0);
    EXPECT_EQ (player.presetInfo["loop_start"].toString(), "1000");
    EXPECT_EQ (player.presetInfo["loop_end"].toString(), "5000");

    // Stands for a loop start moved by the user. A second read of the same file must keep 2000 and
    // not bring back the file's 1000.
    player.presetInfo.setProperty ("loop_start", "2000", nullptr);
    ClipMetadata::read (player, clip, 0.0);
    EXPECT_EQ (player.presetInfo["loop_start"].toString(), "2000");
    EXPECT_EQ (player.presetInfo["loop_end"].toString(), "5000");
}

TEST_F (ClipMetadataTest, LengthIsInSecondsAtThePlayersRateOrTheFilesBeforePreparation)
{
    const auto clip = writeClip (clipFile ("second.wav"), 48000);

    ClipMetadata::read (player, clip, 0.0);
    EXPECT_DOUBLE_EQ ((double) player.presetInfo["duration"], 1.0);
    EXPECT_DOUBLE_EQ ((double) player.presetInfo["length"], 1.0);

    // The same 48000 samples now count at the player's rate: 48000 / 96000 = 0.5 s. Before this
    // call the file's own 48 kHz gave 1 s.
    player.setPlayConfigDetails (2, 2, 96000.0, 512);
    ClipMetadata::read (player, clip, 0.0);
    EXPECT_DOUBLE_EQ ((double) player.presetInfo["duration"], 0.5);
}

TEST_F (ClipMetadataTest, NoClipLeavesTheInformationUntouched)
{
    const auto text = clipFile ("text.wav");
    text.getParentDirectory().createDirectory();
    text.replaceWithText ("no audio");

    // An undecodable file, a missing one and a folder. The property count of 0 shows that not even
    // the given tempo is stored for them.
    for (const auto& clip : { text, clipFile ("missing.wav"), text.getParentDirectory() })
    {
        player.presetInfo = juce::ValueTree ("meta");
        ClipMetadata::read (player, clip, 90.0);
        EXPECT_EQ (player.presetInfo.getNumProperties(), 0) << clip.getFullPathName();
    }

    // No information tree yet: the clip's own preset node gets it.
    player.presetInfo = {};
    ClipMetadata::read (player, writeClip (clipFile ("fresh.wav"), 480), 100.0);
    // The node is looked up by the file's name without its extension.
    EXPECT_EQ (player.getPresetNode ("fresh")["filename"].toString(), "fresh");
}
