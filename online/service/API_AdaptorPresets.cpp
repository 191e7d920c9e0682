// The service client's preset operations.

#include "online/service/API_Adaptor.h"

#include "online/service/ServiceFields.h"
#include "online/service/ServiceSession.h"

namespace
{
    const juce::Identifier productVersionProperty ("product_version"), assetType ("asset"), idProperty ("id");

    /** Properties an upload never sends: the state travels in the file, ownership is the service's. */
    bool isSentWithUpload (const juce::Identifier& name, const juce::var& value)
    {
        const auto text = name.toString();
        return text.isNotEmpty() && value.toString().isNotEmpty()
            && ! text.equalsIgnoreCase ("state") && ! text.equalsIgnoreCase ("owned");
    }
}

void API_Adaptor::uploadPreset (juce::ValueTree info, const juce::String& presetFilePath)
{
    info.setProperty (productVersionProperty, ServiceFields::versionNumber(), nullptr);

    auto url = ServiceSession::serviceUrl ("presets/upload_preset/");

    for (int i = 0; i < info.getNumProperties(); ++i)
    {
        const auto name = info.getPropertyName (i);
        const auto& value = info.getProperty (name);

        if (isSentWithUpload (name, value))
            url = url.withParameter (name.toString(), value.toString());
    }

    const auto clip = (int) info.getChildWithName (assetType).getProperty (idProperty, -1);
    url = ServiceFields::withFieldWhen (url, clip != -1, "audio_clip", juce::String (clip));

    if (juce::File::isAbsolutePath (presetFilePath))
        url = url.withFileToUpload ("preset_file", juce::File (presetFilePath), "txt");

    url = url.withParameter ("user_email", ServiceFields::userEmail());
    fetchResponse (url, false);
}
