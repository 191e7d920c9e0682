#pragma once

#include "appdata/MySharedData.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <optional>

/** A fresh application-data root per test and a shared-data holder that the test can release and
    take again, as a program would across two runs.
*/
class SharedDataFixture : public ::testing::Test
{
protected:
    MySharedData& open()
    {
        holder.emplace();
        return **holder;
    }

    void close() { holder.reset(); }

    MySharedData& shared() { return **holder; }

    void TearDown() override { close(); }

    /** Writes a file, creating its folders. */
    static void writeFile (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    TemporaryAppData appData;
    std::optional<juce::SharedResourcePointer<MySharedData>> holder;
};
