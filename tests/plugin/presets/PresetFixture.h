#pragma once

#include "base/shell/ProgramConstants.h"
#include "plugin/presets/PresetFiles.h"
#include "support/presets/PresetTestProcessor.h"
#include "support/ServiceSwitchedOff.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

/** A fresh presets root and a processor named "Reverb" with helpers to lay out preset files. */
class PresetFixture  : public ::testing::Test
{
protected:
    juce::File pluginFolder() const                     { return userPresetsFolder.getChildFile ("Reverb"); }
    juce::File fileAt (const juce::String& relative) const  { return pluginFolder().getChildFile (relative); }

    juce::File writeFile (const juce::String& relative, const juce::String& text) const
    {
        const auto file = fileAt (relative);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    /** A usable preset file whose state sets "Size" to size. */
    juce::File writePreset (const juce::String& relative, float size = 0.5f) const
    {
        PresetTestProcessor maker;
        maker.size->setUnitValue (size);

        juce::MemoryBlock state;
        maker.getStateInformation (state);

        juce::XmlElement xml ("Preset");
        xml.setAttribute ("name", PresetFiles::presetNameOf (fileAt (relative)));
        xml.setAttribute ("product_name", "Reverb");
        xml.setAttribute ("product_version", "8.09");
        xml.setAttribute ("state", PresetFiles::toHexText (state));
        return writeFile (relative, xml.toString());
    }

    /** Names the files below the plug-in folder, relative to it, sorted. */
    juce::StringArray filesOnDisk() const
    {
        juce::StringArray names;

        for (const auto& file : pluginFolder().findChildFiles (juce::File::findFiles, true))
            names.add (file.getRelativePathFrom (pluginFolder()).replaceCharacter ('\\', '/'));

        names.sort (false);
        return names;
    }

    static void ageFile (const juce::File& file, int secondsAgo)
    {
        file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::seconds (secondsAgo));
    }

    TemporaryAppData appData;
    ServiceSwitchedOff noService;   // the library the scans reach asks the service for packs
    PresetTestProcessor processor;
};
