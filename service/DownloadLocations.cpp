#include "service/DownloadLocations.h"

#include "base/shell/ProgramConstants.h"
#include "base/text/PathNameCheck.h"
#include "service/ServiceSession.h"

namespace
{
    // Addresses on the media host are kept in a folder of their own below "Downloads".
    constexpr const char* mediaHostMark = "dezuv-orivad";
    constexpr const char* presetDownloadPath = "presets/download_preset/";
    constexpr const char* previewSuffix = "_p.mp3";

    bool liesBelow (const juce::File& file, const juce::File& folder)
    {
        return folder != juce::File() && file.isAChildOf (folder);
    }
}

juce::File DownloadLocations::localFileForUrl (const juce::URL& url)
{
    const auto base = ServiceSession::getBaseAddress();

    if (base.isNotEmpty() && url.toString (false) == base + presetDownloadPath)
        return presetDownloadFile (url);

    return downloadsFile (url);
}

bool DownloadLocations::isSingleLegalName (const juce::String& name)
{
    // Beyond the rules for every name from outside: no drive colon, and none of the characters
    // that Windows keeps for wildcards and redirection.
    return PathNameCheck::checkName (name).wasOk() && ! name.containsAnyOf (":<>\"|?*");
}

juce::File DownloadLocations::presetDownloadFile (const juce::URL& url)
{
    const auto product = parameterValue (url, "product_name");
    const auto preset = parameterValue (url, "preset_name");

    if (! isSingleLegalName (preset))
        return {};

    if (product.equalsIgnoreCase ("SFZ"))
    {
        const auto bank = sampleBanksFolder.getChildFile (preset);
        return liesBelow (bank, sampleBanksFolder) ? bank : juce::File();
    }

    // The preset's file name is longer than its name: it must be a usable name too.
    if (! isSingleLegalName (product) || ! isSingleLegalName (preset + ".fx"))
        return {};

    const auto file = userPresetsFolder.getChildFile (product).getChildFile (preset + ".fx");
    return liesBelow (file, userPresetsFolder) ? file : juce::File();
}

juce::File DownloadLocations::downloadsFile (const juce::URL& url)
{
    // Split after decoding, so that encoded separators and dots are judged like plain ones; the
    // decoded bytes are checked before they become text.
    auto names = PathNameCheck::addressPathNames (url.getSubPath().replace ("\\\\", "\\"));

    if (! names)
        return {};

    auto& parts = *names;

    for (const auto& part : parts)
        if (! isSingleLegalName (part))
            return {};

    if (url.toString (false).contains (mediaHostMark))
        parts.insert (0, "API");

    auto file = downloadsFolder;

    for (const auto& part : parts)
        file = file.getChildFile (part);

    if (! liesBelow (file, downloadsFolder))
        return {};

    return file.getFileName().endsWith (previewSuffix) ? originalOfPreview (file) : file;
}

juce::File DownloadLocations::originalOfPreview (const juce::File& preview)
{
    const auto baseName = preview.getFileNameWithoutExtension().dropLastCharacters (2);

    for (const auto& extension : audioFileExtensions)
    {
        const auto original = preview.getSiblingFile (baseName + extension);

        if (original.existsAsFile())
            return original;
    }

    return preview;
}

juce::String DownloadLocations::parameterValue (const juce::URL& url, const juce::String& name)
{
    const auto index = url.getParameterNames().indexOf (name);
    return index >= 0 ? url.getParameterValues()[index] : juce::String();
}
