/*
 * Runs byte sequences through isWellFormed() and toString(), which have to agree on what counts as
 * UTF-8. A table covers the lowest and highest characters of several lengths and typical errors.
 * Further tests move a bad sequence through longer text and check the text that results from a
 * good one.
 */
#include "base/text/Utf8Check.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    struct Sequence
    {
        const char* what;
        std::string bytes;
        bool wellFormed;
    };

    // The null entry is built with a length, since a plain literal would end at the null and be
    // empty. Literals such as "\xf1" "A" are split because A is a hex digit and would otherwise
    // become part of the escape.
    const Sequence sequences[] {
        { "nothing",                          "",                          true },
        { "ASCII",                            "plain text, 0-9",           true },
        { "null",                             std::string (1, '\0'),       true },
        { "two bytes, lowest",                "\xc2\x80",                  true },
        { "two bytes, highest",               "\xdf\xbf",                  true },
        { "three bytes, lowest",              "\xe0\xa0\x80",              true },
        { "last before the surrogates",       "\xed\x9f\xbf",              true },
        { "first after the surrogates",       "\xee\x80\x80",              true },
        { "byte-order mark",                  "\xef\xbb\xbf",              true },
        { "four bytes, lowest",               "\xf0\x90\x80\x80",          true },
        { "U+10FFFF",                         "\xf4\x8f\xbf\xbf",          true },
        { "mixed, longer than a word",        "abcdefgh\xc3\xa9ijklmnop\xe2\x82\xac", true },
        { "overlong null",                    "\xc0\x80",                  false },
        { "overlong two-byte",                "\xc1\xbf",                  false },
        { "overlong three-byte",              "\xe0\x80\xaf",              false },
        { "overlong four-byte",               "\xf0\x80\x80\xaf",          false },
        { "lone continuation",                "\x80",                      false },
        { "truncated two-byte at the end",    "a\xc3",                     false },
        { "truncated four-byte before ASCII", "<a>\xf1" "A",               false },
        { "truncated three-byte",             "\xe5/x",                    false },
        { "continuation missing",             "a\xda//b",                  false },
        { "first surrogate",                  "\xed\xa0\x80",              false },
        { "last surrogate",                   "\xed\xbf\xbf",              false },
        { "above U+10FFFF",                   "\xf4\x90\x80\x80",          false },
        { "lead F5",                          "\xf5\x80\x80\x80",          false },
        { "FD",                               "<!DOCTYPE\xfd 4>",          false },
        { "FF",                               "\xff",                      false },
        { "bad byte after a clean word",      "abcdefgh\xc0\x80",          false }
    };
}

TEST (Utf8Check, TableOfSequences)
{
    for (const auto& s : sequences)
    {
        EXPECT_EQ (Utf8Check::isWellFormed (s.bytes.data(), s.bytes.size()), s.wellFormed) << s.what;
        // Refused bytes give an empty optional, while zero bytes give a value holding an empty
        // string.
        EXPECT_EQ (Utf8Check::toString (s.bytes.data(), s.bytes.size()).has_value(), s.wellFormed) << s.what;
    }
}

TEST (Utf8Check, EveryBadByteIsFoundWhereverItStands)
{
    // The word-at-a-time scan must not step over a bad byte at any offset.
    for (size_t offset = 0; offset < 24; ++offset)
    {
        // With words of eight bytes, the 24 offsets put the bad pair at each position of three
        // words in turn. The nine letters behind it keep the text going for more than another
        // word.
        std::string text (offset, 'a');
        text += "\xc0\x80";
        text += std::string (9, 'b');
        EXPECT_FALSE (Utf8Check::isWellFormed (text.data(), text.size())) << offset;

        // Here the text ends inside a three-byte character, so the check must notice the missing
        // byte without reading past the end.
        text = std::string (offset, 'a') + "\xe2\x82";
        EXPECT_FALSE (Utf8Check::isWellFormed (text.data(), text.size())) << offset;
    }
}

TEST (Utf8Check, TextKeepsItsCharactersAndLosesTheByteOrderMark)
{
    // The mark is split from "caf" because c is a hex digit.
    const std::string bytes ("\xef\xbb\xbf" "caf\xc3\xa9 \xf0\x9f\x8e\xb5");
    const auto text = Utf8Check::toString (bytes.data(), bytes.size());

    ASSERT_TRUE (text.has_value());
    EXPECT_EQ (*text, juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \xf0\x9f\x8e\xb5")));
    // The 13 bytes are 3 for the mark, 3 for "caf", 2 for the accented letter, 1 for the space and
    // 4 for the last character. Without the mark that leaves 6 characters.
    EXPECT_EQ (text->length(), 6);
    EXPECT_TRUE (Utf8Check::isWellFormed (*text));
    // A null pointer is accepted with length 0 and refused with length 1.
    EXPECT_EQ (Utf8Check::toString (nullptr, 0), juce::String());
    EXPECT_FALSE (Utf8Check::isWellFormed (nullptr, 1));
}
