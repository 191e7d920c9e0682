#include "platform/UpdatePlatform.h"

#include <gtest/gtest.h>

TEST (UpdatePlatform, NamesTheBuildPlatformForTheVersionList)
{
   #if JUCE_WINDOWS
    EXPECT_EQ (UpdatePlatform::currentVersionsOS(), "Windows");
   #elif JUCE_MAC
    EXPECT_EQ (UpdatePlatform::currentVersionsOS(), "Mac");
   #else
    EXPECT_EQ (UpdatePlatform::currentVersionsOS(), "Linux");
   #endif
}
