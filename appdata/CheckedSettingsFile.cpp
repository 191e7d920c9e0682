#include "appdata/CheckedSettingsFile.h"

#include "appdata/ProblemReport.h"
#include "base/text/XmlNestingWalk.h"
#include "base/text/XmlTextCheck.h"

namespace
{
    // The framework's names for the file's elements.
    const juce::String documentTag ("PROPERTIES"), valueTag ("VALUE");

    /** True when an element in the tree holds text and elements side by side: the framework's
        single-line writer indents the element after the text, and indenting writes its line
        end, which in that format is a null pointer.
    */
    bool mixesTextAndElements (const juce::XmlElement& element)
    {
        auto holdsText = false, holdsElements = false;

        for (const auto* child : element.getChildIterator())
        {
            if (child->isTextElement())
            {
                holdsText = true;
            }
            else
            {
                holdsElements = true;

                if (mixesTextAndElements (*child))
                    return true;
            }
        }

        return holdsText && holdsElements;
    }

    // A value stored as an element lies below the document element and its "VALUE".
    constexpr int levelsAboveAValue = 2;

    /** True when the framework could store the value and read it back: text the check lets
        through which, should it parse as XML (and so be stored as an element), mixes no text and
        elements and leaves the file within the check's nesting bound.
    */
    bool isStorable (const juce::String& value)
    {
        if (! XmlTextCheck::isSafeToParse (value))
            return false;

        const auto asElement = XmlTextCheck::parse (value);
        return asElement == nullptr
            || (! mixesTextAndElements (*asElement) && XmlNestingWalk::depthOf (*asElement) + levelsAboveAValue <= XmlTextCheck::maxNestingDepth);
    }
}

const juce::String CheckedSettingsFile::keptAsideSuffix (".bad");

CheckedSettingsFile::CheckedSettingsFile (const juce::File& settingsFile, const Options& fileOptions)
    : juce::PropertiesFile (setAsideIfRefused (settingsFile), fileOptions)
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
    const juce::ScopedLock guard (getLock());
    auto& values = getAllProperties();
    auto dropped = false;

    for (int i = values.size(); --i >= 0;)
    {
        if (! isStorable (values.getAllValues()[i]))
        {
            const auto key = values.getAllKeys()[i];
            juce::Logger::writeToLog ("The setting " + key + " holds text the settings file cannot store; dropped");
            values.remove (i);
            dropped = true;
        }
    }

    return dropped;
}

juce::Result CheckedSettingsFile::checkFile (const juce::File& settingsFile)
{
    if (! settingsFile.exists())
        return juce::Result::ok();

    juce::MemoryBlock content;

    if (! settingsFile.loadFileAsData (content))
        return juce::Result::fail ("it cannot be read");

    const auto text = XmlTextCheck::toText (content.getData(), content.getSize());

    if (! text.has_value())
        return juce::Result::fail ("it holds text the XML reader cannot read safely");

    const auto document = XmlTextCheck::parse (*text);

    if (document == nullptr || ! document->hasTagName (documentTag))
        return juce::Result::fail ("it is no settings document");

    for (const auto* value : document->getChildWithTagNameIterator (valueTag))
        if (mixesTextAndElements (*value))
            return juce::Result::fail ("a value holds text beside elements");

    return juce::Result::ok();
}

juce::File CheckedSettingsFile::setAsideIfRefused (const juce::File& settingsFile)
{
    const auto check = checkFile (settingsFile);

    if (check.wasOk())
        return settingsFile;

    const auto keptAs = settingsFile.getSiblingFile (settingsFile.getFileName() + keptAsideSuffix);
    const auto moved = settingsFile.moveFileTo (keptAs);
    ProblemReport::report ("The settings file " + settingsFile.getFullPathName() + " is unreadable (" + check.getErrorMessage()
                           + "); " + (moved ? "kept as " + keptAs.getFileName() + ", starting with fresh settings"
                                            : juce::String ("could not move it aside, starting with fresh settings that are not saved")));
    return moved ? settingsFile : juce::File();
}
