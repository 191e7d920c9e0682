/*
 * Writes small WAV files, has the library scan them and checks which entries end up among samples
 * or tracks, and with which properties. Scans run on threads of their own and report through the
 * message loop, so SetUp() collects each scanner as it starts and scansFinish() pumps until all of
 * them have reported. Further tests cover cancelling, closing during a scan, adding single files,
 * path clean-up and a scan of a thousand files.
 */
#include "LibraryFixture.h"

#include "library/MyScanner.h"
#include "params/model/ParameterTestSupport.h"

namespace
{
    // Low enough to keep minute-long test files small.
    constexpr double testRate = 8000.0;

    // Returns void because the ASSERT macros need it. A failed assertion leaves only this helper,
    // not the test that called it.
    void writeWav (const juce::File& file, double seconds)
    {
        // FileOutputStream appends to an existing file, so an old one has to go first.
        file.deleteFile();
        file.getParentDirectory().createDirectory();
        juce::WavAudioFormat wav;
        // The writer takes over the stream and completes the file when it is destroyed at the end
        // of the function.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), testRate, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        // At 8000 Hz, 59.9 seconds are 479200 samples and 60 seconds are 480000, so both lengths
        // are exact.
        juce::AudioBuffer<float> silence (1, juce::roundToInt (seconds * testRate));
        silence.clear();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples()));
    }

    juce::StringArray namesOf (const juce::ValueTree& branch)
    {
        juce::StringArray names;

        for (const auto& entry : branch)
            names.add (juce::File (entry["path"].toString()).getFileName());

        // Sorted with case respected, since the order in which files are found is not part of the
        // checks.
        names.sort (false);
        return names;
    }
}

/** A library whose scans are watched: notices captured, scanners reached as they start. */
class AudioScanTest  : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        holdPackListAnswer();
        open();
        // The hook is set before any test starts a scan, so no scanner is missed.
        manager->onScannerLaunched = [this] (MyScanner& scanner) { launched.add (&scanner); };
    }

    /** Runs the message loop until every scanner so far has ended and reported. */
    bool scansFinish()
    {
        // Returns true at once if no scanner was launched. Earlier scanners are asked again each
        // time, so they must still exist after they have reported.
        return pumpMessagesUntil ([this]
        {
            for (auto* scanner : launched)
                if (! scanner->hasReported())
                    return false;

            return true;
        }, 60000);
    }

    juce::File artistFolder()
    {
        const auto artist = folder ("Some Artist");
        // The two lengths sit on either side of the limit: 59.9 seconds makes a sample, exactly 60
        // makes a track.
        writeWav (artist.getChildFile ("short.wav"), 59.9);
        writeWav (artist.getChildFile ("long.wav"), 60.0);
        // The ending "_p" marks a preview and is skipped, while "_P" in the subfolder is filed:
        // the case of the letter matters.
        writeWav (artist.getChildFile ("x_p.wav"), 1.0);
        writeWav (artist.getChildFile ("deeper").getChildFile ("x_P.wav"), 1.0);
        // Two files with the right extension but no audio, one holding text and one with no bytes
        // at all.
        artist.getChildFile ("t.wav").replaceWithText ("no audio");
        artist.getChildFile ("empty.wav").create();
        return artist;
    }

    NoticeCapture capture;
    // Refers to a member of capture, so it has to be declared after it.
    juce::StringArray& shown = capture.notices;
    juce::Array<MyScanner*> launched;
};

TEST_F (AudioScanTest, AScanFilesSamplesAndTracksByLengthAndSkipsPreviewsAndNonAudio)
{
    const auto artist = artistFolder();
    manager->scanFolder (artist.getFullPathName());
    ASSERT_TRUE (scansFinish());

    EXPECT_EQ (namesOf (manager->samples), juce::StringArray ({ "short.wav", "x_P.wav" }));
    EXPECT_EQ (namesOf (manager->tracks), juce::StringArray ({ "long.wav" }));
    EXPECT_TRUE (shown.contains ("Scan Complete"));

    const auto sample = manager->samples.getChildWithProperty ("path", artist.getChildFile ("short.wav").getFullPathName());
    EXPECT_EQ (sample["artist"].toString(), "Some Artist");
    EXPECT_EQ (sample["title"].toString(), "short");
    EXPECT_EQ (sample["name"].toString(), "short");
    EXPECT_NEAR ((double) sample["length"], 59.9, 1.0e-4);
    // The artist is the name of the folder directly above the file, not of the folder that was
    // scanned.
    EXPECT_EQ (manager->samples.getChildWithProperty ("path", artist.getChildFile ("deeper/x_P.wav").getFullPathName())["artist"].toString(),
               "deeper");

    const auto track = manager->tracks.getChild (0);
    EXPECT_EQ (track["artist"].toString(), "Some Artist");
    // Tracks keep their length under "duration", samples under "length".
    EXPECT_DOUBLE_EQ ((double) track["duration"], 60.0);

    juce::Array<int> uids;

    for (const auto& branch : { manager->samples, manager->tracks })
        for (const auto& entry : branch)
            uids.addIfNotAlreadyThere ((int) entry["UID"]);

    uids.sort();
    EXPECT_EQ (uids, juce::Array<int> ({ LibraryManager::firstUID, LibraryManager::firstUID + 1, LibraryManager::firstUID + 2 }));
}

TEST_F (AudioScanTest, ASecondScanRefreshesEntriesAndKeepsWhatTheUserEdited)
{
    const auto artist = artistFolder();
    manager->scanFolder (artist.getFullPathName());
    ASSERT_TRUE (scansFinish());

    auto sample = manager->samples.getChildWithProperty ("path", artist.getChildFile ("short.wav").getFullPathName());
    auto track = manager->tracks.getChild (0);
    const auto oldSampleUid = (int) sample["UID"], oldTrackUid = (int) track["UID"];

    // Editing through these handles changes the library's own entries. "path" is left out, so each
    // entry still names its file when the second scan comes.
    for (auto* entry : { &sample, &track })
        for (const auto* property : { "title", "filename", "source", "originalFile", "artist", "name", "length", "duration" })
            entry->setProperty (property, "edited", nullptr);

    manager->scanFolder (artist.getFullPathName());
    ASSERT_TRUE (scansFinish());

    // The counts stay the same, so the second scan updates the entries it finds instead of adding
    // new ones, though it gives them higher UIDs.
    EXPECT_EQ (manager->samples.getNumChildren(), 2);
    EXPECT_EQ (manager->tracks.getNumChildren(), 1);
    EXPECT_GT ((int) sample["UID"], oldSampleUid);
    EXPECT_GT ((int) track["UID"], oldTrackUid);

    for (const auto* rewritten : { "source", "originalFile" })
        EXPECT_EQ (sample[rewritten].toString(), sample["path"].toString()) << rewritten;

    EXPECT_EQ (sample["title"].toString(), "short");
    EXPECT_EQ (sample["filename"].toString(), "short");
    EXPECT_EQ (sample["artist"].toString(), "Some Artist");
    EXPECT_EQ (track["originalFile"].toString(), track["path"].toString());
    EXPECT_EQ (track["artist"].toString(), "Some Artist");

    // For a sample, title, filename, source, original file and artist are written anew. For a
    // track only the original file and artist are, so its edited title survives.
    for (const auto* kept : { "name", "length", "duration" })
        EXPECT_EQ (sample[kept].toString(), "edited") << kept;

    for (const auto* kept : { "title", "filename", "source", "name", "length", "duration" })
        EXPECT_EQ (track[kept].toString(), "edited") << kept;
}

TEST_F (AudioScanTest, EachScanWalksTheFoldersRegisteredSoFarThenDownloads)
{
    const auto first = folder ("first"), second = folder ("second");
    downloadsFolder.createDirectory();
    manager->scanFolder (first.getFullPathName());
    // A missing folder still launches a scanner, which makes four in all, but it does not appear
    // in the folder lists of later scans.
    manager->scanFolder ("/no/such/folder");
    manager->scanFolder (second.getFullPathName());
    manager->scanFolder (first.getFullPathName());
    ASSERT_TRUE (scansFinish());

    ASSERT_EQ (launched.size(), 4);
    const auto downloads = downloadsFolder.getFullPathName();
    EXPECT_EQ (launched[0]->getFolders(), juce::StringArray (first.getFullPathName(), downloads));
    EXPECT_EQ (launched[2]->getFolders(), juce::StringArray (first.getFullPathName(), second.getFullPathName(), downloads));
    // Scanning the first folder again does not list it twice or move it, and downloads stays last.
    EXPECT_EQ (launched[3]->getFolders(), launched[2]->getFolders());
}

TEST_F (AudioScanTest, RescanReplacesTheFoldersAndAnEmptyListOnlyEmptiesTheBranches)
{
    const auto artist = artistFolder();
    manager->rescanFolders ({ artist.getFullPathName() });
    ASSERT_TRUE (scansFinish());
    ASSERT_EQ (manager->samples.getNumChildren(), 2);
    EXPECT_EQ (manager->scanFolders.getNumPaths(), 1);

    // No scanner is launched for an empty list, and the branches are checked without pumping, so
    // they have to be empty when the call returns.
    manager->rescanFolders ({});

    EXPECT_EQ (manager->samples.getNumChildren(), 0);
    EXPECT_EQ (manager->tracks.getNumChildren(), 0);
    EXPECT_EQ (manager->scanFolders.getNumPaths(), 0);
    EXPECT_EQ (launched.size(), 1);
}

TEST_F (AudioScanTest, CancelKeepsWhatIsFiledAndAGoneManagerStopsItsScanner)
{
    const auto artist = artistFolder();
    manager->scanFolder (artist.getFullPathName());
    ASSERT_TRUE (scansFinish());

    manager->scanFolder (artist.getFullPathName());
    // Closes the scanner's window with result 0, which cancels the scan. What the first scan filed
    // has to remain.
    launched.getLast()->getAlertWindow()->exitModalState (0);
    ASSERT_TRUE (scansFinish());
    EXPECT_EQ (manager->samples.getNumChildren(), 2);
    EXPECT_EQ (manager->tracks.getNumChildren(), 1);

    manager->scanFolder (artist.getFullPathName());
    // Fetched before close(), because the scanner is still asked afterwards, when the manager is
    // gone.
    auto* running = launched.getLast();
    close();
    // Checked without pumping: the thread must have stopped by the time close() returns, while the
    // report may still arrive through the message loop.
    EXPECT_FALSE (running->isThreadRunning());
    EXPECT_TRUE (pumpMessagesUntil ([running] { return running->hasReported(); }));
}

TEST_F (AudioScanTest, SingleFilesAreFiledByTheSameRules)
{
    const auto artist = artistFolder();
    const auto path = [&artist] (const char* name) { return artist.getChildFile (name).getFullPathName(); };

    EXPECT_TRUE (manager->addAudioFile (path ("short.wav")).hasType ("Sample"));
    EXPECT_TRUE (manager->addAudioFile (path ("long.wav")).hasType ("Track"));

    // The empty name resolves to the artist folder itself, so a directory is among the refused
    // paths.
    for (const auto* refused : { "x_p.wav", "t.wav", "empty.wav", "missing.wav", "" })
        EXPECT_FALSE (manager->addAudioFile (path (refused)).isValid()) << refused;

    EXPECT_FALSE (manager->addSample (artist.getFullPathName()).isValid());
    EXPECT_FALSE (manager->addTrack (path ("t.wav")).isValid());
    // Only the first two calls added anything; a refused file leaves no entry behind.
    EXPECT_EQ (manager->samples.getNumChildren() + manager->tracks.getNumChildren(), 2);

    juce::ValueTree stored ("Sample");
    stored.setProperty ("path", artist.getFullPathName() + "//short.wav", nullptr);
    // Completes a tree that belongs to neither branch. The doubled separator is collapsed before
    // the source is filled in.
    manager->completeEntry (stored);
    EXPECT_EQ (stored["source"].toString(), path ("short.wav"));
    EXPECT_EQ (stored["artist"].toString(), "Some Artist");
}

TEST (StoredPaths, DoubledSeparatorsCollapseAndPosixPathsStay)
{
    // In the first case the escapes stand for two backslashes in a row at run time, and they
    // become one. Paths without doubled separators, the empty one included, come back unchanged.
    const std::pair<const char*, const char*> cases[] {
        { "C:\\\\Music\\\\a.wav", "C:\\Music\\a.wav" },
        { "/home/u//music/a.wav", "/home/u/music/a.wav" },
        { "/home/u/music/a.wav", "/home/u/music/a.wav" },
        { "", "" },
    };

    for (const auto& [stored, expected] : cases)
        EXPECT_EQ (LibraryManager::normaliseStoredPath (stored), juce::String (expected)) << stored;
}

TEST_F (AudioScanTest, AThousandFileScan)
{
    const auto many = folder ("many");

    // At 0.01 seconds each file has only 80 samples, so the time measured is mostly spent on
    // handling files.
    for (int i = 0; i < 1000; ++i)
        writeWav (many.getChildFile ("clip" + juce::String (i) + ".wav"), 0.01);

    CountedChanges changes (*manager);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    manager->scanFolder (many.getFullPathName());
    ASSERT_TRUE (scansFinish());
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    // Lets change messages that are still queued arrive before they are counted.
    pumpMessages (50);

    EXPECT_EQ (manager->samples.getNumChildren(), 1000);
    // Only a lower bound, since several changes may be merged into one message. The elapsed time
    // is recorded but not checked, so a slow machine does not fail the test.
    EXPECT_GE (changes.count, 1);
    RecordProperty ("scanMilliseconds", juce::String (elapsed, 0).toStdString());
    RecordProperty ("changeMessages", changes.count);
    std::cout << "1000-file scan: " << elapsed << " ms, " << changes.count << " change messages" << std::endl;
}
