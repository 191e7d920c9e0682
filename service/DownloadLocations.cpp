#include "service/DownloadLocations.h"

#include "base/shell/ProgramConstants.h"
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
    if (name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\:<>\"|?*"))
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        if (p.getAndAdvance() < 32)
            return false;

    return true;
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

    if (! isSingleLegalName (product))
        return {};

    const auto file = userPresetsFolder.getChildFile (product).getChildFile (preset + ".fx");
    return liesBelow (file, userPresetsFolder) ? file : juce::File();
}

juce::File DownloadLocations::downloadsFile (const juce::URL& url)
{
    const auto subPath = juce::URL::removeEscapeChars (url.getSubPath().replace ("\\\\", "\\"));

    if (subPath.isEmpty())
        return {};

    // Split after decoding, so that encoded separators and dots are judged like plain ones.
    juce::StringArray parts;
    parts.addTokens (subPath, "/\\", "");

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
