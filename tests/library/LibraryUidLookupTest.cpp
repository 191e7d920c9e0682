/*
 * Looks up items by UID in a library whose branches are filled by hand.
 */
#include "library/LibraryManager.h"

#include <gtest/gtest.h>

TEST (LibraryLookup, FindItemByUidPrefersTracksAndReadsDirectChildrenOnly)
{
    LibraryManager library;
    juce::ValueTree nested ("Folder");
    nested.appendChild (juce::ValueTree ("Entry").setProperty ("UID", 10005, nullptr), nullptr);
    library.samples.appendChild (nested, nullptr);
    library.samples.appendChild (juce::ValueTree ("Entry").setProperty ("UID", 10003, nullptr).setProperty ("name", "sample", nullptr), nullptr);
    library.tracks.appendChild (juce::ValueTree ("Entry").setProperty ("UID", 10003, nullptr).setProperty ("name", "track", nullptr), nullptr);

    // Both branches hold 10003 and the sample was added first, so the name shows which branch
    // wins.
    EXPECT_EQ (library.findItemByUid (10003)["name"].toString(), "track");
    // 10005 sits inside a Folder node, one level too deep to be found.
    EXPECT_FALSE (library.findItemByUid (10005).isValid());
    EXPECT_FALSE (library.findItemByUid (0).isValid());
}
