/*
 * Screens XML text before JUCE's parser sees it, and wraps that parser so that its callers share
 * one check. The bytes must first be well-formed UTF-8; a single forward scan then steps over the
 * declaration, comments and CDATA sections and looks at what follows each other '<'. A position of
 * npos stands for a section left open. Refused input comes back as false, nullopt or nullptr,
 * without a reason.
 */
#include "app/text/XmlTextCheck.h"

#include "app/text/Utf8Check.h"

#include <cstring>
#include <string_view>

namespace
{
    constexpr std::string_view byteOrderMark ("\xef\xbb\xbf"), declarationStart ("<?xml"),
                               declarationEnd ("?>"), commentStart ("<!--"), commentEnd ("-->"),
                               cdataStart ("<![CDATA["), cdataEnd ("]]>");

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

        // A space or '?' must follow the name, so "<?xml-stylesheet" is not taken for a
        // declaration; the scan then meets it as markup and refuses it.
        if (text.compare (position, declarationStart.size(), declarationStart) != 0
             || afterStart >= text.size() || ! (isXmlSpace (text[afterStart]) || text[afterStart] == '?'))
            return position;

        const auto end = text.find (declarationEnd, afterStart);
        return end == std::string_view::npos ? end : end + declarationEnd.size();
    }

    /** Past the end of a section opened at position, or npos when it is never closed. */
    size_t skipSection (std::string_view text, size_t position, std::string_view start, std::string_view end) noexcept
    {
        // The search starts behind the opening mark so that the two marks cannot share characters:
        // "<!-->" counts as still open.
        const auto close = text.find (end, position + start.size());
        return close == std::string_view::npos ? close : close + end.size();
    }

    // The position must not exceed the text's size: compare would throw, and an exception leaving
    // a noexcept function ends the program.
    bool startsAt (std::string_view text, size_t position, std::string_view prefix) noexcept
    {
        return text.compare (position, prefix.size(), prefix) == 0;
    }
}

bool XmlTextCheck::isSafeToParse (const void* data, size_t numBytes) noexcept
{
    if (! Utf8Check::isWellFormed (data, numBytes))
        return false;

    const std::string_view text (static_cast<const char*> (data), numBytes);
    auto position = skipDeclaration (text);

    while (position < text.size())
    {
        position = text.find ('<', position);

        if (position == std::string_view::npos)
            return true;

        // Comments and CDATA sections have to be tested first, as they also begin with "<!".
        // Whatever else begins with "<!" or "<?", such as a DOCTYPE, is refused.
        if (startsAt (text, position, commentStart))
            position = skipSection (text, position, commentStart, commentEnd);
        else if (startsAt (text, position, cdataStart))
            position = skipSection (text, position, cdataStart, cdataEnd);
        else if (position + 1 < text.size() && (text[position + 1] == '!' || text[position + 1] == '?'))
            return false;
        else
            ++position;
    }

    // An open declaration, comment or section leaves the position at npos.
    return position == text.size();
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

    // An unreadable file and refused content both give nullopt, so a caller cannot tell them
    // apart.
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
    // readText has already checked the content; going through the String overload would scan it a
    // second time.
    if (const auto text = readText (file))
        return juce::parseXML (*text);

    return nullptr;
}
