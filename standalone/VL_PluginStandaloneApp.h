#pragma once

#include "standalone/QuitSignalWatcher.h"
#include "standalone/StandaloneAudioHost.h"
#include "standalone/VL_Plugin_Standalone_Window.h"
#include "platform/InstanceMailbox.h"
#include "platform/UserInstanceLock.h"

/** The standalone program: one instance per user, playing the audio processor through the
    audio device and showing its editor in a window.
*/
class VL_PluginStandaloneApp  : public juce::JUCEApplication
{
public:
    VL_PluginStandaloneApp();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    /** One instance per user is kept by the program's own lock (see `initialise`); the
        framework's is one for the whole machine on Linux.
    */
    bool moreThanOneInstanceAllowed() override                  { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;
    void memoryWarningReceived() override {}
    bool backButtonPressed() override                           { return false; }

    /** Where a second start leaves word for the running instance. */
    static juce::File instanceMailboxFile();

    /** The lock the running instance holds. */
    static juce::File instanceLockFile();

    /** The settings file's key for the web service's base address. */
    static const juce::String serviceAddressKey;

    /** The title of the window that tells the user of a problem (ProblemReport). */
    static const juce::String problemTitle;

private:
    juce::SharedResourcePointer<MySharedData> sharedData;
    StandaloneAudioHost audioHost;
    std::unique_ptr<VL_Plugin_Standalone_Window> mainWindow;
    std::unique_ptr<UserInstanceLock> instanceLock;
    std::unique_ptr<InstanceMailbox> mailbox;
    std::unique_ptr<QuitSignalWatcher> quitSignals;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_PluginStandaloneApp)
};
