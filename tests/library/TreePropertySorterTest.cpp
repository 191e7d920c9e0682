/*
 * Checks how TreePropertySorter orders two value trees, first through direct compareElements calls
 * on a table of cases and then through a real ValueTree sort. Each sorter is given its property
 * and direction before it compares anything.
 */
#include "library/TreePropertySorter.h"

#include <gtest/gtest.h>

namespace
{
    juce::ValueTree named (const char* type, const char* name)
    {
        juce::ValueTree tree (type);

        // A null name leaves the property absent, which the table needs as a case of its own.
        if (name != nullptr)
            tree.setProperty ("name", name, nullptr);

        return tree;
    }

    // Reduces a comparison to -1, 0 or 1, so the tests depend on its direction and not its size.
    int signOf (int value)  { return (value > 0) - (value < 0); }
}

TEST (TreePropertySorterTest, ComparesByPropertyOrTypeInNaturalOrder)
{
    struct Case
    {
        const char* what;
        juce::ValueTree first, second;
        const char* property;
        bool forwards;
        int sign;
    };

    // An empty property compares type names. Natural order reads digits as numbers, so Pad2
    // precedes Pad10, where plain text order would put "1" before "2".
    const Case cases[] = {
        { "invalid first",            {},                      named ("B", "x"),       "name", true,  0 },
        { "invalid second",           named ("A", "x"),        {},                     "",     true,  0 },
        { "type names, natural",      named ("Pad2", nullptr), named ("Pad10", nullptr), "",   true, -1 },
        { "type names, reversed",     named ("Pad2", nullptr), named ("Pad10", nullptr), "",   false, 1 },
        { "first without properties", named ("A", nullptr),    named ("B", "Pad 1"),   "name", true,  0 },
        { "property, natural",        named ("A", "Pad 2"),    named ("B", "Pad 10"),  "name", true, -1 },
        { "property, reversed",       named ("A", "Pad 2"),    named ("B", "Pad 10"),  "name", false, 1 },
        { "equal property",           named ("A", "Pad 2"),    named ("B", "Pad 2"),   "name", true,  0 },
        { "second lacks property",    named ("A", "Pad 2"),    named ("B", nullptr),   "name", true,  1 },
    };

    for (const auto& c : cases)
    {
        TreePropertySorter sorter;
        sorter.setSortProperty (c.property, c.forwards);
        EXPECT_EQ (signOf (sorter.compareElements (c.first, c.second)), c.sign) << c.what;
    }
}

TEST (TreePropertySorterTest, SortsATreeByName)
{
    juce::ValueTree list ("list");

    // The lower-case name shows that case is ignored: a case-sensitive sort would put "pad 3"
    // last.
    for (const auto* name : { "Pad 10", "pad 3", "Pad 2" })
        list.appendChild (named ("Preset", name), nullptr);

    TreePropertySorter sorter;
    sorter.setSortProperty ("name", true);
    list.sort (sorter, nullptr, false);

    EXPECT_EQ (list.getChild (0)["name"].toString(), "Pad 2");
    EXPECT_EQ (list.getChild (1)["name"].toString(), "pad 3");
    EXPECT_EQ (list.getChild (2)["name"].toString(), "Pad 10");
}
