/*
 * Takes a chosen audio file through a chain of checks, loads it through the effect's callback and
 * then rewrites the preset information. The checks come first, so a refused file leaves the old
 * preset information standing. Saving and uploading follow only for a privileged account and rely
 * on the new name being set already.
 */
#include "plugin/presets/CaptureImport.h"

#include "dsp/codecs/AudioFileFormats.h"
#include "plugin/frame/HostSupport.h"
#include "plugin/frame/InternalPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    // The version a new preset is stamped with: the program's, as the store compares numbers.
    constexpr float captureProductVersion = 8.09f;

    const juce::Identifier productNameProperty ("product_name"), productVersionProperty ("product_version"),
                           nameProperty ("name"), presetNameProperty ("preset_name"), idProperty ("id");

    juce::String fileNameOf (const juce::String& path)
    {
        // fromLastOccurrenceOf returns the whole text when the mark is absent, so either separator
        // works alone or mixed with the other.
        return path.fromLastOccurrenceOf ("\\", false, false).fromLastOccurrenceOf ("/", false, false);
    }
}

CaptureImport::CaptureImport (InternalPlugin& processorToUse, ImpulseLoader loader)
    : processor (processorToUse), loadImpulseFile (std::move (loader))
{
}

juce::String CaptureImport::extensionOf (const juce::String& path)
{
    const auto name = fileNameOf (path);
    // For "hall.v2.wav" this gives "wav". Without the test for a dot, a name such as "wav" would
    // count as its own extension.
    return name.containsChar ('.') ? name.fromLastOccurrenceOf (".", false, false) : juce::String();
}

bool CaptureImport::isCaptureExtension (const juce::String& extension)
{
    // Containing the type is enough, so "aiff" passes through "aif".
    for (auto* type : { "wav", "aif", "mp3" })
        if (extension.containsIgnoreCase (type))
            return true;

    return false;
}

CaptureImport::Outcome CaptureImport::importCapture (const juce::String& path)
{
    if (path.isEmpty() || ! isCaptureExtension (extensionOf (path)))
        return Outcome::ignored;

    // juce::File expects an absolute path; anything else becomes the empty file and ends as not
    // found below.
    const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

    if (! file.existsAsFile())
    {
        InternalPlugin::showNotification ("Capture Not Found!");
        return Outcome::failed;
    }

    // The order matters: the loader runs only on a file that a reader has opened, and a missing
    // loader counts as a failure.
    if (! holdsAudio (file) || loadImpulseFile == nullptr || ! loadImpulseFile (file))
    {
        InternalPlugin::showNotification ("Not An Audio File!");
        return Outcome::failed;
    }

    // Only the last extension goes, so "hall.v2.wav" names the preset "hall.v2".
    const auto name = fileNameOf (path).upToLastOccurrenceOf (".", false, false);
    renamePreset (name);

    if (! processor.shared->isPrivilegedAccount())
        return Outcome::imported;

    // A failed save or search still reports imported, because the capture is already loaded by
    // then.
    return saveAndUpload (name) ? Outcome::uploaded : Outcome::imported;
}

bool CaptureImport::holdsAudio (const juce::File& file) const
{
    juce::AudioFormatManager formats;
    AudioFileFormats::registerWith (formats);

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    // A recognised header is not enough: a file with no samples or no channels is refused as well.
    return reader != nullptr && reader->lengthInSamples > 0 && reader->numChannels > 0;
}

void CaptureImport::renamePreset (const juce::String& name)
{
    // A fresh preset: the old one's information, number and links do not describe it.
    processor.clearPresetInfo();

    auto info = processor.getPresetInfo();
    info.setProperty (productNameProperty, processor.getName(), nullptr);
    info.setProperty (productVersionProperty, (double) captureProductVersion, nullptr);
    info.setProperty (nameProperty, name, nullptr);
    info.setProperty (presetNameProperty, name, nullptr);
    info.removeProperty (idProperty, nullptr);
}

bool CaptureImport::saveAndUpload (const juce::String& name)
{
    if (! processor.savePreset())
    {
        InternalPlugin::showNotification ("Preset Not Saved!");
        return false;
    }

    // The upload needs the file's path, which savePreset does not return, so the file is looked up
    // by the name just given to the preset.
    const auto presetFile = searchPresetFile (processor, name);

    if (presetFile.isEmpty())
    {
        InternalPlugin::showNotification ("Preset Not Saved!");
        return false;
    }

    processor.serviceClient.uploadPreset (processor.getPresetInfo(), presetFile);
    return true;
}
