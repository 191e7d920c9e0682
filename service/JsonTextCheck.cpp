/*
 * Checks that a text is exactly one JSON value within limits on nesting and number length, without
 * building anything from it. The main loop skips white space, peeks at one character and lets the
 * current expectation decide which token may follow; the scanner then consumes that token or
 * fails. Open containers sit on an explicit stack rather than in recursive calls, so deep nesting
 * doesn't use up the call stack. The first mismatch ends the check with false.
 */
#include "service/JsonTextCheck.h"

#include <cstring>
#include <vector>

namespace
{
    bool isJsonSpace (char c) noexcept    { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool isDigit (char c) noexcept        { return c >= '0' && c <= '9'; }

    bool isHexDigit (char c) noexcept
    {
        return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    /** Reads JSON's tokens from the text; each `read…` consumes one token or fails. */
    class Scanner
    {
    public:
        Scanner (const char* text, std::size_t numBytes) noexcept : p (text), end (text + numBytes) {}

        void skipSpace() noexcept                { while (p < end && isJsonSpace (*p)) ++p; }
        bool atEnd() const noexcept              { return p == end; }
        // Gives a null character at the end, which starts no token, so a text that breaks off
        // fails in the ordinary branches.
        char peek() const noexcept               { return p < end ? *p : '\0'; }
        // Has no bounds check: call it only after peek has returned a character that was
        // recognised.
        void advance() noexcept                  { ++p; }

        // The caller has already seen the opening quote, which is skipped unchecked.
        bool readString() noexcept
        {
            ++p;

            while (p < end)
            {
                const auto c = *p++;

                if (c == '"')
                    return true;

                // The cast matters where char is signed: bytes from 0x80 up would be negative and
                // be refused as control characters.
                if ((unsigned char) c < 0x20 || (c == '\\' && ! readEscape()))
                    return false;
            }

            return false;
        }

        bool readNumber() noexcept
        {
            if (peek() == '-')
                ++p;

            // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is then
            // refused because a comma, a close or the end must follow.
            if (peek() == '0')
                ++p;
            else if (readDigits (JsonTextCheck::maximumIntegerDigits) == 0)
                return false;

            if (peek() == '.')
            {
                ++p;

                if (readDigits (-1) == 0)
                    return false;
            }

            if (peek() == 'e' || peek() == 'E')
            {
                ++p;

                if (peek() == '+' || peek() == '-')
                    ++p;

                if (readDigits (JsonTextCheck::maximumExponentDigits) == 0)
                    return false;
            }

            return true;
        }

        bool readLiteral() noexcept
        {
            for (const auto* word : { "true", "false", "null" })
            {
                const auto length = std::strlen (word);

                // The length is compared first so that memcmp never reads beyond the end of the
                // text.
                if ((std::size_t) (end - p) >= length && std::memcmp (p, word, length) == 0)
                {
                    p += length;
                    return true;
                }
            }

            return false;
        }

    private:
        bool readEscape() noexcept
        {
            if (p == end)
                return false;

            const auto c = *p++;

            // strchr also finds the terminating null of its list, so a null character in the text
            // has to be excluded separately.
            if (std::strchr ("\"\\/bfnrt", c) != nullptr && c != '\0')
                return true;

            if (c != 'u' || end - p < 4)
                return false;

            for (int i = 0; i < 4; ++i)
                if (! isHexDigit (*p++))
                    return false;

            return true;
        }

        /** Reads digits; 0 when there are none or more than `limit` (no limit when negative). */
        int readDigits (int limit) noexcept
        {
            int count = 0;

            while (p < end && isDigit (*p))
            {
                ++p;

                // Stops at the first digit over the limit: with a limit of 3, "1234" gives 0,
                // which callers treat like no digits at all.
                if (++count > limit && limit >= 0)
                    return 0;
            }

            return count;
        }

        const char* p;
        const char* end;
    };

    /** What the grammar allows next. */
    enum class Expect { value, valueOrClose, key, keyOrClose, colon, commaOrClose };
}

bool JsonTextCheck::isReadable (const char* text, std::size_t numBytes, int maximumDepth)
{
    if (text == nullptr)
        return false;

    Scanner scanner (text, numBytes);
    // One entry per open container: true for an object, false for an array.
    std::vector<bool> open;
    auto expect = Expect::value;

    const auto closeContainer = [&]
    {
        scanner.advance();
        open.pop_back();
        expect = Expect::commaOrClose;
    };

    for (;;)
    {
        scanner.skipSpace();

        // An empty stack here means the outermost value is finished, so only white space may have
        // followed it. Returning now also guarantees that open.back() below has an entry to read.
        if (expect == Expect::commaOrClose && open.empty())
            return scanner.atEnd();

        const auto c = scanner.peek();

        switch (expect)
        {
            case Expect::valueOrClose:
            case Expect::value:
                if (expect == Expect::valueOrClose && c == ']')
                {
                    closeContainer();
                }
                else if (c == '[' || c == '{')
                {
                    // Tested before the push, so maximumDepth is the number of containers that may
                    // be open together: with 1, "[1]" passes and "[[1]]" fails at the second
                    // bracket.
                    if ((int) open.size() >= maximumDepth)
                        return false;

                    scanner.advance();
                    open.push_back (c == '{');
                    expect = c == '{' ? Expect::keyOrClose : Expect::valueOrClose;
                }
                else if (c == '"' ? scanner.readString()
                         : (c == '-' || isDigit (c)) ? scanner.readNumber()
                         : scanner.readLiteral())
                {
                    expect = Expect::commaOrClose;
                }
                else
                {
                    return false;
                }
                break;

            case Expect::keyOrClose:
            case Expect::key:
                if (expect == Expect::keyOrClose && c == '}')
                {
                    closeContainer();
                }
                else if (c == '"' && scanner.readString())
                {
                    expect = Expect::colon;
                }
                else
                {
                    return false;
                }
                break;

            case Expect::colon:
                if (c != ':')
                    return false;

                scanner.advance();
                expect = Expect::value;
                break;

            case Expect::commaOrClose:
                if (c == (open.back() ? '}' : ']'))
                {
                    closeContainer();
                }
                else if (c == ',')
                {
                    scanner.advance();
                    // Neither choice admits a close, which is how the trailing commas in "[1,]"
                    // and {"a":1,} are refused while "[]" and "{}" pass.
                    expect = open.back() ? Expect::key : Expect::value;
                }
                else
                {
                    return false;
                }
                break;
        }
    }
}
