#include "platform/WebPageLauncher.h"

#include <gtest/gtest.h>

TEST (WebPageLauncher, OnlyWebAddressesWithAHostAreOpened)
{
    struct Case { const char* address; bool opens; };

    const Case cases[] = {
        { "https://example.org/news", true },
        { "HTTP://example.org", true },
        { "https://example.org/a b", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.org/pack.zip", false },
        { "example.org; rm -rf ~", false },
        { "https://", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (WebPageLauncher::isOpenableAddress (juce::URL (c.address)), c.opens) << c.address;

    // A refused address starts nothing.
    EXPECT_FALSE (WebPageLauncher::open (juce::URL ("file:///bin/sh")));
}
