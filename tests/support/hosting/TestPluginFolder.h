#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A temporary folder holding copies of the VST3 test plug-ins, for tests that scan and host
    them. The folder and everything in it is deleted with the object.

    The plug-ins: "Test Gain" (a stereo gain of -12 to 12 dB), "Test Twelve" (twelve parameters
    with varied texts) and "Test Broken" (which scans, but cannot be loaded once
    breakBrokenPlugin() has taken its bundle away).
*/
class TestPluginFolder
{
public:
    static constexpr const char* gainName = "Test Gain";
    static constexpr const char* twelveName = "Test Twelve";
    static constexpr const char* brokenName = "Test Broken";

    TestPluginFolder();
    ~TestPluginFolder();

    const juce::File& getFolder() const noexcept    { return folder; }

    /** Scans the folder with the VST3 format into the list; returns the files that failed. */
    juce::StringArray scanInto (juce::KnownPluginList& list) const;

    /** The scanned description of the named plug-in, or none. */
    static std::unique_ptr<juce::PluginDescription> findType (const juce::KnownPluginList& list, const juce::String& name);

    /** Removes the broken plug-in's bundle, so that a scanned description of it no longer loads. */
    void breakBrokenPlugin() const;

    /** Creates an instance synchronously on the message thread, as the hosting code does; on
        failure returns none and sets the error text. */
    static std::unique_ptr<juce::AudioPluginInstance> createInstance (const juce::PluginDescription& description,
                                                                      double sampleRate, int blockSize,
                                                                      juce::String& error);

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TestPluginFolder)
};
