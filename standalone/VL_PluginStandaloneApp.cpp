#include "standalone/VL_PluginStandaloneApp.h"

#include "appdata/ProblemReport.h"
#include "base/style/ScreenGeometry.h"
#include "deck/QL_Varazoviva_AP.h"
#include "service/ServiceSession.h"
#include "ui/editor/ProgramViews.h"
#include "ui/widgets/DisplayWindow.h"

#include <ProductIdentity.h>

#include <iostream>

namespace
{
    // The exit status of a start on a machine without a display.
    constexpr int noDisplayStatus = 1;
}

VL_PluginStandaloneApp::VL_PluginStandaloneApp()
    : audioHost ([] { return std::make_unique<QL_Varazoviva_AP>(); })
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    installProgramViews();
    audioHost.closeEditorWindow = [this] { mainWindow.reset(); };
}

const juce::String VL_PluginStandaloneApp::getApplicationName()
{
    return ProductIdentity::productName;
}

const juce::String VL_PluginStandaloneApp::getApplicationVersion()
{
    return juce::String (MySharedData::getVersionNumber(), 2);
}

const juce::String VL_PluginStandaloneApp::serviceAddressKey { "serviceBaseAddress" };

const juce::String VL_PluginStandaloneApp::problemTitle { "Problem" };

juce::File VL_PluginStandaloneApp::instanceMailboxFile()
{
    return MySharedData::getSettingsFile().withFileExtension ("instance");
}

juce::File VL_PluginStandaloneApp::instanceLockFile()
{
    return MySharedData::getSettingsFile().withFileExtension ("lock");
}

void VL_PluginStandaloneApp::initialise (const juce::String& commandLine)
{
    // The program is its window: without a display it says so and ends before it touches
    // anything else.
    if (! ScreenGeometry::hasDisplay())
    {
        std::cerr << ProductIdentity::productName << " needs a display and found none (is DISPLAY set?)." << std::endl;
        setApplicationReturnValue (noDisplayStatus);
        quit();
        return;
    }

    // A second start of the same user's program tells the running one and ends, before it
    // touches the devices or their saved set-up.
    instanceLock = std::make_unique<UserInstanceLock> (instanceLockFile());

    if (! instanceLock->isHeld())
    {
        InstanceMailbox::post (instanceMailboxFile(), commandLine);
        quit();
        return;
    }

    installNoticeWindows();

    // The settings may name another service address than the built-in one (a staging or test
    // server); the service session accepts only addresses it considers safe.
    if (const auto address = sharedData->settings->getValue (serviceAddressKey); address.isNotEmpty())
        ServiceSession::setBaseAddress (address);

    mailbox = std::make_unique<InstanceMailbox> (instanceMailboxFile(),
                                                 [this] (const juce::String& otherCommandLine) { anotherInstanceStarted (otherCommandLine); });
    // A logout, a shutdown or a closed terminal ends the program as its close button does, so
    // the set-up is saved.
    quitSignals = std::make_unique<QuitSignalWatcher> ([this] { systemRequestedQuit(); });
    audioHost.start();
    mainWindow = std::make_unique<VL_Plugin_Standalone_Window> (*audioHost.getProcessor());

    // Problems met on the way here (a damaged file set aside, a folder that cannot be written)
    // show over the window together, later ones as they come.
    ProblemReport::setHandler ([] (const juce::String& text)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, problemTitle, text);
    });
}

void VL_PluginStandaloneApp::shutdown()
{
    // An animation still running (a drag image flying back) keeps a window of its own; it must
    // go while the display is open: the framework closes the display before it deletes them.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    ProblemReport::setHandler ({});

    // A second instance never started: it leaves the devices and their saved set-up alone.
    if (! audioHost.isStarted())
        return;

    mailbox.reset();
    audioHost.stop();
    quitSignals.reset();
}

void VL_PluginStandaloneApp::anotherInstanceStarted (const juce::String&)
{
    // The running window comes back to the user, wherever it was (minimised, behind others),
    // with the notice over it.
    if (mainWindow != nullptr)
    {
        mainWindow->setMinimised (false);
        mainWindow->toFront (true);
    }

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Another Instance Running",
                                            "There is another instance of " + MySharedData::productNameWithoutPrefix()
                                                + " running currently.");
}

void VL_PluginStandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->setVisible (false);

    quit();
}
