#include "base/text/XmlNestingWalk.h"
#include "base/text/XmlTextCheck.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <algorithm>
#include <string>

namespace
{
    /** Text made of pieces of markup in random order: opening, closing and self-closed tags,
        attributes with both quotes, comments, CDATA, references, text and stray characters.
    */
    std::string randomMarkup (juce::Random& random)
    {
        static const char* const pieces[] {
            "<a>", "<a>", "<a>", "<b x=\"1\">", "</a>", "</b>", "<c/>", "<d y='2'/>", "<a ", ">", "/>",
            "\"", "'", "=", " ", "\n", "x", "<!--", "-->", "<![CDATA[", "]]>", "&amp;", "&#65;", "<", "</",
            "v=\"</a>\"", "w='<a>'", "\xc3\xa9", "<\xc3\xa9>", "\xe3\x80\x80", "&", "&x", "&#x41;", ";",
        };

        std::string text ("<r>");
        const auto count = 1 + random.nextInt (60);

        for (int i = 0; i < count; ++i)
            text += pieces[random.nextInt ((int) std::size (pieces))];

        // Enough ends for every element, so that most texts parse without an error.
        for (int i = 0; i <= count; ++i)
            text += "</z>";

        return text;
    }
}

TEST (XmlNestingWalk, FindsTheDepthOfEveryTreeTheParserBuilds)
{
    // With a small bound, random markup often goes past it; wherever the parser builds a tree,
    // the walk must have found its depth.
    constexpr int bound = 4;
    juce::Random random (1234);
    int deeperTrees = 0;

    for (int i = 0; i < 150000; ++i)
    {
        const auto text = randomMarkup (random);

        if (! XmlTextCheck::isSafeToParse (text.data(), text.size()) && XmlNestingWalk::staysWithin (text.data(), text.size(), 1000))
            continue;   // refused for other reasons than depth

        const auto tree = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));

        if (tree == nullptr)
            continue;

        const auto deeper = XmlNestingWalk::depthOf (*tree) > bound;
        deeperTrees += deeper ? 1 : 0;
        ASSERT_EQ (XmlNestingWalk::staysWithin (text.data(), text.size(), bound), ! deeper) << text;
    }

    EXPECT_GT (deeperTrees, 500);
}

TEST (XmlNestingWalk, EndsAtTheFirstNullAsTheParserDoes)
{
    const std::string text ("<a>\0<a><a><a><a>", 17);
    EXPECT_TRUE (XmlNestingWalk::staysWithin (text.data(), text.size(), 2));
    EXPECT_FALSE (XmlNestingWalk::staysWithin (text.data() + 4, text.size() - 4, 2));
}
