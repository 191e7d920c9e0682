/*
 * Checks the shared data object itself: its life across holders, its state when new, its commands,
 * the length of a measure and its behaviour when its folders cannot be made. The object lives as
 * long as some holder does, so each test starts it with open, and state set on it lasts until
 * close. Tests reach its public members directly and replace function members, such as openWebPage
 * and getUptimeMilliseconds, to keep the browser and the system clock out.
 */
#include "SharedDataFixture.h"

#include "base/shell/ProgramConstants.h"
#include "base/style/StyleSheet.h"
#include "service/updates/AutoUpdater.h"
#include "params/model/SamplesPerBar.h"
#include "support/MessagePump.h"

#include <ProductIdentity.h>

using SharedData = SharedDataFixture;

TEST_F (SharedData, TwoHoldersShareOneObjectAndTheLastOneDeletesIt)
{
    auto& first = open();
    {
        juce::SharedResourcePointer<MySharedData> second;
        EXPECT_EQ (&first, &second.getObject());
        EXPECT_EQ (second.getReferenceCount(), 2);
    }

    close();
    juce::SharedResourcePointer<MySharedData> again;
    // A count of 1 shows that close let go of the last reference and this is a new object.
    EXPECT_EQ (again.getReferenceCount(), 1);
}

TEST_F (SharedData, StartsWithItsDocumentedState)
{
    auto& s = open();

    EXPECT_NE (dynamic_cast<StyleSheet*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    ASSERT_EQ (s.formatManager.getNumFormats(), 1);
    EXPECT_NE (dynamic_cast<juce::VST3PluginFormat*> (s.formatManager.getFormat (0)), nullptr);

    EXPECT_EQ (s.recentMidiMessages.getWriteIndex(), 0);

    // Every slot starts as the same note-on for channel 1, note 1, velocity 127, with time 0.
    for (int i = 0; i < RecentMidiRing::size; ++i)
    {
        const auto m = s.recentMidiMessages.getMessage (i);
        ASSERT_EQ (m.getRawDataSize(), 3);
        EXPECT_EQ (m.getRawData()[0], 0x90);
        EXPECT_EQ (m.getRawData()[1], 0x01);
        EXPECT_EQ (m.getRawData()[2], 0x7f);
        EXPECT_EQ (m.getTimeStamp(), 0.0);
    }

    EXPECT_EQ (s.deviceSetup.sampleRate, 44100.0);
    EXPECT_EQ (s.deviceSetup.bufferSize, 512);
    EXPECT_TRUE (s.deviceSetup.outputDeviceName.isEmpty());
    EXPECT_TRUE (s.deviceSetup.useDefaultOutputChannels);

    EXPECT_FALSE (s.developerMode);
    EXPECT_TRUE (s.searchOverlayHidden);
    EXPECT_EQ (s.deviceManager, nullptr);
    EXPECT_EQ (s.audioPlayer, nullptr);
    EXPECT_TRUE (s.midiInputs.isEmpty());
    EXPECT_NE (s.settings, nullptr);

    ASSERT_NE (s.updater, nullptr);
    EXPECT_EQ (s.updater->getThreadName(), "AutoUpdater Thread");
    EXPECT_FALSE (s.updater->isThreadRunning());
    EXPECT_EQ (s.getAutoUpdater(), s.updater.get());

    EXPECT_EQ (MySharedData::getVersionNumber(), 8.09f);
    EXPECT_EQ (MySharedData::getVersionCode(), 809);
    EXPECT_EQ (MySharedData::productNameWithoutPrefix(), "Quorlane");
}

TEST_F (SharedData, PlayHeadStartsInFourFourAtOneTwentyFromZero)
{
    const auto position = open().playHead.getPosition();
    ASSERT_TRUE (position.hasValue());
    ASSERT_TRUE (position->getTimeSignature().hasValue());
    EXPECT_EQ (position->getTimeSignature()->numerator, 4);
    EXPECT_EQ (position->getTimeSignature()->denominator, 4);
    EXPECT_EQ (position->getBpm().orFallback (0.0), 120.0);
    EXPECT_EQ (position->getPpqPosition().orFallback (-1.0), 0.0);
}

TEST_F (SharedData, OffersExactlyItsTwoCommands)
{
    auto& s = open();

    juce::Array<juce::CommandID> ids;
    s.getAllCommands (ids);
    EXPECT_EQ (ids, (juce::Array<juce::CommandID> { 204, 208 }));

    juce::ApplicationCommandInfo manage (204), download (208), other (205);
    s.getCommandInfo (204, manage);
    s.getCommandInfo (208, download);
    // A marker to show that an id outside the two leaves the info as it was.
    other.shortName = "untouched";
    s.getCommandInfo (205, other);

    EXPECT_EQ (manage.shortName, "Manage Plugins");
    EXPECT_EQ (manage.description, "Manage the plugin list");
    EXPECT_EQ (manage.categoryName, "General");
    EXPECT_EQ (manage.flags, 0);
    EXPECT_EQ (download.shortName, "Download Plugins");
    EXPECT_TRUE (download.description.isEmpty());
    EXPECT_EQ (download.categoryName, "General");
    EXPECT_EQ (other.shortName, "untouched");

    EXPECT_EQ (s.getCommandManager().getFirstCommandTarget (204), &s);
    EXPECT_NE (s.getCommandManager().getCommandForID (208), nullptr);
}

TEST_F (SharedData, DownloadCommandOpensTheProductsPageOnce)
{
    auto& s = open();
    juce::StringArray opened;
    // Replaces the opening of the page, so that the test records the address and starts no
    // browser.
    s.openWebPage = [&] (const juce::URL& url) { opened.add (url.toString (true)); };

    EXPECT_TRUE (s.perform (juce::ApplicationCommandTarget::InvocationInfo (208)));
    EXPECT_EQ (opened, juce::StringArray ("https://" + juce::String (ProductIdentity::webHost) + "/products/"));

    // The direct neighbours of 204 and 208, plus 0 and -1; none may open a page, which the count
    // below confirms.
    for (const auto id : { 0, 203, 205, 207, 209, -1 })
        EXPECT_FALSE (s.perform (juce::ApplicationCommandTarget::InvocationInfo (id))) << id;

    EXPECT_EQ (opened.size(), 1);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

//==============================================================================
struct BarCase
{
    const char* name;
    double sampleRate;
    std::optional<int> numerator;
    std::optional<double> bpm;
    int expected;

    // Lets a failure show the case by name; GoogleTest would print the struct's bytes otherwise.
    friend void PrintTo (const BarCase& c, std::ostream* os) { *os << c.name; }
};

class SamplesPerMeasure : public SharedDataFixture,
                          public ::testing::WithParamInterface<BarCase> {};

// A measure is rate * 60 / tempo * numerator: 44100 at 120 with 4 beats is 22050 * 4 = 88200. The
// numerator is held between 2 and 20, so 1 at 48000 gives 2 * 24000 = 48000, and 32 at 44100 gives
// 20 * 22050 = 441000. A missing or zero tempo counts as 120. Without a rate or a time signature
// the result is 44100, even when the rate is 48000.
TEST_P (SamplesPerMeasure, FollowsRateTempoAndNumerator)
{
    const auto& c = GetParam();
    auto& s = open();

    juce::AudioPlayHead::PositionInfo position;

    if (c.numerator.has_value())
        position.setTimeSignature (juce::AudioPlayHead::TimeSignature { *c.numerator, 4 });

    if (c.bpm.has_value())
        position.setBpm (*c.bpm);

    s.playHead.setPosition (position);
    s.deviceSetup.sampleRate = c.sampleRate;

    EXPECT_EQ (s.getSamplesPerMeasure(), c.expected);
    // samplesPerBar gets rate and position directly and must agree with the member, which takes
    // them from deviceSetup and playHead.
    EXPECT_DOUBLE_EQ (samplesPerBar (c.sampleRate, position), (double) c.expected);
}

INSTANTIATE_TEST_SUITE_P (Table, SamplesPerMeasure, ::testing::Values (
    BarCase { "noRate",             0.0,     4,  120.0, 44100 },
    BarCase { "noTimeSignature",    48000.0, {}, 120.0, 44100 },
    BarCase { "fourFour",           44100.0, 4,  120.0, 88200 },
    BarCase { "fourFourAt48k",      48000.0, 4,  120.0, 96000 },
    BarCase { "numeratorOneIsTwo",  48000.0, 1,  120.0, 48000 },
    BarCase { "numerator32Is20",    44100.0, 32, 120.0, 441000 },
    BarCase { "noTempoIs120",       44100.0, 4,  {},    88200 },
    BarCase { "threeFourAt90",      44100.0, 3,  90.0,  88200 },
    BarCase { "zeroTempoIs120",     44100.0, 4,  0.0,   88200 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (SharedData, SamplesPerMeasureStaysInRangeForAbsurdInput)
{
    auto& s = open();
    juce::AudioPlayHead::PositionInfo position;
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 20, 4 });
    position.setBpm (1.0e-9);
    s.playHead.setPosition (position);
    s.deviceSetup.sampleRate = 192000.0;

    // 60 / 1.0e-9 * 192000 * 20 is about 2.3e17 samples, far beyond an int, where a plain
    // conversion would be undefined; the result stops at the largest int.
    EXPECT_EQ (s.getSamplesPerMeasure(), std::numeric_limits<int>::max());
}

TEST_F (SharedData, UnusableFoldersGiveTheFallbacksAndWriteNothing)
{
    // A file where the program's support folder should be: nothing below it can be created.
    writeFile (userSupportFolder, "in the way");

    auto& s = open();
    // Long enough after system start that saveUserRecord does not hold back for that reason; the
    // blocked folder is then what prevents the file.
    s.getUptimeMilliseconds = [] { return (juce::uint32) 60000; };
    // The fallback list has 20 entries, and the record is the fresh one with its single child.
    EXPECT_EQ (s.knownPluginList.getNumTypes(), 20);
    EXPECT_EQ (s.userRecord.getNumProperties(), 0);
    EXPECT_EQ (s.userRecord.getNumChildren(), 1);

    pumpMessages (100);
    s.saveUserRecord();
    close();

    EXPECT_TRUE (userSupportFolder.existsAsFile());
    EXPECT_EQ (userSupportFolder.loadFileAsString(), "in the way");
    // The blocking file is still the sole entry, so nothing was written beside it either.
    EXPECT_EQ (userSupportFolder.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
