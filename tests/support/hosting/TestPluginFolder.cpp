#include "support/hosting/TestPluginFolder.h"

#include "support/LoopbackOnlyNetwork.h"

namespace
{
    const juce::File builtBundles { QUORLANE_TEST_PLUGIN_BUNDLES };

    // The bundle of the "Test Broken" target, named after its product name in TestTargets.cmake.
    constexpr const char* brokenBundleName = "QuorlaneTestBroken.vst3";
}

TestPluginFolder::TestPluginFolder()
    // A name of its own per instance: test programs run side by side, and two that shared a
    // folder would overwrite (and delete) the bundles the other has loaded.
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("QuorlaneTestPlugins-" + juce::Uuid().toString()))
{
    // The test plug-ins are built on the program's code, which announces itself when loaded.
    LoopbackOnlyNetwork::expectAnnouncementsOfLoadedModules();
    folder.createDirectory();

    for (const auto& entry : juce::RangedDirectoryIterator (builtBundles, false, "*.vst3", juce::File::findDirectories))
        entry.getFile().copyDirectoryTo (folder.getChildFile (entry.getFile().getFileName()));
}

TestPluginFolder::~TestPluginFolder()
{
    folder.deleteRecursively();
}

juce::StringArray TestPluginFolder::scanInto (juce::KnownPluginList& list) const
{
    juce::VST3PluginFormat format;
    juce::PluginDirectoryScanner scanner (list, format, juce::FileSearchPath (folder.getFullPathName()),
                                          true, juce::File(), false);
    juce::String nameOfPluginBeingScanned;

    while (scanner.scanNextFile (true, nameOfPluginBeingScanned))
    {
    }

    return scanner.getFailedFiles();
}

std::unique_ptr<juce::PluginDescription> TestPluginFolder::findType (const juce::KnownPluginList& list, const juce::String& name)
{
    for (const auto& type : list.getTypes())
        if (type.name == name)
            return std::make_unique<juce::PluginDescription> (type);

    return {};
}

void TestPluginFolder::breakBrokenPlugin() const
{
    folder.getChildFile (brokenBundleName).deleteRecursively();
}

std::unique_ptr<juce::AudioPluginInstance> TestPluginFolder::createInstance (const juce::PluginDescription& description,
                                                                             double sampleRate, int blockSize,
                                                                             juce::String& error)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());

    return formats.createPluginInstance (description, sampleRate, blockSize, error);
}
