/*
 * Installs the style sheet and, independently of that, finds a processor's preset file on disk.
 */
#include "plugin/frame/HostSupport.h"

#include "base/shell/ProgramConstants.h"
#include "base/style/StyleSheet.h"

void installStyleSheet()
{
    StyleSheet::getInstalled();
}

juce::String searchPresetFile (const juce::AudioProcessor& processor, const juce::String& presetName)
{
    const auto folder = userPresetsFolder.getChildFile (processor.getName());

    if (presetName.isEmpty() || ! folder.isDirectory())
        return {};

    // Copies of one name in several packs are not compared: the first that the recursive walk
    // reaches wins.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, presetName + ".fx", juce::File::findFiles))
        return entry.getFile().getFullPathName();

    return {};
}
