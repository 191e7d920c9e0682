/*
 * Answers each platform question with a choice made at compile time or one call into JUCE, and
 * keeps no state, so the functions may be called in any order.
 */
#include "platform/UpdatePlatform.h"

juce::String UpdatePlatform::currentVersionsOS()
{
   #if JUCE_WINDOWS
    return "Windows";
   #elif JUCE_MAC
    return "Mac";
   #else
    return "Linux";
   #endif
}

juce::String UpdatePlatform::updateCheckOS()
{
   #if JUCE_WINDOWS
    return "winPlug";
   #elif JUCE_MAC
    return "macPlug";
   #else
    return "linuxPlug";
   #endif
}

juce::String UpdatePlatform::installerFileName (const juce::String& productName)
{
   #if JUCE_MAC
    return productName + ".pkg";
   #else
    // Linux takes this branch too, so a product "Synth" gives "Synth.exe" there, although
    // canRunInstallers is false.
    return productName + ".exe";
   #endif
}

juce::String UpdatePlatform::installerPattern()
{
    // Both suffixes are listed on every system, so whatever installerFileName builds matches.
    return "*.pkg; *.exe";
}

bool UpdatePlatform::canRunInstallers()
{
   #if JUCE_WINDOWS || JUCE_MAC
    return true;
   #else
    return false;
   #endif
}

bool UpdatePlatform::launchInstaller (const juce::File& installer)
{
    // Returns once the process has been started, without waiting for the installer to finish.
    return installer.startAsProcess();
}

void UpdatePlatform::revealInstaller (const juce::File& installer)
{
    installer.revealToUser();
}

juce::File UpdatePlatform::moduleFile()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}
