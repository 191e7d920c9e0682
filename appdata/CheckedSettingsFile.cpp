#include "appdata/CheckedSettingsFile.h"

#include "base/text/XmlTextCheck.h"

CheckedSettingsFile::CheckedSettingsFile (const juce::File& file, const Options& options)
    : juce::PropertiesFile (file, options)
{
    if (dropRefusedValues())
        setNeedsToBeSaved (true);
}

CheckedSettingsFile::~CheckedSettingsFile()
{
    // The framework's destructor saves too; by then nothing is left to save.
    saveIfNeeded();
}

bool CheckedSettingsFile::saveIfNeeded()
{
    if (dropRefusedValues())
        setNeedsToBeSaved (true);

    return juce::PropertiesFile::saveIfNeeded();
}

bool CheckedSettingsFile::save()
{
    dropRefusedValues();
    return juce::PropertiesFile::save();
}

void CheckedSettingsFile::propertyChanged()
{
    dropRefusedValues();
    juce::PropertiesFile::propertyChanged();
}

void CheckedSettingsFile::timerCallback()
{
    saveIfNeeded();
}

bool CheckedSettingsFile::dropRefusedValues()
{
    const juce::ScopedLock lock (getLock());
    auto& values = getAllProperties();
    auto dropped = false;

    for (int i = values.size(); --i >= 0;)
    {
        if (! XmlTextCheck::isSafeToParse (values.getAllValues()[i]))
        {
            const auto key = values.getAllKeys()[i];
            juce::Logger::writeToLog ("The setting " + key + " holds text the settings file cannot store; dropped");
            values.remove (i);
            dropped = true;
        }
    }

    return dropped;
}
