#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The program's settings file: the framework's properties file with a check in front of its
    writer.

    When the framework writes the file as XML it parses every value, to store XML values as
    elements, and its parser can hang or read past its buffer on some text (see `XmlTextCheck`).
    So no value the check refuses is ever kept: one read from the file or set with `setValue` is
    dropped at once (the key with it, logged), and each save first drops any that came in
    through `getAllProperties`. Everything else behaves as the framework's file does.

    Use the file through this type: `saveIfNeeded` and `save` hide the framework's own.
*/
class CheckedSettingsFile  : public juce::PropertiesFile
{
public:
    CheckedSettingsFile (const juce::File& file, const Options& options);

    /** Saves, without the values the check refuses, when something changed. */
    ~CheckedSettingsFile() override;

    /** Drops the refused values, then saves when something changed. */
    bool saveIfNeeded();

    /** Drops the refused values, then saves. */
    bool save();

protected:
    void propertyChanged() override;

private:
    void timerCallback() override;

    /** Removes every value the check refuses; true when there was one. */
    bool dropRefusedValues();

    JUCE_DECLARE_NON_COPYABLE (CheckedSettingsFile)
};
