#include "PresetFixture.h"

#include "library/PackArchive.h"
#include "params/model/ParameterTestSupport.h"
#include "plugin/presets/Preset_Scanner.h"
#include "support/TemporaryHome.h"

/** A desktop in the test's folders, captured notices, and rescanners that poll fast. */
class ContentRescannerTest  : public PresetFixture
{
protected:
    void SetUp() override
    {
        PresetFixture::SetUp();
        desktop().createDirectory();
    }

    juce::File desktop() const  { return home.getChildFile ("Desktop"); }

    /** Runs the job to its end on a rescanner of the processor, the message loop turning meanwhile. */
    std::unique_ptr<Preset_Scanner> runJob (InternalPlugin& owner, int job)
    {
        auto rescanner = std::make_unique<Preset_Scanner> (owner);
        rescanner->pollIntervalMs = 5;
        rescanner->settleChecks = 3;
        rescanner->job = job;
        rescanner->startThread();
        EXPECT_TRUE (pumpMessagesUntil ([&rescanner] { return ! rescanner->isThreadRunning(); }, 60000));
        return rescanner;
    }

    juce::File exported (const juce::String& processorFolder, const juce::String& pack, const juce::String& relative) const
    {
        return desktop().getChildFile (Preset_Scanner::exportRootName()).getChildFile (processorFolder).getChildFile (pack).getChildFile (relative);
    }

    juce::File home = appData.getRoot().getChildFile ("home");
    TemporaryHome movedHome { home };
    NoticeCapture capture;
    juce::StringArray& shown = capture.notices;
};

TEST_F (ContentRescannerTest, RefreshAllReportsEachPresetAndListsItOnTheDesktop)
{
    const auto list = desktop().getChildFile ("broken clip list.txt");
    list.replaceWithText ("left from an earlier run\r\n");

    for (const auto* name : { "A", "B", "C", "D" })
    {
        writePreset (juce::String ("Core/") + name + ".fx");
        processor.getPresetNode (name);
    }

    const auto rescanner = runJob (processor, Preset_Scanner::refreshAllJob);

    EXPECT_EQ (shown, juce::StringArray ("REFRESH - A 25.0", "REFRESH - B 50.0", "REFRESH - C 75.0", "REFRESH - D 100.0"));
    EXPECT_EQ (list.loadFileAsString(), ":preset: A\r\n:preset: B\r\n:preset: C\r\n:preset: D\r\n");
    EXPECT_TRUE (processor.getPresetNode ("A").getChildWithName ("asset").isValid());
    EXPECT_FALSE (rescanner->isBusy());
}

TEST_F (ContentRescannerTest, ExportCurrentCopiesOnlyPackPresets)
{
    writePreset ("Core/Warm.fx");
    writePreset ("User/Mine.fx");
    writePreset ("Loose.fx");
    processor.getPresetNode ("Warm").setProperty ("pack", "Core", nullptr);

    struct Case { const char* name; bool exported; };
    const Case cases[] { { "Warm", true }, { "Mine", false }, { "Loose", false } };

    for (const auto& c : cases)
    {
        processor.getPresetInfo().setProperty ("name", c.name, nullptr);
        runJob (processor, Preset_Scanner::exportCurrentJob);
    }

    EXPECT_EQ (exported ("Reverb", "Core", "Presets/Reverb/Core/Warm.fx").loadFileAsString(), fileAt ("Core/Warm.fx").loadFileAsString());
    EXPECT_FALSE (exported ("Reverb", "User", "").exists());
    EXPECT_FALSE (exported ("Reverb", "Reverb", "").exists());
}

TEST_F (ContentRescannerTest, ExportAllPacksZipsEachPackAndTheArchiveInstallsTheSameFiles)
{
    PresetTestProcessor grainDelay ("Grain Delay");
    const auto folder = userPresetsFolder.getChildFile ("Grain Delay");
    const auto write = [&folder] (const juce::String& relative, const juce::String& text)
    {
        const auto file = folder.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    };

    const auto one = write ("Core/One.fx", "<Preset name=\"One\" pack=\"Core\"/>");
    const auto two = write ("Core/Two.fx", "<Preset name=\"Two\" pack=\"Core\"/>");
    write ("User/Own.fx", "<Preset name=\"Own\"/>");

    for (const auto* name : { "One", "Two" })
        grainDelay.getPresetNode (name).setProperty ("pack", "Core", nullptr);

    const auto archive = exported ("Grain_Delay", "Core.zip", "").getParentDirectory().getChildFile ("Core.zip");
    archive.getParentDirectory().createDirectory();
    archive.replaceWithText ("an older archive");

    runJob (grainDelay, Preset_Scanner::exportAllPacksJob);

    juce::ZipFile zip (archive);
    juce::StringArray entries;

    for (int i = 0; i < zip.getNumEntries(); ++i)
        entries.add (zip.getEntry (i)->filename);

    entries.sort (false);
    EXPECT_EQ (entries, juce::StringArray ("Presets/Grain Delay/Core/One.fx", "Presets/Grain Delay/Core/Two.fx"));
    EXPECT_FALSE (exported ("Grain_Delay", "User.zip", "").getParentDirectory().getChildFile ("User.zip").exists());

    const auto oneText = one.loadFileAsString(), twoText = two.loadFileAsString();
    folder.getChildFile ("Core").deleteRecursively();
    ASSERT_TRUE (PackArchive::install (archive, userSupportFolder).wasOk());
    EXPECT_EQ (one.loadFileAsString(), oneText);
    EXPECT_EQ (two.loadFileAsString(), twoText);
}

TEST_F (ContentRescannerTest, TheProcessorOwnsItsRescannersAndStopsThemWhenItGoes)
{
    auto owner = std::make_unique<PresetTestProcessor> ("Reverb");
    owner->getPresetNode ("Never There");

    // The load of a missing preset never begins: the rescanner sits in its start wait.
    auto* rescanner = owner->startContentRescan (Preset_Scanner::refreshAllJob);
    ASSERT_NE (rescanner, nullptr);
    EXPECT_TRUE (pumpMessagesUntil ([rescanner] { return rescanner->isBusy(); }));

    EXPECT_EQ (owner->startContentRescan (5), nullptr);
    owner.reset();

    desktop().deleteRecursively();
    EXPECT_EQ (processor.startContentRescan (Preset_Scanner::exportAllPacksJob), nullptr);
    EXPECT_TRUE (shown.contains ("No desktop folder: the content job was not started"));
}
