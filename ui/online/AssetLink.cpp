#include "ui/online/AssetLink.h"

juce::URL getAssetURL (const juce::ValueTree& node)
{
    const auto asset = node.getChildWithName ("asset");
    const auto& holder = asset.isValid() ? asset : node;

    for (auto* field : { "download_link", "preview_link" })
        if (holder.hasProperty (field))
            return juce::URL (holder[field].toString());

    return {};
}

juce::File fileOfStoredPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
