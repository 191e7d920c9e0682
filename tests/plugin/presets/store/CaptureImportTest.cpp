/*
 * Runs CaptureImport with real files, a loopback service and a StoreProcessor, and checks what
 * each outcome leaves in the current preset, the preset folder, the notices and the sent requests.
 * The fixture's constructor first makes a preset with extra properties current, so a replaced
 * preset can be told from an edited one. import() gives a path to a short-lived importer whose
 * callback notes the file in the fixture and reports success. Whether an import stays in memory or
 * is saved and uploaded depends on the signed-in user. The last test checks the extension helpers
 * alone and needs no fixture.
 */
#include "StoreFixture.h"

#include "AccountSettings.h"
#include "plugin/presets/CaptureImport.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    constexpr const char* uploadPath = "/presets/upload_preset/";

    /** Writes a short stereo impulse as a 16-bit WAV file. */
    juce::File writeImpulse (const juce::File& file)
    {
        // FileOutputStream creates a file but not its folder, so without this the stream would not
        // open.
        file.getParentDirectory().createDirectory();
        juce::AudioBuffer<float> impulse (2, 4800);
        // The buffer's samples are uninitialised after construction. Clearing them leaves a single
        // full-scale sample at the start of each channel and silence for the rest of the 0.1 s
        // (4800 frames at 48 kHz).
        impulse.clear();
        impulse.setSample (0, 0, 1.0f);
        impulse.setSample (1, 0, 1.0f);

        juce::WavAudioFormat wav;
        // Once created, the writer owns the stream. Its destructor, run as this function returns,
        // completes the header and closes the file, so callers receive a readable WAV.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 16, {}, 0));
        // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded
        // here and the null test below guards the write.
        EXPECT_NE (writer, nullptr);

        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (impulse, 0, impulse.getNumSamples());

        return file;
    }

    class CaptureImportTest  : public StoreFixture
    {
    protected:
        CaptureImportTest()
        {
            // A ValueTree is a reference to shared data, so these calls change the processor's
            // current preset itself. The id, tags and pack set here must be gone after a
            // successful import.
            auto info = makeCurrent ("Old");
            info.setProperty ("id", 17, nullptr);
            info.setProperty ("tags", "warm", nullptr);
            info.setProperty ("pack", "Deep", nullptr);
        }

        CaptureImport::Outcome import (const juce::String& path)
        {
            CaptureImport capture (*processor, [this] (const juce::File& file) { loaded.add (file); return true; });
            return capture.importCapture (path);
        }

        juce::File folder() const   { return appData.getRoot().getChildFile ("captures"); }

        void signInAsPrivileged()
        {
            // userDataTree outlives the single test. StoreFixture clears it on construction and
            // destruction, which keeps this sign-in from leaking into other tests.
            userDataTree.setProperty ("id", 1, nullptr);
            userDataTree.setProperty ("email", AccountSettings::privilegedAccounts[0], nullptr);
        }

        juce::Array<juce::File> loaded;
    };
}

TEST_F (CaptureImportTest, AnAudioFileBecomesTheCaptureAndANewPreset)
{
    CountingHostListener host;
    processor->addListener (&host);
    // The upper-case extension is deliberate input: it must be accepted, and the preset must still
    // be called "Hall" without it.
    const auto hall = writeImpulse (folder().getChildFile ("Hall.WAV"));

    EXPECT_EQ (import (hall.getFullPathName()), CaptureImport::Outcome::imported);
    // The processor holds a plain pointer to the listener and outlives this test body, so the
    // listener has to come off before it goes out of scope.
    processor->removeListener (&host);

    EXPECT_EQ (loaded, juce::Array<juce::File> ({ hall }));

    const auto info = processor->getPresetInfo();
    juce::StringArray names;

    for (int i = 0; i < info.getNumProperties(); ++i)
        names.add (info.getPropertyName (i).toString());

    // Sorting makes the comparison independent of the order in which properties were set. The
    // exact list also proves that the old id, tags and pack did not carry over.
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "dirty", "name", "preset_name", "product_name", "product_version" }));
    EXPECT_EQ (info["product_name"].toString(), "Reverb");
    // The version comes from a float: 8.09f widened to double is about 8.09000015, so a comparison
    // with the double 8.09 would fail.
    EXPECT_EQ ((double) info["product_version"], (double) 8.09f);
    EXPECT_EQ (info["name"].toString(), "Hall");
    EXPECT_EQ (info["preset_name"].toString(), "Hall");
    EXPECT_TRUE ((bool) info["dirty"]);

    const auto told = host.get();
    EXPECT_TRUE (std::any_of (told.begin(), told.end(), [] (const auto& details) { return details.programChanged; }));

    // An ordinary user keeps the new preset in memory only.
    EXPECT_FALSE (pluginFolder().getChildFile ("User/Hall.fx").exists());
    EXPECT_TRUE (pluginFolder().findChildFiles (juce::File::findFiles, true).isEmpty());
    // An upload would run in the background, so it gets 200 ms to show itself before its absence
    // is checked.
    pumpMessages (200);
    EXPECT_TRUE (server.requestsFor (uploadPath).empty());
}

TEST_F (CaptureImportTest, OtherFilesAreIgnored)
{
    struct Case { const char* what; juce::String path; };
    const auto notes = folder().getChildFile ("notes.txt");
    const auto take = folder().getChildFile ("Takes.old/Take1");
    notes.getParentDirectory().createDirectory();
    notes.replaceWithText ("not audio");
    take.getParentDirectory().createDirectory();
    take.replaceWithText ("not audio");

    // In "Takes.old/Take1" the last dot belongs to the folder, so the file has no extension at
    // all.
    const Case cases[] { { "empty path", {} }, { "text file", notes.getFullPathName() }, { "dot only in the folder", take.getFullPathName() } };
    // The text is a frozen copy. A second ValueTree would refer to the same data and change along
    // with it.
    const auto before = processor->getPresetInfo().toXmlString();

    for (const auto& c : cases)
    {
        EXPECT_EQ (import (c.path), CaptureImport::Outcome::ignored) << c.what;
        EXPECT_EQ (processor->getPresetInfo().toXmlString(), before) << c.what;
    }

    EXPECT_TRUE (loaded.isEmpty());
    EXPECT_TRUE (takeNotices().isEmpty());
}

TEST_F (CaptureImportTest, MissingOrBrokenCapturesChangeNothing)
{
    // A privileged user would get a saved and uploaded preset on success, so the empty folder and
    // request list at the end prove that failure stops both.
    signInAsPrivileged();
    const auto broken = folder().getChildFile ("Broken.wav");
    broken.getParentDirectory().createDirectory();
    // The extension is accepted and the file exists, so the import can fail only once the content
    // is read.
    broken.replaceWithText ("RIFF but nothing else");

    struct Case { const char* what; juce::String path; const char* notice; };
    const Case cases[] {
        { "gone", folder().getChildFile ("Gone.wav").getFullPathName(), "Capture Not Found!" },
        { "relative", "Hall.wav", "Capture Not Found!" },
        { "no audio", broken.getFullPathName(), "Not An Audio File!" },
    };

    const auto before = processor->getPresetInfo().toXmlString();

    for (const auto& c : cases)
    {
        EXPECT_EQ (import (c.path), CaptureImport::Outcome::failed) << c.what;
        EXPECT_EQ (processor->getPresetInfo().toXmlString(), before) << c.what;
        // takeNotices() empties the list, so each case is compared with its own notice and not
        // with those of earlier cases.
        EXPECT_EQ (takeNotices(), juce::StringArray ({ c.notice })) << c.what;
    }

    // An effect that cannot take the file leaves the preset as it was, too.
    const auto hall = writeImpulse (folder().getChildFile ("Hall.wav"));
    CaptureImport refusing (*processor, [] (const juce::File&) { return false; });
    EXPECT_EQ (refusing.importCapture (hall.getFullPathName()), CaptureImport::Outcome::failed);
    EXPECT_EQ (processor->getPresetInfo().toXmlString(), before);

    pumpMessages (200);
    EXPECT_TRUE (server.requestsFor (uploadPath).empty());
    EXPECT_TRUE (pluginFolder().findChildFiles (juce::File::findFiles, true).isEmpty());
}

TEST_F (CaptureImportTest, PrivilegedAccountsSaveAndUploadTheNewPreset)
{
    server.setAnswer (uploadPath, R"({"preset":{"name":"Hall","product_name":"Reverb","id":90}})");
    signInAsPrivileged();
    // Only the last extension is cut: "Hall.aiff.wav" gives the preset name "Hall.aiff" and the
    // file "Hall.aiff.fx".
    const auto hall = writeImpulse (folder().getChildFile ("Hall.aiff.wav"));

    EXPECT_EQ (import (hall.getFullPathName()), CaptureImport::Outcome::uploaded);

    const auto saved = pluginFolder().findChildFiles (juce::File::findFiles, true, "Hall.aiff.fx");
    ASSERT_EQ (saved.size(), 1);

    ASSERT_TRUE (server.waitForRequests (uploadPath, 1));
    const auto sent = server.requestsFor (uploadPath)[0];
    ASSERT_EQ (sent.parts.size(), 1u);
    EXPECT_EQ (sent.parts[0].name, "preset_file");
    // The uploaded part must equal the saved file's text, so the service and the disk hold the
    // same preset.
    EXPECT_EQ (sent.parts[0].data.toString(), saved[0].loadFileAsString());
    EXPECT_EQ (sent.field ("name"), "Hall.aiff");
    EXPECT_EQ (sent.field ("user_email"), AccountSettings::privilegedAccounts[0]);

    // The notice appears once the server's answer has been handled on the message thread. Each
    // poll also clears the notices, so the predicate has to find it in the batch it has just
    // taken.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return takeNotices().contains ("Preset Saved"); }));
    pumpMessages (100);
    EXPECT_EQ (server.requestsFor (uploadPath).size(), 1u);
}

TEST (CaptureExtensions, AcceptAudioTypesByTheirText)
{
    struct Case { const char* path; const char* extension; bool accepted; };
    // The extension is returned as written, "WAV" included, and case is ignored only when it is
    // judged. Both slash and backslash end a folder name on every platform, so "C:\\caps.d\\Hall"
    // has no extension.
    const Case cases[] {
        { "/a/Hall.WAV", "WAV", true },     { "/a/Room.aif", "aif", true },     { "/a/Plate.aiff", "aiff", true },
        { "/a/Spring.mp3", "mp3", true },   { "/a/notes.txt", "txt", false },   { "/a/Takes.old/Take1", "", false },
        { "C:\\caps\\Hall.wav", "wav", true }, { "C:\\caps.d\\Hall", "", false }, { "/a/x.wave", "wave", true },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (CaptureImport::extensionOf (c.path), c.extension) << c.path;
        EXPECT_EQ (CaptureImport::isCaptureExtension (CaptureImport::extensionOf (c.path)), c.accepted) << c.path;
    }
}
