#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The program's settings file: the framework's properties file with a check in front of its
    reader and its writer.

    The framework's reader parses the whole file as XML, and writes each value that holds an
    element back into a string with its single-line writer, which dereferences a null pointer on
    an element that follows text inside another. So before the framework reads the file, the
    file is checked as a whole (`checkFile`); a file that fails, or cannot be read, is kept aside
    as "<name>.bad", logged, and the settings start empty.

    When the framework writes the file as XML it parses every value, to store XML values as
    elements, and its parser can hang or read past its buffer on some text (see `XmlTextCheck`).
    So no value the check refuses, nor one that would be stored as an element the reader could
    not write back, is ever kept: one read from the file or set with `setValue` is dropped at once
    (the key with it, logged), and each save first drops any that came in through
    `getAllProperties`. Everything else behaves as the framework's file does.

    Use the file through this type: `saveIfNeeded` and `save` hide the framework's own.
*/
class CheckedSettingsFile  : public juce::PropertiesFile
{
public:
    CheckedSettingsFile (const juce::File& settingsFile, const Options& fileOptions);

    /** Saves, without the values the check refuses, when something changed. */
    ~CheckedSettingsFile() override;

    /** Drops the refused values, then saves when something changed. */
    bool saveIfNeeded();

    /** Drops the refused values, then saves. */
    bool save();

    /** Fails unless the file is missing or is a settings document the framework can read back
        safely: text `XmlTextCheck` lets through, a "PROPERTIES" element, and below each of its
        "VALUE" elements no element that holds both text and elements.
    */
    static juce::Result checkFile (const juce::File& settingsFile);

    static const juce::String keptAsideSuffix;

protected:
    void propertyChanged() override;

private:
    void timerCallback() override;

    /** Removes every value the check refuses; true when there was one. */
    bool dropRefusedValues();

    /** The file itself, once a refused one has been kept aside; no file at all when a refused
        one stays where it is, so that the framework never reads it.
    */
    static juce::File setAsideIfRefused (const juce::File& settingsFile);

    JUCE_DECLARE_NON_COPYABLE (CheckedSettingsFile)
};
