/*
 * Checks that an object held by OwnedUntilShutdown is deleted once, whether the owner goes out of
 * scope first or the object is deleted from outside, after which the owner reads null.
 */
#include "appdata/OwnedUntilShutdown.h"

#include <gtest/gtest.h>

namespace
{
    struct Tracked  : public juce::DeletedAtShutdown
    {
        explicit Tracked (int& counter) : deletions (counter) {}
        ~Tracked() override     { ++deletions; }

        int& deletions;
        JUCE_DECLARE_WEAK_REFERENCEABLE (Tracked)
    };
}

TEST (OwnedUntilShutdownTest, DeletesOnceWhicheverSideGoesFirst)
{
    int deletions = 0;

    {
        OwnedUntilShutdown<Tracked> owner;
        owner.reset (new Tracked (deletions));
        EXPECT_NE (owner.get(), nullptr);
    }

    EXPECT_EQ (deletions, 1);

    {
        OwnedUntilShutdown<Tracked> owner;
        owner.reset (new Tracked (deletions));

        // What the framework's shut-down does to every object registered with it.
        delete owner.get();
        EXPECT_EQ (owner.get(), nullptr);
    }

    // The first block left the count at 1, so 2 shows that the second owner's destructor did not
    // delete again.
    EXPECT_EQ (deletions, 2);
}
