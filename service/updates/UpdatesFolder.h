#pragma once

#include <juce_core/juce_core.h>

/** What the program keeps in the "Updates" folder: installers downloaded for the maker's
    products, one file per download address, and their clean-up and checking.

    Download addresses and checksums come from the web service, so every name is checked before
    it becomes a file: no address names anything outside "Updates", and symbolic links there are
    neither followed nor removed.
*/
class UpdatesFolder
{
public:
    /** The installer file for a download address: the address's last path segment, decoded, in
        "Updates". An empty File when the address is not https (or http to the loopback
        interface), or the segment is empty, ".", "..", a name the file system would change or a
        reserved device name, or the file would be a link. A real folder of that name, directly
        in "Updates", is deleted with its contents, so that the download can take its place.
    */
    static juce::File installerFor (const juce::String& downloadAddress);

    /** Deletes the installers ("*.pkg; *.exe") in "Updates" and its folders that were created
        more than `keptDays` before now. Files that cannot be deleted are left.
    */
    static void removeOldInstallers (juce::Time now);

    /** Installers are kept this many days after they were created. */
    static constexpr double keptDays = 3.0;

    //==============================================================================
    /** True for a SHA-256 digest written as 64 hexadecimal digits. */
    static bool isChecksum (const juce::String& text);

    enum class Check
    {
        matches,    ///< the file's SHA-256 digest is the one given (case ignored)
        differs,    ///< the file was read and its digest is another
        unreadable  ///< the file could not be opened
    };

    static Check checkInstaller (const juce::File& installer, const juce::String& sha256);

private:
    static bool isUsableName (const juce::String& name);
    static void removeOldInstallersIn (const juce::File& folder, juce::Time now);
};
