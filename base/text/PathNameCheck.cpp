#include "base/text/PathNameCheck.h"

#include "base/text/Utf8Check.h"

#include <algorithm>
#include <vector>

namespace
{
    constexpr std::string_view separators ("/\\");

    /** True for C0 and C1 control characters and DEL, in UTF-8 (C1 characters are C2 80 to C2 9F). */
    bool holdsControlCharacter (std::string_view text) noexcept
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto byte = (unsigned char) text[i];

            if (byte < 0x20 || byte == 0x7f || (byte == 0xc2 && i + 1 < text.size() && (unsigned char) text[i + 1] < 0xa0))
                return true;
        }

        return false;
    }

    /** The names of a text split at any of the separators, empty ones included. */
    std::vector<std::string_view> split (std::string_view text, std::string_view at)
    {
        std::vector<std::string_view> names;

        for (size_t start = 0;;)
        {
            const auto end = std::min (text.find_first_of (at, start), text.size());
            names.push_back (text.substr (start, end - start));

            if (end == text.size())
                return names;

            start = end + 1;
        }
    }
}

juce::Result PathNameCheck::checkName (std::string_view name)
{
    if (! Utf8Check::isWellFormed (name.data(), name.size()))
        return juce::Result::fail ("is no UTF-8 text");

    if (name.empty())
        return juce::Result::fail ("is empty");

    if (name.size() > longestNameBytes)
        return juce::Result::fail ("is longer than " + juce::String (longestNameBytes) + " bytes");

    if (name == "." || name == "..")
        return juce::Result::fail ("is \".\" or \"..\"");

    // The framework takes a path or a file name that starts with "~" for a home folder ("~name"
    // for that user's, and for a path below the working directory when there is no such user).
    if (name.front() == '~')
        return juce::Result::fail ("begins with \"~\"");

    if (name.find_first_of (separators) != std::string_view::npos)
        return juce::Result::fail ("holds a separator");

    // On Windows "name:stream" names an alternate data stream of the file "name", and "c:name"
    // a path on drive C: a ":" has no place in one plain name.
    if (name.find (':') != std::string_view::npos)
        return juce::Result::fail ("holds a \":\"");

    if (holdsControlCharacter (name))
        return juce::Result::fail ("holds a control character");

    return juce::Result::ok();
}

juce::Result PathNameCheck::checkName (const juce::String& name)
{
    return checkName (std::string_view (name.toRawUTF8()));
}

juce::Result PathNameCheck::checkRelativePath (std::string_view path)
{
    if (path.size() > longestNameBytes)
        return juce::Result::fail ("is longer than " + juce::String (longestNameBytes) + " bytes");

    if (path.size() >= 2 && juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':')
        return juce::Result::fail ("starts with a drive");

    // Every name but an empty one after a final "/" (a folder).
    const auto body = ! path.empty() && path.back() == '/' ? path.substr (0, path.size() - 1) : path;

    for (const auto name : split (body, "/"))
        if (const auto check = checkName (name); check.failed())
            return check;

    return juce::Result::ok();
}

std::optional<std::string> PathNameCheck::decodeEscapes (std::string_view encoded)
{
    std::string bytes;
    bytes.reserve (encoded.size());

    for (size_t i = 0; i < encoded.size(); ++i)
    {
        const auto high = i + 2 < encoded.size() ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) encoded[i + 1]) : -1;
        const auto low = i + 2 < encoded.size() ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) encoded[i + 2]) : -1;

        if (encoded[i] == '%' && high >= 0 && low >= 0)
        {
            bytes.push_back ((char) ((high << 4) | low));
            i += 2;
        }
        else
        {
            bytes.push_back (encoded[i] == '+' ? ' ' : encoded[i]);
        }
    }

    if (bytes.find ('\0') != std::string::npos || ! Utf8Check::isWellFormed (bytes.data(), bytes.size()))
        return std::nullopt;

    return bytes;
}

std::optional<juce::StringArray> PathNameCheck::addressPathNames (const juce::String& encodedPath)
{
    const auto decoded = decodeEscapes (encodedPath.toRawUTF8());

    if (! decoded || decoded->empty())
        return std::nullopt;

    juce::StringArray names;

    for (const auto name : split (*decoded, separators))
    {
        if (checkName (name).failed())
            return std::nullopt;

        names.add (juce::String::fromUTF8 (name.data(), (int) name.size()));
    }

    return names;
}
