#include "base/text/XmlTextCheck.h"

#include "base/text/Utf8Check.h"
#include "base/text/XmlNestingWalk.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{
    constexpr std::string_view byteOrderMark ("\xef\xbb\xbf"), declarationStart ("<?xml"),
                               declarationEnd ("?>"), commentStart ("<!--"), cdataStart ("<![CDATA[");

    bool isXmlSpace (char c) noexcept    { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    /** Where the markup after text begins: past a byte-order mark, leading white space and an
        XML declaration. npos when a declaration is left open.
    */
    size_t skipDeclaration (std::string_view text) noexcept
    {
        size_t position = text.substr (0, byteOrderMark.size()) == byteOrderMark ? byteOrderMark.size() : 0;

        while (position < text.size() && isXmlSpace (text[position]))
            ++position;

        const auto afterStart = position + declarationStart.size();

        if (text.compare (position, declarationStart.size(), declarationStart) != 0
             || afterStart >= text.size() || ! (isXmlSpace (text[afterStart]) || text[afterStart] == '?'))
            return position;

        const auto end = text.find (declarationEnd, afterStart);
        return end == std::string_view::npos ? end : end + declarationEnd.size();
    }

    bool startsAt (std::string_view text, size_t position, std::string_view prefix) noexcept
    {
        return text.compare (position, prefix.size(), prefix) == 0;
    }

    // The longest digit runs of a reference to U+10FFFF ("1114111", "10FFFF").
    constexpr size_t maxDecimalDigits = 7, maxHexDigits = 6;
    constexpr std::uint32_t highestCodePoint = 0x10ffff;

    /** True when the character reference at position ("&#" …) is whole and names a character a
        string can hold: the parser steps past the end of the text after a reference left open,
        and writes whatever number it read as a character.
    */
    bool isValidCharacterReference (std::string_view text, size_t position) noexcept
    {
        position += 2;
        const auto isHex = position < text.size() && (text[position] == 'x' || text[position] == 'X');
        const auto base = isHex ? 16u : 10u;
        const auto maxDigits = isHex ? maxHexDigits : maxDecimalDigits;
        position += isHex ? 1 : 0;

        std::uint32_t value = 0;
        size_t numDigits = 0;

        for (; position < text.size() && text[position] != ';'; ++position, ++numDigits)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[position]);

            if (digit < 0 || (unsigned) digit >= base || numDigits == maxDigits)
                return false;

            value = value * base + (std::uint32_t) digit;
        }

        return position < text.size() && numDigits > 0 && value > 0 && value <= highestCodePoint
            && ! (value >= 0xd800 && value <= 0xdfff);
    }
}

bool XmlTextCheck::isSafeToParse (const void* data, size_t numBytes) noexcept
{
    if (! Utf8Check::isWellFormed (data, numBytes))
        return false;

    const std::string_view text (static_cast<const char*> (data), numBytes);
    auto position = skipDeclaration (text);

    if (position == std::string_view::npos)
        return false;   // an XML declaration left open

    // Every "<" is looked at, inside comments and CDATA sections too: the parser may take a
    // comment's opening for part of a damaged tag and read on where this check would skip.
    // The next "<" and "&" are each found with one fast search and kept until they are passed.
    auto nextLess = text.find ('<', position), nextAmpersand = text.find ('&', position);

    while (nextLess != std::string_view::npos || nextAmpersand != std::string_view::npos)
    {
        if (nextAmpersand < nextLess)
        {
            if (startsAt (text, nextAmpersand, "&#") && ! isValidCharacterReference (text, nextAmpersand))
                return false;

            // Without a document type the parser takes the rest up to the next ";" for the text
            // of an unknown entity, and text that begins with "<" for markup to read, past its
            // end where it holds a character reference.
            if (startsAt (text, nextAmpersand, "&<"))
                return false;

            nextAmpersand = text.find ('&', nextAmpersand + 1);
            continue;
        }

        const auto opensDeclaration = startsAt (text, nextLess, "<!") && ! startsAt (text, nextLess, commentStart)
                                       && ! startsAt (text, nextLess, cdataStart);

        if (opensDeclaration || startsAt (text, nextLess, "<?"))
            return false;

        nextLess = text.find ('<', nextLess + 1);
    }

    // The text becomes a string without its byte-order mark (see `Utf8Check::toString`), which the
    // parser then reads.
    const auto withoutMark = text.substr (0, byteOrderMark.size()) == byteOrderMark ? text.substr (byteOrderMark.size()) : text;
    return XmlNestingWalk::staysWithin (withoutMark.data(), withoutMark.size(), maxNestingDepth);
}

bool XmlTextCheck::isSafeToParse (const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    return isSafeToParse (bytes, std::strlen (bytes));
}

std::optional<juce::String> XmlTextCheck::toText (const void* data, size_t numBytes)
{
    if (! isSafeToParse (data, numBytes))
        return std::nullopt;

    return Utf8Check::toString (data, numBytes);
}

std::optional<juce::String> XmlTextCheck::readText (const juce::File& file)
{
    juce::MemoryBlock content;

    if (! file.loadFileAsData (content))
        return std::nullopt;

    return toText (content.getData(), content.getSize());
}

std::unique_ptr<juce::XmlElement> XmlTextCheck::parse (const juce::String& text)
{
    return isSafeToParse (text) ? juce::parseXML (text) : nullptr;
}

std::unique_ptr<juce::XmlElement> XmlTextCheck::parse (const juce::File& file)
{
    if (const auto text = readText (file))
        return juce::parseXML (*text);

    return nullptr;
}
