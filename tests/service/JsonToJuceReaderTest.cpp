/*
 * Feeds JSON text to JsonToJuceReader::readJson and checks both its result and the ValueTree it
 * fills. Objects and arrays become child trees, and plain values become properties of the tree
 * around them. Text that is malformed, nested too deeply or holds numbers or characters outside
 * the accepted limits is refused, and the tests check that a refusal leaves the tree as it was.
 */
#include "service/JsonToJuceReader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Checks the result on the way and returns the tree in either case, so a call that expects a
    // refusal can ignore it.
    juce::ValueTree read (const juce::String& text, bool expectedResult = true)
    {
        juce::ValueTree tree ("response");
        EXPECT_EQ (JsonToJuceReader().readJson (text, tree), expectedResult) << text;
        return tree;
    }

    // A depth of 2 gives [[1]].
    juce::String nested (int depth)
    {
        return juce::String::repeatedString ("[", depth) + "1" + juce::String::repeatedString ("]", depth);
    }
}

TEST (JsonToJuceReader, ObjectMembersBecomeChildrenAndPropertiesInReverseOrder)
{
    const auto tree = read (R"({"a":1,"b":[2,"x"],"c":{"d":true}})");

    ASSERT_EQ (tree.getNumChildren(), 2);
    // Members are added last to first, so c comes before b.
    EXPECT_EQ (tree.getChild (0).getType().toString(), "c");
    EXPECT_TRUE (tree.getChild (0)["d"].isBool());
    EXPECT_TRUE ((bool) tree.getChild (0)["d"]);

    const auto b = tree.getChild (1);
    EXPECT_EQ (b.getType().toString(), "b");
    // Array elements become string properties named by their index, while object members such as a
    // keep their type.
    EXPECT_TRUE (b["0"].isString());
    EXPECT_EQ (b["0"].toString(), "2");
    EXPECT_EQ (b["1"].toString(), "x");

    // Either integer width will do; only a string or a double would be wrong.
    EXPECT_TRUE (tree["a"].isInt() || tree["a"].isInt64());
    EXPECT_EQ ((int) tree["a"], 1);
    EXPECT_EQ (tree.getNumProperties(), 1);
}

TEST (JsonToJuceReader, ArraysKeepTheirOrderAndNameTheirElements)
{
    // A top-level array gets no child of its own: its elements go straight into the tree passed
    // in, and in their original order.
    const auto objects = read (R"([{"id":5},{"id":6}])");
    ASSERT_EQ (objects.getNumChildren(), 2);
    EXPECT_EQ (objects.getChild (0).getType().toString(), "object");
    EXPECT_EQ ((int) objects.getChild (0)["id"], 5);
    EXPECT_EQ ((int) objects.getChild (1)["id"], 6);

    const auto inner = read (R"({"m":[[1,2]]})");
    ASSERT_EQ (inner.getNumChildren(), 1);
    const auto array = inner.getChild (0).getChild (0);
    EXPECT_EQ (array.getType().toString(), "array");
    EXPECT_EQ (array["0"].toString(), "1");
    EXPECT_EQ (array["1"].toString(), "2");

    const auto scalars = read ("[1,2]");
    EXPECT_EQ (scalars["0"].toString(), "1");
    EXPECT_EQ (scalars["1"].toString(), "2");
}

TEST (JsonToJuceReader, PropertiesStandInReverseMemberOrderAndNullIsVoid)
{
    const auto tree = read (R"({"b":true,"a":false,"n":null})");

    ASSERT_EQ (tree.getNumProperties(), 3);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "n");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "a");
    EXPECT_EQ (tree.getPropertyName (2).toString(), "b");
    // A null member and a missing one both read as void, so hasProperty is what tells them apart.
    EXPECT_TRUE (tree.hasProperty ("n"));
    EXPECT_TRUE (tree["n"].isVoid());
}

TEST (JsonToJuceReader, BareValuesAddNothingButAreAccepted)
{
    for (auto* text : { "5", "\"text\"", "true", "null", " -2.5 " })
    {
        const auto tree = read (text);
        EXPECT_EQ (tree.getNumProperties() + tree.getNumChildren(), 0) << text;
    }
}

TEST (JsonToJuceReader, RefusedTextLeavesTheTreeUntouched)
{
    for (auto* text : { "", "   ", "<html><body>502</body></html>", "{\"a\":", "[1,2", "5 6", "{'a' 1}", "nul" })
    {
        juce::ValueTree tree ("response");
        // The property makes a refusal that clears the tree just as visible as one that adds to
        // it.
        tree.setProperty ("kept", 1, nullptr);
        EXPECT_FALSE (JsonToJuceReader().readJson (text, tree)) << text;
        EXPECT_EQ (tree.getNumProperties(), 1) << text;
        EXPECT_EQ (tree.getNumChildren(), 0) << text;
    }
}

TEST (JsonToJuceReader, NestingBeyondTheLimitIsRefusedBeforeParsing)
{
    const auto limit = JsonToJuceReader::maximumNestingDepth;

    auto deepest = read (nested (limit));
    // The outermost bracket is the tree itself, so the 1 lies limit - 1 children down.
    for (int i = 0; i < limit - 1; ++i)
        deepest = deepest.getChild (0);
    EXPECT_EQ (deepest["0"].toString(), "1");

    read (nested (limit + 1), false);
    // So many levels could exhaust the stack of a recursive parser, so the depth has to be refused
    // before parsing.
    read (nested (100000), false);

    // Brackets inside strings do not count.
    const auto text = "{\"s\":\"" + juce::String::repeatedString ("[{", 1000) + "\"}";
    EXPECT_EQ (read (text)["s"].toString().length(), 2000);
}

TEST (JsonToJuceReader, AnswersTheFrameworkCannotReadSafelyAreRefused)
{
    // The text is held as std::string because some cases are not valid UTF-8, and it is passed on
    // as bytes with a length.
    struct Case { const char* what; std::string bytes; };
    // The limits go by digits and not by value: -1234567890123456789 would fit 64 bits but has
    // nineteen digits. In the second case a guard that took the quote after the minus for the
    // start of a string would overlook 30000 brackets.
    const Case refused[] {
        { "overlong null",                     " [\xc0\x80" + std::string (24, 'a') + "]" },
        { "string after a minus",              "[-\"," + std::string (30000, '[') },
        { "twenty-digit integer",              "[12345678901234567890]" },
        { "nineteen-digit integer",            "[-1234567890123456789]" },
        { "nineteen digits before a fraction", "[1234567890123456789.5]" },
        { "eleven-digit exponent",             "[1e99999999999]" },
        { "four-digit exponent",               "[1E-1000]" },
        { "truncated character",               "[\"a\xe2\x82\"]" },
        { "surrogate",                         "[\"\xed\xa0\x80\"]" }
    };

    for (const auto& c : refused)
    {
        juce::ValueTree tree ("response");
        tree.setProperty ("kept", 1, nullptr);
        EXPECT_FALSE (JsonToJuceReader().readJson (c.bytes.data(), c.bytes.size(), tree)) << c.what;
        EXPECT_EQ (tree.getNumProperties(), 1) << c.what;
        EXPECT_EQ (tree.getNumChildren(), 0) << c.what;
    }
}

TEST (JsonToJuceReader, TheDepthGuardReadsJsonsOwnGrammar)
{
    struct Case { std::string text; bool readable; };
    // The readable cases mark the near side of the limits: eighteen digits, three-digit exponents,
    // a leading byte order mark, and a bracket in a string after an escaped quote. The others each
    // break one rule of the grammar, such as a leading zero, a trailing comma or a raw tab inside
    // a string.
    const Case cases[] {
        { "[123456789012345678, -0, 0.5, -1.25e+308, 1E-307, 2e0]", true },
        { "{\"a\" : [\"\\\"[\\\\\", \"\\u00e9\\/\\b\\f\\n\\r\\t\"], \"b\":{}, \"c\":[]}", true },
        { " \t\r\n[ true , false , null ] \n", true },
        { "\xef\xbb\xbf{\"caf\xc3\xa9\":1}", true },
        { "[-\"]", false },
        { "[- 1]", false },
        { "[01]", false },
        { "[1.]", false },
        { "[.5]", false },
        { "[1e]", false },
        { "[+1]", false },
        { "[1,]", false },
        { "{\"a\":1,}", false },
        { "{'a':1}", false },
        { "['a']", false },
        { "[\"\\q\"]", false },
        { "[\"\\u12g4\"]", false },
        { "[\"tab\there\"]", false },
        { "{\"a\" 1}", false },
        { "{1:2}", false },
        { "[1} ", false },
        { "{\"a\":1]", false },
        { "[1] [2]", false },
        { "[tru]", false },
        { "[nulls]", false }
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("response");
        EXPECT_EQ (JsonToJuceReader().readJson (c.text.data(), c.text.size(), tree), c.readable) << c.text;
    }

    // Nesting within the limit still parses when strings and numbers stand in the way.
    const auto limit = JsonToJuceReader::maximumNestingDepth;
    // Each repeat opens one real level and puts one more bracket in a string. With the innermost
    // [0] that makes exactly limit levels, but nearly twice as many brackets.
    const auto deep = juce::String::repeatedString ("[-1,\"[\",", limit - 1) + "[0]" + juce::String::repeatedString ("]", limit - 1);
    auto deepest = read (deep);
    for (int i = 0; i < limit - 1; ++i)
        deepest = deepest.getChild (0);
    EXPECT_EQ (deepest["0"].toString(), "0");

    // One more array around the same text goes past the limit.
    read ("[-1," + deep + "]", false);
}
