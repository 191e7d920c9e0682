#include "service/updates/UpdatesFolder.h"

#include "base/shell/ProgramConstants.h"
#include "base/text/PathNameCheck.h"
#include "platform/UpdatePlatform.h"
#include "service/DownloadLocations.h"
#include "service/ServiceSession.h"

#include <juce_cryptography/juce_cryptography.h>

#include <string_view>

namespace
{
    constexpr double millisecondsPerDay = 86400.0 * 1000.0;
    constexpr int sha256HexDigits = 64;

    // Names Windows gives to devices, with any extension: a file so named is the device.
    bool isDeviceName (const juce::String& name)
    {
        static const juce::StringArray devices { "CON", "PRN", "AUX", "NUL",
                                                 "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
                                                 "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };

        return devices.contains (name.upToFirstOccurrenceOf (".", false, false).trimEnd(), true);
    }

    /** The address's last path segment, decoded and checked as bytes before it becomes text;
        empty when it is none that every name from outside must be.
    */
    juce::String lastSegmentOf (const juce::URL& url)
    {
        const auto path = PathNameCheck::decodeEscapes (url.getSubPath().toRawUTF8());

        if (! path)
            return {};

        const auto segment = std::string_view (*path).substr (path->find_last_of ("/\\") + 1);

        if (PathNameCheck::checkName (segment).failed())
            return {};

        return juce::String::fromUTF8 (segment.data(), (int) segment.size());
    }
}

juce::File UpdatesFolder::installerFor (const juce::String& downloadAddress)
{
    if (! ServiceSession::isAcceptableBaseAddress (downloadAddress))
        return {};

    const auto name = lastSegmentOf (juce::URL (downloadAddress));

    if (! isUsableName (name))
        return {};

    const auto target = updatesFolder.getChildFile (name);

    if (! target.isAChildOf (updatesFolder) || target.isSymbolicLink())
        return {};

    if (target.isDirectory())
        target.deleteRecursively (false);

    return target;
}

bool UpdatesFolder::isUsableName (const juce::String& name)
{
    // Windows drops trailing dots and spaces, so such a name would be another file.
    return DownloadLocations::isSingleLegalName (name)
        && juce::File::createLegalFileName (name) == name
        && ! name.endsWithChar ('.') && ! name.endsWithChar (' ')
        && ! isDeviceName (name);
}

//==============================================================================
void UpdatesFolder::removeOldInstallers (juce::Time now)
{
    if (updatesFolder.isDirectory())
        removeOldInstallersIn (updatesFolder, now);
}

void UpdatesFolder::removeOldInstallersIn (const juce::File& folder, juce::Time now)
{
    const auto pattern = UpdatePlatform::installerPattern();

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, pattern))
    {
        const auto ageDays = (double) (now - file.getCreationTime()).inMilliseconds() / millisecondsPerDay;

        if (! file.isSymbolicLink() && ageDays > keptDays)
            file.deleteFile();
    }

    for (const auto& child : folder.findChildFiles (juce::File::findDirectories, false))
        if (! child.isSymbolicLink())
            removeOldInstallersIn (child, now);
}

//==============================================================================
bool UpdatesFolder::isChecksum (const juce::String& text)
{
    return text.length() == sha256HexDigits && text.containsOnly ("0123456789abcdefABCDEF");
}

UpdatesFolder::Check UpdatesFolder::checkInstaller (const juce::File& installer, const juce::String& sha256)
{
    juce::FileInputStream in (installer);

    if (! in.openedOk())
        return Check::unreadable;

    return juce::SHA256 (in).toHexString().equalsIgnoreCase (sha256) ? Check::matches : Check::differs;
}
