#pragma once

#include <juce_core/juce_core.h>

/** Decides where the program keeps what it downloads from a web address.

    Files land below the "Downloads" folder along the address's decoded path, previews are
    answered by an already downloaded original, and preset downloads go to the "Presets" folder
    (or, for sample banks, to "SampleBanks"). Addresses come from outside: every path part must
    be a single legal name, so no address can name a file outside those folders.
*/
class DownloadLocations
{
public:
    /** The local file for the address, or an empty File when the address names no acceptable
        place (empty, ".." or drive parts, illegal names, or a result outside the folders).
    */
    static juce::File localFileForUrl (const juce::URL& url);

    /** True for a name usable as one file or folder name: one that every name from outside
        must be (`PathNameCheck::checkName`: well-formed UTF-8, at most 255 bytes, not "." or
        "..", not beginning with "~", without separators or control characters) and without
        drive colons or wildcard characters.
    */
    static bool isSingleLegalName (const juce::String& name);

private:
    static juce::File presetDownloadFile (const juce::URL& url);
    static juce::File downloadsFile (const juce::URL& url);
    static juce::File originalOfPreview (const juce::File& preview);
    static juce::String parameterValue (const juce::URL& url, const juce::String& name);
};
