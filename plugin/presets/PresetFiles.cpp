#include "plugin/presets/PresetFiles.h"

#include "appdata/SafeFileWrite.h"
#include "base/text/PathNameCheck.h"
#include "base/text/XmlTextCheck.h"

const juce::String PresetFiles::extension (".fx");

namespace
{
    const juce::String presetPattern ("*.fx");

    // What the framework's temporary file puts between the target's name and its random number.
    const juce::String temporaryMarker ("_temp");

    bool isRefusedName (const juce::String& name)
    {
        return name.trim().isEmpty() || PathNameCheck::checkName (name).failed() || juce::File::isAbsolutePath (name);
    }
}

juce::String PresetFiles::fileNameFor (const juce::String& name)
{
    // A ":" is one of the characters the legal file name drops: only the rest is judged first.
    if (isRefusedName (name.removeCharacters (":")))
        return {};

    const auto legal = juce::File::createLegalFileName (name);
    return isRefusedName (legal) ? juce::String() : legal;
}

juce::File PresetFiles::childWithin (const juce::File& folder, const juce::String& name, const juce::String& fileExtension)
{
    const auto fileName = fileNameFor (name);

    if (fileName.isEmpty())
        return {};

    const auto child = folder.getChildFile (fileName + fileExtension);
    return child.isAChildOf (folder) ? child : juce::File();
}

juce::String PresetFiles::presetNameOf (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::String PresetFiles::toHexText (const juce::MemoryBlock& block)
{
    return juce::String::toHexString (block.getData(), (int) block.getSize(), 1);
}

juce::MemoryBlock PresetFiles::fromHexText (const juce::String& text)
{
    // The framework's hex reader takes every letter for a digit; only 0-9, a-f and A-F count here.
    juce::MemoryOutputStream bytes ((size_t) text.length() / 2);
    auto pending = -1;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);

        if (digit < 0)
            continue;

        if (pending < 0)
        {
            pending = digit;
        }
        else
        {
            bytes.writeByte ((char) ((pending << 4) | digit));
            pending = -1;
        }
    }

    return bytes.getMemoryBlock();
}

bool PresetFiles::isTemporarySibling (const juce::File& file)
{
    const auto name = presetNameOf (file);
    const auto marker = name.lastIndexOf (temporaryMarker);

    if (marker <= 0)
        return false;

    const auto digits = name.substring (marker + temporaryMarker.length());
    return digits.isNotEmpty() && digits.containsOnly ("0123456789abcdef");
}

void PresetFiles::ensureFolder (const juce::File& folder)
{
    if (folder.existsAsFile())
        folder.deleteFile();

    folder.createDirectory();
}

bool PresetFiles::writeXml (const juce::XmlElement& xml, const juce::File& target)
{
    const auto text = xml.toString();

    if (! replaceFileContent (target, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return false;

    target.setLastModificationTime (juce::Time::getCurrentTime());
    return true;
}

bool PresetFiles::isTooLarge (const juce::File& file)
{
    return file.getSize() > largestPresetFileBytes;
}

std::optional<juce::String> PresetFiles::readText (const juce::File& file)
{
    return XmlTextCheck::readText (file);
}

std::unique_ptr<juce::XmlElement> PresetFiles::parse (const juce::String& text)
{
    return juce::parseXML (text);
}

juce::File PresetFiles::findNewestAndRemoveOthers (const juce::File& folder, const juce::String& fileName)
{
    auto found = folder.findChildFiles (juce::File::findFiles, true, fileName);

    if (found.isEmpty())
        return {};

    auto newest = found.getFirst();

    for (const auto& file : found)
        if (file.getLastModificationTime() > newest.getLastModificationTime())
            newest = file;

    for (const auto& file : found)
        if (file != newest)
            file.deleteFile();

    return newest;
}

void PresetFiles::addPresetNamesBelow (const juce::File& folder, juce::StringArray& names)
{
    if (! folder.isDirectory())
        return;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, presetPattern, juce::File::findFiles))
        if (const auto name = presetNameOf (entry.getFile()); name.isNotEmpty() && ! isTemporarySibling (entry.getFile()))
            names.addIfNotAlreadyThere (name);
}

juce::StringArray PresetFiles::presetNamesIn (const juce::File& folder)
{
    juce::StringArray names;

    if (folder.isDirectory())
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, presetPattern))
            names.add (presetNameOf (file));

    names.sortNatural();
    return names;
}
