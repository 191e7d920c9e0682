#pragma once

#include <juce_core/juce_core.h>

/** What updating the program depends on in the operating system: the names under which the
    web service and the web site list the installers for it, what an installer is called, and
    whether and how an installer is started.
*/
class UpdatePlatform
{
public:
    /** "Windows", "Mac" or "Linux": the "OS" field of the current-versions request. */
    static juce::String currentVersionsOS();

    /** "winPlug", "macPlug" or "linuxPlug": the "os" value of the web site's update check. */
    static juce::String updateCheckOS();

    /** The installer file of a product: its name with ".pkg" on macOS, ".exe" elsewhere (the
        program's own builds for Linux are test builds of the Windows program).
    */
    static juce::String installerFileName (const juce::String& productName);

    /** The files in the updates folder that are installers: "*.pkg; *.exe". */
    static juce::String installerPattern();

    /** True where the program may start an installer itself: Windows and macOS. */
    static bool canRunInstallers();

    /** Starts the installer as a process of its own; false when it could not be started. */
    static bool launchInstaller (const juce::File& installer);

    /** Shows the installer in the system's file browser. */
    static void revealInstaller (const juce::File& installer);

    /** The file of the running module: the program file, or the plug-in file in a plug-in. */
    static juce::File moduleFile();
};
