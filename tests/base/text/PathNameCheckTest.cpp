/*
 * Checks which file names and relative paths are accepted, and how escaped address paths are
 * turned into names. A table of byte strings covers single names, and short lists cover whole
 * paths. The decoding tests then show the order of work for addresses: escapes become bytes, the
 * bytes must be UTF-8, and the resulting names have to pass the same kind of rules.
 */
#include "base/text/PathNameCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Defined before the table because the table's entries are built from it, and objects in one
    // file are initialised in order.
    const std::string longest (255, 'a');

    struct Name
    {
        const char* what;
        std::string bytes;
        bool usable;
    };

    // The length limit counts bytes: 255 pass and 256 fail. Tildes and dots are refused by
    // position or as a whole name, so "a..b~c~" passes while "~root" and ".." do not.
    const Name names[] {
        { "plain",                       "kick.wav",                          true },
        { "spaces and punctuation",      "Deep House, vol. 2 (a+b)",          true },
        { "inner dots and tildes",       "a..b~c~",                           true },
        { "non-breaking space",          "\xc2\xa0",                          true },
        { "255 bytes",                   longest,                             true },
        { "256 bytes",                   longest + "a",                       false },
        { "empty",                       "",                                  false },
        { "dot",                         ".",                                 false },
        { "dot dot",                     "..",                                false },
        { "home folder",                 "~",                                 false },
        { "another user's home",         "~root",                             false },
        { "home and 300 letters",        "~" + std::string (300, 'a'),        false },
        { "slash",                       "a/b",                               false },
        { "backslash",                   "a\\b",                              false },
        { "a colon",                     "ab:c",                              false },
        { "alternate stream",            "x.fx:s",                            false },
        { "tab",                         "a\tb",                              false },
        { "DEL",                         "a\x7f",                             false },
        { "C1 control",                  "a\xc2\x85",                         false },
        { "lone continuation",           "\xaf",                              false },
        { "two continuations",           "\x80\x80",                          false },
        { "lead byte before a slash",    "\xe7\xb4/7",                        false },
        { "cut-short four bytes",        "\xf0/0",                            false },
        { "overlong slash",              "\xc0\xaf",                          false },
    };
}

TEST (PathNameCheck, NamesFromOutsideAreCheckedAsBytes)
{
    // The view carries the length, so the name is checked as bytes and not as a null-terminated
    // string.
    for (const auto& n : names)
        EXPECT_EQ (PathNameCheck::checkName (std::string_view (n.bytes)).wasOk(), n.usable) << n.what;
}

TEST (PathNameCheck, RelativePathsHoldOnlyUsableNames)
{
    // A slash at the end is allowed here, although addressPathNames() refuses it.
    for (const auto* good : { "a.txt", "packs/inner.txt", "packs/", "a..b/.c", "a~b/c~" })
        EXPECT_TRUE (PathNameCheck::checkRelativePath (good).wasOk()) << good;

    for (const auto* bad : { "", "/abs", "//", "a//b", "a/./b", "a/..", "~/x", "a/~b/c", "c:x", "a\\b",
                             "Presets/x.fx:s", "a/b:" })
        EXPECT_TRUE (PathNameCheck::checkRelativePath (bad).failed()) << bad;

    // The whole path is limited to 255 bytes as well: 128 + 1 + 126 = 255 passes, while 128 + 1 +
    // 127 = 256 fails although each name is short enough.
    EXPECT_TRUE (PathNameCheck::checkRelativePath (std::string (128, 'a') + "/" + std::string (126, 'b')).wasOk());
    EXPECT_TRUE (PathNameCheck::checkRelativePath (std::string (128, 'a') + "/" + std::string (127, 'b')).failed());
}

TEST (PathNameCheck, EscapesAreDecodedToBytesAndRefusedUnlessUtf8)
{
    struct Case { const char* encoded; std::optional<std::string> decoded; };
    // A literal "+" becomes a space, but "%2B" stays a plus sign. Malformed escapes such as "%zz"
    // and "%4" are kept as they stand.
    const Case cases[] {
        { "Deep%20House/kick+1.wav",  "Deep House/kick 1.wav" },
        { "caf%C3%A9%2Fx",            "caf\xc3\xa9/x" },
        { "%2B%zz%4",                 "+%zz%4" },
        { "%aF",                      std::nullopt },   // a lone continuation byte
        { "%e7%b4/7",                 std::nullopt },   // a lead byte that would swallow the "/"
        { "%F0%2F0",                  std::nullopt },   // a four-byte lead cut short by "/0"
        { "%C0%AF",                   std::nullopt },   // an overlong "/"
        { "a%00b",                    std::nullopt },   // a null would end the name early
    };

    for (const auto& c : cases)
        EXPECT_EQ (PathNameCheck::decodeEscapes (c.encoded), c.decoded) << c.encoded;
}

TEST (PathNameCheck, AnAddressPathGivesItsDecodedNamesOrNone)
{
    // A backslash separates names just as a slash does.
    EXPECT_EQ (PathNameCheck::addressPathNames ("packs/Deep%20House\\kick.wav"),
               juce::StringArray ("packs", "Deep House", "kick.wav"));
    // The "%2F" is decoded before the path is split, so it gives two names and not one name
    // holding a slash.
    EXPECT_EQ (PathNameCheck::addressPathNames (juce::String::fromUTF8 ("caf\xc3\xa9%2Fx")),
               juce::StringArray (juce::String::fromUTF8 ("caf\xc3\xa9"), "x"));

    // "%7E" and "%2e%2e" stand for "~" and "..", so the rules must be applied after decoding.
    // Empty names, at the end of a path too, refuse the whole address.
    for (const auto& bad : { juce::String ("~") + juce::String::repeatedString ("a", 300), juce::String ("a/%7Eb"),
                             juce::String ("%aF"), juce::String ("%e7%b4/7"), juce::String ("%F0%2F0"),
                             juce::String ("a/%2e%2e/b"), juce::String ("a//b"), juce::String ("a/"), juce::String() })
        EXPECT_FALSE (PathNameCheck::addressPathNames (bad).has_value()) << bad;
}
