#include "appdata/CheckedSettingsFile.h"
#include "appdata/MySharedData.h"
#include "appdata/UserRecordFile.h"
#include "base/pictures/PictureReader.h"
#include "base/shell/ProgramConstants.h"
#include "deck/QL_Varazoviva_AP.h"
#include "service/net/LoopbackServer.h"
#include "platform/AppDataRoots.h"
#include "standalone/StandaloneAudioHost.h"
#include "standalone/VL_PluginStandaloneApp.h"
#include "standalone/VL_Plugin_Standalone_Window.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"
#include "support/UserInput.h"
#include "ui/editor/AP_Editor.h"
#include "ui/widgets/DisplayWindow.h"

#include <ProductIdentity.h>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace
{
    constexpr int windowTimeoutMs = 30000;
    constexpr int exitTimeoutMs = 15000;
    const juce::String savedDeviceSetup { "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"No Such Device\"/>" };

    /** Runs a shell command and returns what it printed. */
    juce::String run (const juce::String& command)
    {
        juce::ChildProcess process;
        return process.start (juce::StringArray { "sh", "-c", command }) ? process.readAllProcessOutput() : juce::String();
    }

    /** The process that owns an X window, from the window manager's property. */
    int windowProcess (const juce::String& windowId)
    {
        // _NET_WM_PID(CARDINAL) = 1234
        return run ("xprop -id " + windowId + " _NET_WM_PID").fromLastOccurrenceOf ("=", false, false).trim().getIntValue();
    }

    /** True once the window is mapped. The window tree also lists windows that are still being
        set up, at their first size, before they are shown.
    */
    bool isViewable (const juce::String& windowId)
    {
        return run ("xwininfo -id " + windowId).contains ("Map State: IsViewable");
    }

    /** One of a process's shown X windows: its id and its size. */
    struct ShownWindow
    {
        juce::String id;
        juce::Rectangle<int> size;
    };

    /** The process's shown X windows of that title. Other test programs share the display, so
        windows are told apart by their process.
    */
    juce::Array<ShownWindow> shownWindowsOf (int pid, const juce::String& title)
    {
        juce::Array<ShownWindow> windows;

        for (const auto& line : juce::StringArray::fromLines (run ("xwininfo -root -tree")))
        {
            if (! line.contains ("\"" + title + "\": ("))
                continue;

            // 0x400006 "Quorlane": ("VL Quorlane" "VL Quorlane")  566x397+0+0  +681+353
            const auto id = line.trim().upToFirstOccurrenceOf (" ", false, false);

            if (windowProcess (id) != pid || ! isViewable (id))
                continue;

            const auto geometry = line.fromLastOccurrenceOf (")", false, false).trim().upToFirstOccurrenceOf (" ", false, false);
            windows.add ({ id, { geometry.upToFirstOccurrenceOf ("x", false, false).getIntValue(),
                                 geometry.fromFirstOccurrenceOf ("x", false, false).upToFirstOccurrenceOf ("+", false, false).getIntValue() } });
        }

        return windows;
    }

    /** The process's shown window of that title, or one with no id and an empty size. */
    ShownWindow shownWindowOf (int pid, const juce::String& title)
    {
        const auto windows = shownWindowsOf (pid, title);
        return windows.isEmpty() ? ShownWindow() : windows.getFirst();
    }

    /** The size of the process's shown window of that title, or an empty rectangle. */
    juce::Rectangle<int> windowOf (int pid, const juce::String& title)
    {
        return shownWindowOf (pid, title).size;
    }

    int countWindowsOf (int pid, const juce::String& title)
    {
        return shownWindowsOf (pid, title).size();
    }

    bool waitForWindow (int pid, const juce::String& title, int timeoutMs)
    {
        return pumpMessagesUntil ([pid, &title] { return ! windowOf (pid, title).isEmpty(); }, timeoutMs);
    }

    /** Waits until the process shows that many windows of the title. The window manager takes a
        new window in (reparents and maps it again) while the test looks, so one look can miss it.
    */
    bool waitForWindowCount (int pid, const juce::String& title, int expected, int timeoutMs)
    {
        return pumpMessagesUntil ([pid, &title, expected] { return countWindowsOf (pid, title) == expected; }, timeoutMs);
    }

    /** One run of the program, with its home folder in the test's folder. */
    class ProgramRun
    {
    public:
        explicit ProgramRun (const juce::File& home) : pidFile (home.getChildFile ("pid-" + juce::String (++runs)))
        {
            // The shell's own pid is the program's: exec replaces it. The network guard keeps the
            // program on the loopback interface and writes down what it refused.
            const auto command = "echo $$ > '" + pidFile.getFullPathName() + "'; HOME='" + home.getFullPathName()
                               + "' LD_PRELOAD='" QUORLANE_LOOPBACK_GUARD "' QUORLANE_NETWORK_REFUSALS='"
                               + refusalsOf (home).getFullPathName() + "' exec '" QUORLANE_STANDALONE_PROGRAM "'";
            started = process.start (juce::StringArray { "sh", "-c", command }, 0);
        }

        ~ProgramRun()
        {
            if (process.isRunning())
                process.kill();
        }

        int pid()
        {
            pumpMessagesUntil ([this] { return pidFile.loadFileAsString().trim().getIntValue() > 0; }, 5000);
            return pidFile.loadFileAsString().trim().getIntValue();
        }

        /** Sends the program a signal, as a terminal, a session or `kill` does. */
        bool send (int signalNumber)
        {
            const auto id = pid();
            return id > 0 && ::kill (id, signalNumber) == 0;
        }

        bool interrupt()              { return send (SIGINT); }

        bool finishesWithin (int ms)  { return process.waitForProcessToFinish (ms); }
        juce::uint32 exitCode()       { return process.getExitCode(); }

        /** What the guard refused the programs run with this home, one line each. */
        static juce::File refusalsOf (const juce::File& home)   { return home.getChildFile ("network-refusals.txt"); }

        bool started = false;

    private:
        static inline int runs = 0;
        juce::File pidFile;
        juce::ChildProcess process;
    };

    /** Is the picture more than one colour? */
    bool hasSeveralColours (const juce::File& png)
    {
        // The program's own reader, which refuses a file cut short rather than crash on it.
        const auto image = PictureReader::readFile (png);

        if (! image.isValid())
            return false;

        const auto first = image.getPixelAt (0, 0);

        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 7)
                if (image.getPixelAt (x, y) != first)
                    return true;

        return false;
    }
}

/** The program's folders as the started program sees them: its user root is the home's
    ".config", as the system gives it. The test points its own roots there too, so the shared
    code names the same files. The program runs once per user, and each test's home is a user
    of its own, so the tests run side by side.
*/
class StandaloneProgram  : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (home.createDirectory());
        AppDataRoots::redirect (home.getChildFile ("common"), home.getChildFile (".config"));
        refreshProgramFolders();

        juce::PropertiesFile::Options options;
        juce::PropertiesFile settings (MySharedData::getSettingsFile(), options);
        settings.setValue ("serviceBaseAddress", server.getBaseAddress());
        settings.setValue ("DEVICESETUP", savedDeviceSetup);
        ASSERT_TRUE (settings.save());
        server.setAnswer ("/usage/start_session/", "{}");
    }

    void TearDown() override
    {
        juce::StringArray refused;
        ProgramRun::refusalsOf (home).readLines (refused);
        refused.removeEmptyStrings();

        // Only a program that lost its settings knows no other service than the built-in one.
        const auto builtInHost = juce::URL (ProductIdentity::serviceBaseAddress).getDomain();

        for (const auto& refusal : refused)
            EXPECT_TRUE (builtInServiceExpected && refusal == "a look-up of \"" + builtInHost + "\"")
                << "the program reached beyond the loopback interface: " << refusal;

        AppDataRoots::useSystemRoots();
        refreshProgramFolders();
        home.deleteRecursively();
    }

    juce::String storedDeviceSetup() const
    {
        return juce::PropertiesFile (MySharedData::getSettingsFile(), {}).getValue ("DEVICESETUP");
    }

    juce::File home = juce::File::createTempFile ("home");
    LoopbackServer server;
    bool builtInServiceExpected = false;
};

TEST_F (StandaloneProgram, OpensItsWindowAndAnnouncesTheSession)
{
    const auto startTime = juce::Time::getMillisecondCounterHiRes();
    ProgramRun program (home);
    ASSERT_TRUE (program.started);
    ASSERT_TRUE (waitForWindow (program.pid(), "Quorlane", windowTimeoutMs));
    std::cout << "Window shown " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - startTime)
              << " ms after the process started" << std::endl;

    // The window manager takes the window in while the test looks, so its size is waited for.
    juce::Rectangle<int> size;
    EXPECT_TRUE (pumpMessagesUntil ([&]
    {
        size = windowOf (program.pid(), "Quorlane");
        return size.getWidth() >= 500 && size.getHeight() >= 200;
    }, windowTimeoutMs)) << size.toString();

    // No sound card here: the program still opens, and says so once.
    ASSERT_TRUE (server.waitForRequests ("/usage/start_session/", 1, windowTimeoutMs));
    EXPECT_EQ (server.requestsFor ("/usage/start_session/").front().method, "POST");

    const auto artifacts = juce::File (QUORLANE_TEST_ARTIFACTS);
    ASSERT_TRUE (artifacts.createDirectory());
    const auto screenshot = artifacts.getChildFile ("standalone.png");
    // The window may take a moment to paint after it is mapped.
    EXPECT_TRUE (pumpMessagesUntil ([&screenshot]
    {
        run ("import -window root '" + screenshot.getFullPathName() + "'");
        return hasSeveralColours (screenshot);
    }, windowTimeoutMs));

    ASSERT_TRUE (program.interrupt());
    ASSERT_TRUE (program.finishesWithin (exitTimeoutMs));
    EXPECT_EQ (program.exitCode(), 0u);
    EXPECT_EQ (server.requestsFor ("/usage/start_session/").size(), 1u);
}

TEST_F (StandaloneProgram, ASecondStartLeavesOneWindowAndTellsTheFirst)
{
    ProgramRun first (home);
    ASSERT_TRUE (waitForWindow (first.pid(), "Quorlane", windowTimeoutMs));
    const auto setupWhileRunning = storedDeviceSetup();

    ProgramRun second (home);
    ASSERT_TRUE (second.started);
    EXPECT_TRUE (second.finishesWithin (exitTimeoutMs));
    EXPECT_TRUE (waitForWindow (first.pid(), "Another Instance Running", windowTimeoutMs));
    EXPECT_EQ (storedDeviceSetup(), setupWhileRunning);
    EXPECT_TRUE (waitForWindowCount (first.pid(), "Quorlane", 1, windowTimeoutMs));
    EXPECT_EQ (countWindowsOf (second.pid(), "Quorlane"), 0);

    ASSERT_TRUE (first.interrupt());
    ASSERT_TRUE (first.finishesWithin (exitTimeoutMs));
    EXPECT_EQ (first.exitCode(), 0u);
}

TEST_F (StandaloneProgram, QuittingStoresTheDeviceSetupAndTheEditorsSettings)
{
    ProgramRun program (home);
    ASSERT_TRUE (waitForWindow (program.pid(), "Quorlane", windowTimeoutMs));
    ASSERT_TRUE (program.interrupt());
    ASSERT_TRUE (program.finishesWithin (exitTimeoutMs));
    EXPECT_EQ (program.exitCode(), 0u);

    EXPECT_TRUE (juce::PropertiesFile (MySharedData::getSettingsFile(), {}).containsKey ("DEVICESETUP"));

    juce::ValueTree record ("userData");
    ASSERT_EQ (UserRecordFile::load (MySharedData::getUserRecordFile(), record), UserRecordFile::Outcome::read);
    const auto product = record.getChildWithName ("Quorlane");
    ASSERT_TRUE (product.isValid());

    for (const auto* key : { "version", "UISeedColor", "sat", "contrast", "useGL", "width", "height" })
        EXPECT_TRUE (product.hasProperty (key)) << key;
}

TEST_F (StandaloneProgram, ASettingsFileTheFrameworkWouldCrashOnIsKeptAsideAndTheWindowOpens)
{
    const auto file = MySharedData::getSettingsFile();
    const auto keptAs = file.getSiblingFile (file.getFileName() + CheckedSettingsFile::keptAsideSuffix);

    // With its settings set aside the program has the built-in service address: the guard
    // refuses its look-up.
    builtInServiceExpected = true;

    std::string deep;

    for (int i = 0; i < 200000; ++i)
        deep += "<a>";

    for (const std::string text : { std::string ("<PROPERTIES><VALUE name=\"k\"><a>x<b><c/></b></a></VALUE></PROPERTIES>"),
                                    "<PROPERTIES><VALUE name=\"k\">" + deep + "</VALUE></PROPERTIES>" })
    {
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

        ProgramRun program (home);
        ASSERT_TRUE (program.started);
        EXPECT_TRUE (waitForWindow (program.pid(), "Quorlane", windowTimeoutMs));
        ASSERT_TRUE (program.interrupt());
        ASSERT_TRUE (program.finishesWithin (exitTimeoutMs));
        EXPECT_EQ (program.exitCode(), 0u);

        juce::MemoryBlock kept;
        ASSERT_TRUE (keptAs.loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (text.data(), text.size()));
        EXPECT_TRUE (CheckedSettingsFile::checkFile (file).wasOk());
    }
}

namespace
{
    /** The processor time (user and system) a process has used so far, in seconds. */
    double processorSeconds (int pid)
    {
        // The fields after the command's closing parenthesis: utime and stime are the 12th and
        // 13th of them, in clock ticks.
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
        constexpr int userTicksField = 12, systemTicksField = 13;

        if (fields.size() <= systemTicksField)
            return 0.0;

        const auto ticks = fields[userTicksField].getLargeIntValue() + fields[systemTicksField].getLargeIntValue();
        return (double) ticks / (double) sysconf (_SC_CLK_TCK);
    }
}

TEST_F (StandaloneProgram, IdleProcessorUseWithTheWindowOpenIsReported)
{
    // Reported, not asserted: the machine's load decides the figures as much as the program.
    constexpr double settleSeconds = 3.0, measuredSeconds = 10.0;

    for (const bool openGL : { false, true })
    {
        juce::ValueTree record ("userData");
        UserRecordFile::load (MySharedData::getUserRecordFile(), record);
        // Chosen as with the switch, so that a software renderer keeps it too.
        auto settings = record.getOrCreateChildWithName ("Quorlane", nullptr);
        settings.setProperty ("useGL", openGL, nullptr);
        settings.setProperty ("useGLChosen", true, nullptr);
        ASSERT_TRUE (UserRecordFile::save (MySharedData::getUserRecordFile(), record));

        ProgramRun program (home);
        ASSERT_TRUE (waitForWindow (program.pid(), "Quorlane", windowTimeoutMs));
        pumpMessages ((int) (settleSeconds * 1000.0));

        const auto before = processorSeconds (program.pid());
        const auto start = juce::Time::getMillisecondCounterHiRes();
        pumpMessages ((int) (measuredSeconds * 1000.0));
        const auto used = processorSeconds (program.pid()) - before;
        const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        std::cout << "Idle, window open, OpenGL " << (openGL ? "on" : "off") << ": "
                  << juce::String (100.0 * used / elapsed, 1) << " % of a core over "
                  << juce::String (elapsed, 1) << " s" << std::endl;

        ASSERT_TRUE (program.interrupt());
        ASSERT_TRUE (program.finishesWithin (exitTimeoutMs));
    }
}

namespace
{
    /** Where the tempo box lies in a program window of the given size: found on a window of the
        program's own classes laid out at that size, in folders of its own.
    */
    juce::Point<int> tempoBoxIn (juce::Rectangle<int> windowSize)
    {
        const TemporaryAppData appData;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        QL_Varazoviva_AP processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        VL_Plugin_Standalone_Window window (processor);
        window.setSize (windowSize.getWidth(), windowSize.getHeight());
        UserInput::waitUntilSettled (window);

        auto& tempo = dynamic_cast<AP_Editor*> (window.getEditor())->getLayout().metronome.getTempoLabel();
        return window.getLocalPoint (&tempo, tempo.getLocalBounds().getCentre());
    }

    /** Waits until the window's size has stayed the same for a while, and returns it. */
    juce::Rectangle<int> settledWindowOf (int pid, const juce::String& title)
    {
        constexpr int settledForMs = 600, pollMs = 150;
        auto last = windowOf (pid, title);
        int unchangedMs = 0;

        pumpMessagesUntil ([&]
        {
            pumpMessages (pollMs);
            const auto now = windowOf (pid, title);
            unchangedMs = now == last && ! now.isEmpty() ? unchangedMs + pollMs : 0;
            last = now;
            return unchangedMs >= settledForMs;
        }, windowTimeoutMs);

        return last;
    }
}

TEST_F (StandaloneProgram, ALogoutOrAClosedTerminalSavesTheSetUpAsTheCloseButtonDoes)
{
    struct Case { int signalNumber; const char* name; int tempo, width, height; };

    for (const auto& c : { Case { SIGTERM, "SIGTERM", 142, 700, 500 }, Case { SIGHUP, "SIGHUP", 137, 800, 560 } })
    {
        SCOPED_TRACE (c.name);
        ProgramRun program (home);
        ASSERT_TRUE (waitForWindow (program.pid(), "Quorlane", windowTimeoutMs));
        const auto opened = settledWindowOf (program.pid(), "Quorlane");
        const auto id = shownWindowOf (program.pid(), "Quorlane").id;

        // The tempo typed into its box, the window resized by the window manager.
        const auto tempoBox = tempoBoxIn (opened);
        run ("xdotool mousemove --window " + id + " " + juce::String (tempoBox.x) + " " + juce::String (tempoBox.y)
             + " click 1 sleep 0.3 type --delay 60 " + juce::String (c.tempo));
        run ("xdotool key --delay 60 Return sleep 0.3 windowsize " + id + " " + juce::String (c.width) + " " + juce::String (c.height));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return windowOf (program.pid(), "Quorlane") != opened; }, windowTimeoutMs));
        const auto left = settledWindowOf (program.pid(), "Quorlane");

        // The display shows the new size before a busy program has taken it in.
        pumpMessages (1500);

        ASSERT_TRUE (program.send (c.signalNumber));
        ASSERT_TRUE (program.finishesWithin (exitTimeoutMs));
        EXPECT_EQ (program.exitCode(), 0u);
        EXPECT_EQ (juce::PropertiesFile (MySharedData::getSettingsFile(), {}).getDoubleValue (StandaloneAudioHost::tempoKey), c.tempo);

        ProgramRun again (home);
        ASSERT_TRUE (waitForWindow (again.pid(), "Quorlane", windowTimeoutMs));
        // The editor's size is kept, in whole pixels of its own shape: within a pixel of the window's.
        const auto back = settledWindowOf (again.pid(), "Quorlane");
        EXPECT_NEAR (back.getWidth(), left.getWidth(), 1) << "left at " << left.toString() << ", back at " << back.toString();
        EXPECT_NEAR (back.getHeight(), left.getHeight(), 1) << "left at " << left.toString() << ", back at " << back.toString();
        ASSERT_TRUE (again.interrupt());
        ASSERT_TRUE (again.finishesWithin (exitTimeoutMs));
    }
}

TEST_F (StandaloneProgram, ASecondStartBringsBackAMinimisedFirstWindow)
{
    ProgramRun first (home);
    ASSERT_TRUE (waitForWindow (first.pid(), "Quorlane", windowTimeoutMs));
    settledWindowOf (first.pid(), "Quorlane");
    const auto id = shownWindowOf (first.pid(), "Quorlane").id;
    run ("xdotool windowminimize " + id);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! isViewable (id); }, windowTimeoutMs));

    ProgramRun second (home);
    EXPECT_TRUE (second.finishesWithin (exitTimeoutMs));
    EXPECT_TRUE (waitForWindow (first.pid(), "Another Instance Running", windowTimeoutMs));

    // Mapped again, no longer hidden, and the first program's window (or its notice) has the focus.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return isViewable (id); }, windowTimeoutMs));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! run ("xprop -id " + id + " _NET_WM_STATE").contains ("HIDDEN"); }, windowTimeoutMs))
        << run ("xprop -id " + id + " _NET_WM_STATE");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return windowProcess (run ("xdotool getwindowfocus").trim()) == first.pid(); }, windowTimeoutMs));

    ASSERT_TRUE (first.interrupt());
    ASSERT_TRUE (first.finishesWithin (exitTimeoutMs));
}

TEST_F (StandaloneProgram, ADamagedSetUpIsSetAsideAndTheUserIsToldOverTheWindow)
{
    const auto state = ProcessorStateFile::defaultFile();
    ASSERT_TRUE (state.getParentDirectory().createDirectory());
    ASSERT_TRUE (state.replaceWithText ("not a state"));

    ProgramRun program (home);
    ASSERT_TRUE (waitForWindow (program.pid(), "Quorlane", windowTimeoutMs));
    EXPECT_TRUE (waitForWindow (program.pid(), VL_PluginStandaloneApp::problemTitle, windowTimeoutMs));
    EXPECT_EQ (state.getSiblingFile (state.getFileName() + ".damaged").loadFileAsString(), "not a state");

    // The notice may take a moment to paint after it is mapped; the short notice that no audio
    // device is open fades over it first.
    pumpMessages (DisplayWindow::fadeMilliseconds + 1500);
    const auto screenshot = juce::File (QUORLANE_TEST_ARTIFACTS).getChildFile ("standalone-damaged-set-up.png");
    run ("import -window root '" + screenshot.getFullPathName() + "'");

    ASSERT_TRUE (program.interrupt());
    ASSERT_TRUE (program.finishesWithin (exitTimeoutMs));
    EXPECT_EQ (program.exitCode(), 0u);
}
