/*
 * Checks which XML texts are accepted for parsing and that accepted ones give the expected tree.
 * One table covers markup, references and encoding, and the nesting tests build texts around
 * maxNestingDepth with repeated() and nested(). Where the parser accepts such a text, the depth of
 * its tree is compared with the depth that was expected. The last tests go through parse() and
 * readText() for strings and files.
 */
#include "base/text/XmlTextCheck.h"

#include "base/text/XmlNestingWalk.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
    // The what text names the failing row in the test output.
    struct Text
    {
        const char* what;
        std::string bytes;
        bool safe;
    };

    // Processing instructions and "<!DOCTYPE" are refused even inside comments and CDATA, where
    // they would be plain text. A "&x" without a semicolon passes, but a numeric reference must be
    // complete and name a valid character. "&#x00000041;" is refused for its many digits, although
    // its value is an ordinary letter.
    const Text texts[] {
        { "element",                          "<a b=\"1\"/>",                                         true },
        { "declaration",                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>",     true },
        { "mark, space, declaration",         "\xef\xbb\xbf \n<?xml version=\"1.0\"?><a/>",          true },
        { "comment",                          "<a><!-- a < b --><![CDATA[x < y]]></a>",                true },
        { "escaped text",                     "<a b=\"&lt;?x?&gt;\">&lt;!x</a>",                       true },
        { "less-than at the end",             "<a/><",                                                true },
        { "character references",             "<a b=\"&#10;&#x41;&#X10FFFF;\">&#1114111;&#xe000;&amp;&x</a>", true },
        { "instruction inside an element",    "<Quorlane><?x?>y</Quorlane>",                          false },
        { "instruction before the element",   "<?xml version=\"1.0\"?><?style x?><a/>",              false },
        { "instruction named like xml",       "<?xml-stylesheet x?><a/>",                             false },
        { "declaration left open",            "<?xml version=\"1.0\"",                                false },
        { "doctype",                          "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",           false },
        { "doctype with a bad byte",          "<!DOCTYPE\xfd 4>cior?si?>n",                           false },
        { "entity declaration",               "<a><!ENTITY e \"x\"></a>",                             false },
        { "instruction inside a comment",     "<a><!-- <?x?> --></a>",                                false },
        { "doctype inside a comment",         "<a><!-- <!DOCTYPE a> --></a>",                         false },
        { "instruction inside CDATA",         "<a><![CDATA[<?x?>]]></a>",                             false },
        { "comment opened inside a bad tag",  "<a x=\"1\"<\t<!--><b v=\"1\"<?xml k''?><c/>-->",   false },
        { "truncated character",              "<a>\xf1" "A",                                          false },
        { "reference open at the end",        "<a>&&#x",                                              false },
        { "reference without digits",         "<a>&#;</a>",                                           false },
        { "reference to a bad digit",         "<a>&#x4G;</a>",                                        false },
        { "decimal reference with a letter",  "<a>&#6a;</a>",                                         false },
        { "reference to null",                "<a b=\"&#0;\"/>",                                      false },
        { "reference to a surrogate",         "<a>&#xD800;</a>",                                      false },
        { "reference above U+10FFFF",         "<a>&#x110000;</a>",                                    false },
        { "reference with many digits",       "<a>&#x00000041;</a>",                                  false },
        { "overlong null",                    "<a>\xc0\x80</a>",                                      false },
        { "entity named like markup",         "<r>&<a><a>;</r>",                                      false },
        { "entity markup holding a reference", "<r>&<a>&#x41;</r>",                                   false }
    };
}

TEST (XmlTextCheck, TableOfTexts)
{
    for (const auto& t : texts)
    {
        EXPECT_EQ (XmlTextCheck::isSafeToParse (t.bytes.data(), t.bytes.size()), t.safe) << t.what;
        // toText() must refuse exactly the rows that isSafeToParse() refuses.
        EXPECT_EQ (XmlTextCheck::toText (t.bytes.data(), t.bytes.size()).has_value(), t.safe) << t.what;
    }
}

namespace
{
    std::string repeated (const std::string& part, int times)
    {
        std::string text;

        for (int i = 0; i < times; ++i)
            text += part;

        return text;
    }

    // nested (2) gives "<a><a></a></a>", so levels is the depth of the innermost element.
    std::string nested (int levels)  { return repeated ("<a>", levels) + repeated ("</a>", levels); }

    bool isSafe (const std::string& text)  { return XmlTextCheck::isSafeToParse (text.data(), text.size()); }
}

TEST (XmlTextCheck, NestingIsRefusedBeyondTheBoundPromptly)
{
    // The bound itself is still accepted, and one level more is refused.
    constexpr auto bound = XmlTextCheck::maxNestingDepth;
    EXPECT_TRUE (isSafe (nested (bound)));
    EXPECT_FALSE (isSafe (nested (bound + 1)));
    EXPECT_FALSE (isSafe ("\xef\xbb\xbf" + nested (bound + 1)));    // behind a byte-order mark

    // The time limit applies at each depth, so even 200000 levels must be refused within a second.
    // The smallest entry has to stay above the bound for this loop to hold.
    for (const auto levels : { 257, 5000, 200000 })
    {
        const auto text = nested (levels);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        EXPECT_FALSE (isSafe (text)) << levels;
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0) << levels;
    }

    // Siblings do not add up, however many there are.
    EXPECT_TRUE (isSafe ("<r>" + repeated ("<p id=\"x\" v=\"1\"/><q>t</q>", 20000) + "</r>"));
}

TEST (XmlTextCheck, NestingIsCountedAsTheParserReadsIt)
{
    // Each piece leaves the parser one element deeper, although it holds what looks like an end.
    struct Piece { const char* what; std::string part; };
    // Each part is repeated as it stands, so it must open exactly one element more than it closes
    // in the parser's reading. The ends inside values, comments and CDATA would lower a count that
    // merely looked for "</a>".
    const Piece hidden[] {
        { "end inside a value",            "<a v=\"&lt;/a&gt;</a>\" w='/>'>" },
        { "end inside a comment",          "<a><!-- </a> -->" },
        { "end inside CDATA",              "<a><![CDATA[</a>]]>" },
        { "end inside a comment in a tag", "<a <!-- /> -->>" },
        { "text after a self-closed tag",  "<b/>/><a>" },
        { "tag given up on",               "<b v=1><a>" },
        { "name left out",                 "< a>" },
    };

    for (const auto& piece : hidden)
    {
        // The surrounding "<r>" adds one level to both texts, so the shallow one reaches half the
        // bound plus one and the deep one the bound plus two.
        const auto shallow = repeated (piece.part, XmlTextCheck::maxNestingDepth / 2);
        const auto deep = repeated (piece.part, XmlTextCheck::maxNestingDepth + 1);
        // The opened elements are not closed here, yet the text is accepted: the check limits
        // depth and does not demand matching ends.
        EXPECT_TRUE (isSafe ("<r>" + shallow + "</r>")) << piece.what;
        EXPECT_FALSE (isSafe ("<r>" + deep + "</r>")) << piece.what;

        // Where the parser reports no error, its tree shows the depth the check counted.
        const auto levels = XmlTextCheck::maxNestingDepth / 2;
        // One end for each opened element completes the text, so that the parser can build a tree
        // from it.
        const auto closed = "<r>" + shallow + repeated ("</a>", levels) + "</r>";

        // parseXML() returns null on an error. The else branch allows that for a single piece, so
        // a parse error in another one fails the test.
        if (const auto tree = juce::parseXML (juce::String::fromUTF8 (closed.data(), (int) closed.size())))
            EXPECT_EQ (XmlNestingWalk::depthOf (*tree), levels + 1) << piece.what;
        else
            EXPECT_STREQ (piece.what, "tag given up on");
    }
}

TEST (XmlTextCheck, AcceptedTextParsesAsBefore)
{
    // The values hold markup characters, line breaks and a control character, which toString()
    // writes as escapes. Reading the text back must restore them unchanged.
    juce::XmlElement xml ("Preset");
    xml.setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 <1> & \"2\"")));
    // This looks like an instruction and an unfinished reference, but once written its "<" and "&"
    // are escaped, so the check must let it through.
    xml.createNewChildElement ("child")->addTextElement ("<?not an instruction?> &#x;");
    xml.setAttribute ("lines", "a\nb\r\tc\x01");

    const auto parsed = XmlTextCheck::parse (xml.toString());
    ASSERT_NE (parsed, nullptr);
    // The false argument makes the order of the attributes count as well.
    EXPECT_TRUE (parsed->isEquivalentTo (&xml, false));

    // The same overload returns null for text that the check refuses.
    EXPECT_EQ (XmlTextCheck::parse (juce::String ("<Quorlane><?x?>y</Quorlane>")), nullptr);
}

TEST (XmlTextCheck, FilesAreReadCheckedAndLeftAlone)
{
    TemporaryAppData appData;
    const auto good = appData.getRoot().getChildFile ("good.xml");
    const auto bad = appData.getRoot().getChildFile ("bad.xml");
    ASSERT_TRUE (good.replaceWithText ("<a b=\"1\"/>"));
    // The text breaks off inside a four-byte character. The literal is split so that the A does
    // not become part of the hex escape.
    const std::string hostile ("<Preset name=\"x\">\xf1" "A");
    ASSERT_TRUE (bad.replaceWithData (hostile.data(), hostile.size()));

    // The result is tested before the next line dereferences a second one.
    ASSERT_NE (XmlTextCheck::parse (good), nullptr);
    EXPECT_EQ (XmlTextCheck::parse (good)->getIntAttribute ("b"), 1);
    EXPECT_EQ (XmlTextCheck::parse (bad), nullptr);
    // A file that does not exist gives an empty optional, not an empty text.
    EXPECT_FALSE (XmlTextCheck::readText (appData.getRoot().getChildFile ("missing.xml")).has_value());

    // The refused file is read again to show that parsing neither changed nor removed it.
    juce::MemoryBlock after;
    ASSERT_TRUE (bad.loadFileAsData (after));
    EXPECT_EQ (after, juce::MemoryBlock (hostile.data(), hostile.size()));
}
