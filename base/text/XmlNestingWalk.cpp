#include "base/text/XmlNestingWalk.h"

#include <algorithm>
#include <string_view>

namespace
{
    /** One walk over a text, step for step as the framework's `XmlDocument` reads it. */
    class Walk
    {
    public:
        Walk (std::string_view textToWalk, int deepestAllowed) noexcept
            : text (textToWalk), maxDepth (deepestAllowed)
        {
        }

        bool staysWithin() noexcept
        {
            skipWhiteSpace();

            if (! outOfData && startsWith ("<?xml"))
            {
                const auto end = text.find ("?>", position);

                if (end == std::string_view::npos)
                    return true;    // the parser refuses a header left open

                position = end + 2;
                skipWhiteSpace();
            }

            readElement();
            return ! tooDeep;
        }

    private:
        std::string_view text;
        size_t position = 0;
        int depth = 0;
        const int maxDepth;

        // Once the parser finds its input at an end, it makes no element more and returns from
        // every one it is in.
        bool outOfData = false, tooDeep = false;

        bool atEnd() const noexcept     { return position >= text.size(); }

        char byteAt (size_t offset) const noexcept
        {
            return position + offset < text.size() ? text[position + offset] : '\0';
        }

        bool startsWith (std::string_view prefix) const noexcept
        {
            return text.compare (position, prefix.size(), prefix) == 0;
        }

        size_t characterLength() const noexcept
        {
            const auto lead = (unsigned char) text[position];
            return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        }

        juce::juce_wchar character() const noexcept
        {
            if (atEnd() || position + characterLength() > text.size())
                return 0;

            return juce::CharPointer_UTF8 (text.data() + position).getAndAdvance();
        }

        void advance() noexcept     { position = std::min (text.size(), position + characterLength()); }

        /** Moves past the next `marker` at or after `offset`; false, out of data, without one. */
        bool skipPast (size_t offset, std::string_view marker) noexcept
        {
            const auto end = text.find (marker, position + offset);

            if (end == std::string_view::npos)
            {
                outOfData = true;
                return false;
            }

            position = end + marker.size();
            return true;
        }

        // The parser's own identifier characters: a table below U+00A0, the C library above it.
        static bool isIdentifierCharacter (juce::juce_wchar c) noexcept
        {
            if (c < 0x80)
                return juce::CharacterFunctions::isLetterOrDigit ((char) c) || c == '_' || c == '-' || c == ':' || c == '.';

            return c >= 0xa0 && juce::CharacterFunctions::isLetterOrDigit (c);
        }

        void skipToken() noexcept
        {
            while (! atEnd() && isIdentifierCharacter (character()))
                advance();
        }

        void skipWhiteSpace() noexcept
        {
            for (;;)
            {
                while (! atEnd() && juce::CharacterFunctions::isWhitespace (character()))
                    advance();

                if (atEnd())
                {
                    outOfData = true;
                    return;
                }

                if (startsWith ("<!--"))
                {
                    if (! skipPast (4, "-->"))
                        return;
                }
                else if (startsWith ("<?"))
                {
                    if (! skipPast (2, "?>"))
                        return;
                }
                else
                {
                    return;
                }
            }
        }

        /** An entity or character reference, which ends at its first ";": the check lets
            through only whole character references and no entity whose name the parser would
            read as markup, and the parser takes any other name for text.
        */
        void skipReference() noexcept
        {
            skipPast (1, ";");
        }

        char readCharacter() noexcept
        {
            if (atEnd())
            {
                outOfData = true;
                return '\0';
            }

            const auto c = text[position];
            advance();
            return c;
        }

        /** Moves to the first of two bytes from here on, or to the end. Both are searched for
            with the library's fast byte search: values and text run long, and hold nothing else
            the parser looks at.
        */
        void moveToFirstOf (char first, char second) noexcept
        {
            const auto firstAt = std::min (text.find (first, position), text.size());
            const auto secondAt = text.substr (position, firstAt - position).find (second);
            position = secondAt == std::string_view::npos ? firstAt : position + secondAt;
        }

        void skipQuotedValue() noexcept
        {
            const auto quote = readCharacter();

            while (! outOfData)
            {
                moveToFirstOf (quote, '&');

                if (atEnd())
                {
                    outOfData = true;
                    return;
                }

                if (text[position] == quote)
                {
                    ++position;
                    return;
                }

                skipReference();
            }
        }

        /** As `XmlDocument::readNextElement`: false where the parser returns no element. */
        bool readElement() noexcept
        {
            skipWhiteSpace();

            if (outOfData || text[position] != '<')
                return false;

            ++position;
            const auto nameStart = position;
            skipToken();

            if (position == nameStart)
            {
                skipWhiteSpace();
                const auto retriedStart = position;
                skipToken();

                if (position == retriedStart)
                    return false;
            }

            // A named tag is an element, one level below those it is in.
            if (depth + 1 > maxDepth)
            {
                tooDeep = true;
                return false;
            }

            for (;;)
            {
                skipWhiteSpace();
                const auto c = character();

                if (c == '/' && byteAt (1) == '>')
                {
                    position += 2;
                    return true;
                }

                if (c == '>')
                {
                    ++position;
                    readChildren();
                    return true;
                }

                if (! isIdentifierCharacter (c))
                    return true;    // a tag the parser gives up on: what follows is text

                skipToken();
                skipWhiteSpace();

                if (readCharacter() != '=')
                    return true;

                skipWhiteSpace();

                if (byteAt (0) != '"' && byteAt (0) != '\'')
                    return true;

                skipQuotedValue();
            }
        }

        /** As `XmlDocument::readChildElements`, one level deeper. */
        void readChildren() noexcept
        {
            ++depth;

            while (! tooDeep && ! outOfData)
            {
                const auto beforeSpace = position;
                skipWhiteSpace();

                if (outOfData)
                    break;

                if (text[position] != '<')
                {
                    position = beforeSpace;
                    readCharacters();
                }
                else if (byteAt (1) == '/')
                {
                    // The closing tag. Without a ">" after it the parser stays there, and every
                    // element it is in ends at the same place.
                    if (const auto end = text.find ('>', position); end != std::string_view::npos)
                        position = end + 1;
                    else
                        outOfData = true;

                    break;
                }
                else if (startsWith ("<![CDATA["))
                {
                    skipPast (9, "]]>");
                }
                else if (! readElement())
                {
                    break;
                }
            }

            --depth;
        }

        /** A character block, up to the next markup that is not a comment. */
        void readCharacters() noexcept
        {
            while (! outOfData)
            {
                moveToFirstOf ('<', '&');

                if (atEnd())
                {
                    outOfData = true;
                    return;
                }

                if (text[position] == '&')
                    skipReference();
                else if (startsWith ("<!--"))
                    skipPast (4, "-->");
                else
                    return;
            }
        }
    };
}

bool XmlNestingWalk::staysWithin (const char* data, size_t numBytes, int maxDepth) noexcept
{
    // The parser reads a string, which ends at its first null.
    const auto length = std::find (data, data + numBytes, '\0') - data;
    return Walk (std::string_view (data, (size_t) length), maxDepth).staysWithin();
}

int XmlNestingWalk::depthOf (const juce::XmlElement& element)
{
    auto deepest = 0;

    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = std::max (deepest, depthOf (*child));

    return deepest + 1;
}
