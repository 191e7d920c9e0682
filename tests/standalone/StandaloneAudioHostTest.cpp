/*
 * Runs a StandaloneAudioHost against made-up audio devices and a temporary settings folder, and
 * checks how it prepares its processor, reports silent devices, passes MIDI on and keeps the
 * processor's state. The StandaloneHost fixture and the host work on one shared device manager, so
 * a test changes the device there and then pumps messages until the host has reacted.
 * ReportedProblems catches what the user would be told, and small processors record what the host
 * did to them. The KeptState tests build on the same fixture, but start the host without pumping
 * and read or damage the state file between runs. A processor belongs to the host that made it, so
 * references to it hold only until that host stops.
 */
#include "standalone/StandaloneAudioHost.h"
#include "appdata/ProblemReport.h"
#include "deck/QL_Varazoviva_AP.h"
#include "support/FakeAudioDeviceType.h"
#include "support/MessagePump.h"
#include "support/SilentTestProcessor.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    /** Records the rate and block size of every preparation. */
    struct PreparingProcessor  : public SilentTestProcessor
    {
        // Appends instead of overwriting, so a test can clear the list, cause one change and read
        // the settled result from back(), even if that change prepares the processor more than
        // once.
        void prepareToPlay (double rate, int blockSize) override    { prepared.push_back ({ rate, blockSize }); }

        std::vector<std::pair<double, int>> prepared;
    };

    /** Takes every problem reported to the user while it lives; what waited from before is dropped. */
    struct ReportedProblems
    {
        ReportedProblems()
        {
            // The handler goes in first and the list is cleared after it, so a report handed over
            // while the handler is being set is not counted as one made during the test.
            ProblemReport::setHandler ([this] (const juce::String& text) { texts.add (text); });
            texts.clear();
        }

        // The handler holds a pointer to this object, so it has to be taken out before the list
        // goes. Two of these must not overlap, since the end of either one clears the handler for
        // both.
        ~ReportedProblems()     { ProblemReport::setHandler ({}); }

        juce::StringArray texts;
    };

    /** A device the system lists but cannot reach: it offers no channels, and opening it
        succeeds with none active.
    */
    struct UnreachableDevice  : public juce::AudioIODevice
    {
        UnreachableDevice() : juce::AudioIODevice ("Open Sound System", "Unreachable") {}
        juce::StringArray getOutputChannelNames() override        { return {}; }
        juce::StringArray getInputChannelNames() override         { return {}; }
        juce::Array<double> getAvailableSampleRates() override    { return { 44100.0 }; }
        juce::Array<int> getAvailableBufferSizes() override       { return { 512 }; }
        int getDefaultBufferSize() override                       { return 512; }
        // The empty string is JUCE's sign for success. The device therefore counts as open while
        // its active channel sets stay empty, and the manager has no error to pass on.
        juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { opened = true; return {}; }
        void close() override                                     { opened = false; }
        bool isOpen() override                                    { return opened; }
        void start (juce::AudioIODeviceCallback*) override        {}
        void stop() override                                      {}
        bool isPlaying() override                                 { return false; }
        juce::String getLastError() override                      { return {}; }
        int getCurrentBufferSizeSamples() override                { return 512; }
        double getCurrentSampleRate() override                    { return 44100.0; }
        int getCurrentBitDepth() override                         { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return {}; }
        juce::BigInteger getActiveInputChannels() const override  { return {}; }
        int getOutputLatencyInSamples() override                  { return 0; }
        int getInputLatencyInSamples() override                   { return 0; }

        bool opened = false;
    };

    /** A type "Unreachable" whose one device is an UnreachableDevice. */
    struct UnreachableDeviceType  : public juce::AudioIODeviceType
    {
        UnreachableDeviceType() : juce::AudioIODeviceType ("Unreachable") {}
        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool) const override                  { return { "Open Sound System" }; }
        int getDefaultDeviceIndex (bool) const override                         { return 0; }
        // There is a single name in the list, so any device is index 0; -1 is JUCE's answer for no
        // device.
        int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
        bool hasSeparateInputsAndOutputs() const override                       { return false; }
        juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override { return new UnreachableDevice(); }
    };

    /** A device whose output the system lists but cannot reach: it offers no output channels
        and opens its input alone.
    */
    struct OutputlessDevice  : public FakeAudioDevice
    {
        OutputlessDevice() : FakeAudioDevice ("Open Sound System", "Split") {}
        juce::StringArray getOutputChannelNames() override      { return {}; }

        // Drops the requested output channels and passes the inputs on, so the device really opens
        // and runs, but for recording only.
        juce::String open (const juce::BigInteger& ins, const juce::BigInteger&, double rate, int blockSize) override
        {
            return FakeAudioDevice::open (ins, {}, rate, blockSize);
        }
    };

    /** A type "Split" with separate outputs ("Fake A" and the unreachable "Open Sound System")
        and inputs ("Fake A").
    */
    struct SplitDeviceType  : public juce::AudioIODeviceType
    {
        SplitDeviceType() : juce::AudioIODeviceType ("Split") {}
        void scanForDevices() override {}
        juce::StringArray getDeviceNames (bool inputs) const override           { return inputs ? juce::StringArray { "Fake A" }
                                                                                                 : juce::StringArray { "Fake A", "Open Sound System" }; }
        int getDefaultDeviceIndex (bool) const override                         { return 0; }
        // Looks the device up by name in the list for the asked direction. "Open Sound System" is
        // index 1 among the outputs but -1 among the inputs, where it is not listed.
        int getIndexOfDevice (juce::AudioIODevice* device, bool inputs) const override
        {
            return device != nullptr ? getDeviceNames (inputs).indexOf (device->getName()) : -1;
        }
        bool hasSeparateInputsAndOutputs() const override                       { return true; }
        // The output name decides: with the unreachable output the result is an OutputlessDevice
        // whatever input was asked for. Otherwise the device takes the output's name, or the
        // input's when no output is chosen. The caller owns the returned device.
        juce::AudioIODevice* createDevice (const juce::String& output, const juce::String& input) override
        {
            if (output == "Open Sound System")
                return new OutputlessDevice();

            return new FakeAudioDevice (output.isNotEmpty() ? output : input, "Split");
        }
    };

    // Puts the host on a fake device that tests can switch and render by hand. Tests with other
    // device types add them to the same shared manager.
    class StandaloneHost  : public ::testing::Test
    {
    protected:
        // Runs before any host exists, so the fake type is already registered and current when a
        // test starts its host.
        void SetUp() override
        {
            auto& manager = shared->getAudioDeviceManager();
            manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType>());
            manager.setCurrentAudioDeviceType ("Fake", true);
        }

        // Replaces the host, starts it and pumps briefly so that messages posted during the start
        // are handled before the test looks at anything.
        void startWith (StandaloneAudioHost::ProcessorFactory factory)
        {
            host = std::make_unique<StandaloneAudioHost> (std::move (factory));
            host->start();
            pumpMessages (50);
        }

        // Changes only the rate and block size of the current setup. JUCE delivers change messages
        // asynchronously, so without the pumping the host would not have seen the new device yet.
        // A failed assertion leaves only this helper, not the calling test.
        void switchDevice (double rate, int blockSize)
        {
            auto setup = shared->getAudioDeviceManager().getAudioDeviceSetup();
            setup.sampleRate = rate;
            setup.bufferSize = blockSize;
            ASSERT_TRUE (shared->getAudioDeviceManager().setAudioDeviceSetup (setup, true).isEmpty());
            pumpMessages (100);
        }

        // Gives null when no device is current and also when the current one is of another class,
        // such as UnreachableDevice. An OutputlessDevice does pass, as it derives from
        // FakeAudioDevice.
        FakeAudioDevice* device()
        {
            return dynamic_cast<FakeAudioDevice*> (shared->getAudioDeviceManager().getCurrentAudioDevice());
        }

        // Members are destroyed in reverse order: first the host, then this fixture's hold on the
        // shared data, and the temporary folders last, so both can still use the folders while
        // they shut down.
        TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        std::unique_ptr<StandaloneAudioHost> host;
    };
}

TEST_F (StandaloneHost, EachDeviceChangePreparesTheProcessorAtTheDevicesRate)
{
    PreparingProcessor* processor = nullptr;
    // The factory has to run before startWith returns, because the test takes the raw pointer from
    // it. The host owns the processor.
    startWith ([&processor] { auto p = std::make_unique<PreparingProcessor>(); processor = p.get(); return p; });
    ASSERT_NE (device(), nullptr);

    struct Case { double rate; int blockSize; double preparedRate; int preparedBlock; };
    const Case cases[] = {
        { 96000.0, 1024, 96000.0, 1024 },
        { 22050.0, 128,  22050.0, 512 },   // the device's own rate; blocks of at least 512
        { 48000.0, 256,  48000.0, 512 },
    };

    for (const auto& c : cases)
    {
        // Forgets earlier preparations, so a switch that prepares nothing fails here instead of
        // passing on an old entry.
        processor->prepared.clear();
        switchDevice (c.rate, c.blockSize);
        ASSERT_FALSE (processor->prepared.empty()) << c.rate;
        EXPECT_EQ (processor->prepared.back(), std::make_pair (c.preparedRate, c.preparedBlock)) << c.rate;
        EXPECT_EQ (shared->deviceSetup.sampleRate, c.rate);
    }

    // With the device closed the processor is prepared once more, at 44100 and 512, and does not
    // stay at the 48000 of the last case.
    processor->prepared.clear();
    shared->getAudioDeviceManager().closeAudioDevice();
    pumpMessages (100);
    ASSERT_FALSE (processor->prepared.empty());
    EXPECT_EQ (processor->prepared.back(), std::make_pair (44100.0, 512));
}

TEST_F (StandaloneHost, ADeviceChoiceThatLeavesNoDeviceOpenIsReportedWithItsReason)
{
    auto& manager = shared->getAudioDeviceManager();
    manager.addAudioDeviceType (std::make_unique<UnreachableDeviceType>());
    startWith ([] { return std::make_unique<SilentTestProcessor>(); });
    ASSERT_NE (device(), nullptr);
    // Created after the start, so only reports caused by the device choices below are counted.
    ReportedProblems problems;

    // Chosen on the Audio page: the framework takes it without an error, and nothing plays.
    manager.setCurrentAudioDeviceType ("Unreachable", true);
    pumpMessages (100);
    // The manager still holds a device object here, so a null check alone would not reveal that
    // nothing can play.
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    ASSERT_EQ (problems.texts.size(), 1);
    EXPECT_TRUE (problems.texts[0].startsWith (StandaloneAudioHost::noAudioDeviceNotice)) << problems.texts[0];
    EXPECT_TRUE (problems.texts[0].contains ("\"Open Sound System\" offers no channels")) << problems.texts[0];

    // Said once for that choice, however often the manager changes; an open device says nothing.
    manager.sendChangeMessage();
    pumpMessages (100);
    manager.setCurrentAudioDeviceType ("Fake", true);
    pumpMessages (100);
    ASSERT_NE (device(), nullptr);
    EXPECT_TRUE (device()->isOpen());
    EXPECT_EQ (problems.texts.size(), 1) << problems.texts.joinIntoString ("\n");

    // Chosen again after a device that opened, it is said again.
    manager.setCurrentAudioDeviceType ("Unreachable", true);
    pumpMessages (100);
    EXPECT_EQ (problems.texts.size(), 2) << problems.texts.joinIntoString ("\n");
    host->stop();
}

TEST_F (StandaloneHost, AnOutputThatDoesNotOpenBesideAnOpenInputIsReported)
{
    auto& manager = shared->getAudioDeviceManager();
    manager.addAudioDeviceType (std::make_unique<SplitDeviceType>());
    startWith ([] { return std::make_unique<SilentTestProcessor>(); });
    manager.setCurrentAudioDeviceType ("Split", true);
    pumpMessages (100);
    ReportedProblems problems;

    // Chooses an output beside the fixed input "Fake A" with its channels 0 and 1. Normally the
    // manager fills in the default output channels; with noOutputChannels the defaults are off and
    // the set is empty, which stands for a user who switched all outputs off.
    const auto choose = [&] (const juce::String& output, bool noOutputChannels = false)
    {
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = output;
        setup.inputDeviceName = "Fake A";
        setup.useDefaultInputChannels = false;
        setup.inputChannels.setRange (0, 2, true);
        setup.useDefaultOutputChannels = ! noOutputChannels;
        setup.outputChannels.clear();
        // The manager accepts even the unreachable output without an error, so the report has to
        // come from looking at the device that was opened.
        EXPECT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());
        pumpMessages (100);
    };

    // The page's output list: the device opens for its input, and no sound comes out.
    choose ("Open Sound System");
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (manager.getCurrentAudioDevice()->isOpen());
    ASSERT_EQ (problems.texts.size(), 1);
    EXPECT_TRUE (problems.texts[0].contains ("\"Open Sound System\"")) << problems.texts[0];
    EXPECT_TRUE (problems.texts[0].contains ("no sound")) << problems.texts[0];

    // A working output says nothing, nor does one the user left without channels; the
    // unreachable one chosen again is said again.
    choose ("Fake A");
    // Same working output, now without channels by choice. The count must stay at 1, which
    // separates a deliberate silence from an output that failed to open.
    choose ("Fake A", true);
    EXPECT_EQ (problems.texts.size(), 1) << problems.texts.joinIntoString ("\n");
    choose ("Open Sound System");
    EXPECT_EQ (problems.texts.size(), 2) << problems.texts.joinIntoString ("\n");

    host->stop();
}

TEST_F (StandaloneHost, MidiGivenToThePlayerReachesTheRecentMessagesAfterTheNextBlock)
{
    startWith ([] { return std::make_unique<QL_Varazoviva_AP>(); });
    ASSERT_NE (device(), nullptr);
    device()->renderBlock();

    const auto message = juce::MidiMessage::controllerEvent (3, 21, 99);
    // The message is only handed over here; the block rendered next carries it through the
    // processor and into the ring.
    host->getPlayer().handleIncomingMidiMessage (nullptr, message);
    device()->renderBlock();

    const auto& ring = shared->recentMidiMessages;
    // The write index is one past the newest entry. Adding size - 1 before the modulo steps back
    // by one without going negative: a write index of 0 gives size - 1, and 5 gives 4.
    const auto newest = ring.getMessage ((ring.getWriteIndex() + RecentMidiRing::size - 1) % RecentMidiRing::size);
    EXPECT_EQ (newest.getRawDataSize(), 3);
    EXPECT_TRUE (newest.isController() && newest.getControllerNumber() == 21 && newest.getControllerValue() == 99);
}

TEST_F (StandaloneHost, StopLeavesTheDeviceManagerWithoutThePlayerAndDeletesTheProcessor)
{
    bool closedWindow = false;
    startWith ([] { return std::make_unique<PreparingProcessor>(); });
    // The callback refers to a local of this test while the host belongs to the fixture and lives
    // longer, so the host is stopped inside the test body.
    host->closeEditorWindow = [&closedWindow] { closedWindow = true; };
    ASSERT_NE (host->getProcessor(), nullptr);

    host->stop();
    EXPECT_TRUE (closedWindow);
    EXPECT_EQ (host->getProcessor(), nullptr);
    EXPECT_EQ (host->getPlayer().getCurrentProcessor(), nullptr);
    EXPECT_EQ (shared->getAudioDeviceManager().getCurrentAudioDevice(), nullptr);

    // Stopping twice, or a host that never started, does nothing.
    host->stop();
    StandaloneAudioHost neverStarted ([] { return std::make_unique<PreparingProcessor>(); });
    neverStarted.stop();
    EXPECT_FALSE (neverStarted.isStarted());
}

TEST_F (StandaloneHost, TheProcessorIsMadeAsAStandaloneRootProcessor)
{
    startWith ([] { return std::make_unique<QL_Varazoviva_AP>(); });
    auto* processor = dynamic_cast<QL_Varazoviva_AP*> (host->getProcessor());
    ASSERT_NE (processor, nullptr);
    // The processor must learn its wrapper type while it is being made; a plain construction by
    // the factory is expected to end up marked as standalone.
    EXPECT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_TRUE (processor->isRootProcessor);
    EXPECT_EQ (processor->getPlayHead(), &shared->playHead);
}

namespace
{
    /** A processor whose whole state is one text, kept in the program's state block. */
    struct KeptProcessor  : public SilentTestProcessor
    {
        void getStateInformation (juce::MemoryBlock& block) override
        {
            juce::XmlElement xml ("STATE");
            xml.setAttribute ("output", output);
            copyXmlToBinary (xml, block);
        }

        // Counts the call before reading the data, so even unreadable data would show up in
        // restores. A count of 0 thus proves that the host held the file back. If the data does
        // not parse, output keeps its value.
        void setStateInformation (const void* data, int size) override
        {
            ++restores;

            if (const auto xml = getXmlFromBinary (data, size))
                output = xml->getStringAttribute ("output");
        }

        juce::String output { "Audio" };
        int restores = 0;
    };

    // Adds restarts to the fixture: each start() makes a new host and processor, and only the
    // state file carries anything from one to the next.
    class KeptState  : public StandaloneHost
    {
    protected:
        // Stop the previous host before calling this, as the new one is constructed before the old
        // one is released. The factory writes to a local, so it must run within start(). No
        // messages are pumped, so what tests check right afterwards has to happen during the start
        // itself.
        KeptProcessor& start()
        {
            KeptProcessor* made = nullptr;
            host = std::make_unique<StandaloneAudioHost> ([&made] { auto p = std::make_unique<KeptProcessor>(); made = p.get(); return p; });
            host->start();
            return *made;
        }

        juce::File file() const             { return ProcessorStateFile::defaultFile(); }
        // Appends to the full file name, extension included, so the copy lies beside the state
        // file and cannot take its place.
        juce::File damagedCopy() const      { return file().getSiblingFile (file().getFileName() + ".damaged"); }
    };
}

TEST_F (KeptState, TheProcessorsStateSurvivesARestartAndIsWrittenAfterAChange)
{
    auto& first = start();
    EXPECT_EQ (first.restores, 0);
    EXPECT_FALSE (file().exists());

    // A change is written within the check interval, with no temporary file left beside it.
    first.output = "Midi";
    pumpMessages (ProcessorStateFile::checkIntervalMs + 500);
    ASSERT_TRUE (file().existsAsFile());
    for (const auto& sibling : file().getParentDirectory().findChildFiles (juce::File::findFiles, false))
        EXPECT_TRUE (sibling == file() || ! sibling.getFileName().contains (file().getFileNameWithoutExtension())) << sibling.getFileName();

    // No messages are pumped after this change, so the periodic check cannot save it; stopping the
    // host has to write it.
    first.output = "Pitch Wheel";
    host->stop();

    auto& second = start();
    // The count belongs to the new processor, so 1 means that this start restored the state
    // exactly once.
    EXPECT_EQ (second.restores, 1);
    EXPECT_EQ (second.output, "Pitch Wheel");
    host->stop();
}

TEST_F (KeptState, TheUserHearsOfADamagedFileAndOfASettingsFolderThatCannotBeWritten)
{
    ASSERT_TRUE (file().getParentDirectory().createDirectory());
    ASSERT_TRUE (file().replaceWithText ("garbage"));

    {
        // The inner scope ends this collector before the next one is made, because its destructor
        // would otherwise remove the later handler.
        ReportedProblems problems;
        start();
        ASSERT_EQ (problems.texts.size(), 1);
        EXPECT_TRUE (problems.texts[0].contains ("is damaged")) << problems.texts[0];
        EXPECT_TRUE (problems.texts[0].contains (damagedCopy().getFileName())) << problems.texts[0];
        EXPECT_TRUE (problems.texts[0].contains ("starts with its defaults")) << problems.texts[0];
        host->stop();
    }

    // A file where the settings folder should be: said at the start, with that cause, and once.
    const auto folder = file().getParentDirectory();
    // Puts a plain file at the folder's path, so the state file can neither be read nor created
    // there.
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.replaceWithText ("in the way"));

    ReportedProblems problems;
    auto& processor = start();
    ASSERT_EQ (problems.texts.size(), 1) << problems.texts.joinIntoString ("\n");
    EXPECT_TRUE (problems.texts[0].contains (folder.getFullPathName() + " is a file where a folder should be")) << problems.texts[0];
    EXPECT_TRUE (problems.texts[0].contains ("changes will not be saved")) << problems.texts[0];

    // Makes the stop try to save a real change. That cannot succeed, yet it must add no second
    // report and must leave the blocking file's text alone.
    processor.output = "Midi";
    host->stop();
    EXPECT_EQ (problems.texts.size(), 1) << problems.texts.joinIntoString ("\n");
    EXPECT_EQ (folder.loadFileAsString(), "in the way");
    // Frees the path again, so that a settings folder can be created there.
    folder.deleteFile();
}

TEST_F (KeptState, ADamagedOrNewerFileGivesTheDefaultsAndIsNotOverwrittenUntilAChange)
{
    ASSERT_TRUE (file().getParentDirectory().createDirectory());
    juce::MemoryBlock truncated;
    // Takes a genuine state from a default processor and cuts it in half. It holds "Audio", the
    // same as the default, so for this case the restore count is what shows that the file was
    // refused.
    KeptProcessor().getStateInformation (truncated);
    truncated.setSize (truncated.getSize() / 2);

    juce::MemoryBlock newer;
    juce::XmlElement newerXml ("STATE");
    // A version far above the program's own. The content is otherwise well formed, so the file is
    // refused for its version and stays in place instead of being moved aside.
    newerXml.setAttribute ("product_version", 999.0);
    newerXml.setAttribute ("output", "Midi");
    juce::AudioProcessor::copyXmlToBinary (newerXml, newer);

    struct Case { const char* name; juce::MemoryBlock content; bool movedAside; };

    for (const auto& c : { Case { "not a state", juce::MemoryBlock ("garbage\x01\x02", 9), true },
                           Case { "truncated", truncated, true },
                           Case { "newer version", newer, false } })
    {
        ASSERT_TRUE (file().replaceWithData (c.content.getData(), c.content.getSize()));
        // Removes the copy left by the case before; without this the newer-version case would find
        // one and seem to have been moved aside.
        damagedCopy().deleteFile();

        auto& processor = start();
        EXPECT_EQ (processor.restores, 0) << c.name;
        EXPECT_EQ (processor.output, "Audio") << c.name;
        EXPECT_EQ (damagedCopy().existsAsFile(), c.movedAside) << c.name;

        // The file as it was stays, wherever it is, until the user changes something.
        const auto kept = c.movedAside ? damagedCopy() : file();
        // Stopping without a change must not write the defaults over the kept file, which is
        // compared byte for byte below.
        host->stop();
        juce::MemoryBlock now;
        ASSERT_TRUE (kept.loadFileAsData (now)) << c.name;
        EXPECT_EQ (now, c.content) << c.name;

        // Starts a second time from the refused or moved file, now with a change. This is the
        // point where writing is allowed, so the next start must restore "Midi" even where the
        // newer file was still in place.
        auto& again = start();
        again.output = "Midi";
        host->stop();
        auto& restored = start();
        EXPECT_EQ (restored.output, "Midi") << c.name;
        host->stop();
    }
}
