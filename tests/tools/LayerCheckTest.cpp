#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
    struct CheckResult
    {
        int exitCode = -1;
        juce::String output;
    };

    CheckResult runLayerCheck (const juce::File& root)
    {
        juce::ChildProcess process;
        const juce::StringArray command { QUORLANE_PYTHON, QUORLANE_LAYER_CHECK,
                                          "--root", root.getFullPathName() };
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return {};

        CheckResult result;
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (30000);
        result.exitCode = (int) process.getExitCode();
        return result;
    }

    /** A small tree of three layers, ground first: base, middle, top. */
    class LayerTree : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            write ("tools/layers.txt",
                   "# test layers\n"
                   "layer base: base\n"
                   "layer middle: middle\n"
                   "layer top: top middle/view\n"
                   "allow middle/Owner.cpp -> top: the owner makes its view\n");
            write ("base/Ground.h", "#pragma once\n");
            write ("middle/Thing.h", "#pragma once\n#include \"base/Ground.h\"\n#include \"Local.h\"\n");
            write ("top/Window.cpp", "#include \"middle/Thing.h\"\n#include <vector>\n");
        }

        void TearDown() override { root.deleteRecursively(); }

        void write (const juce::String& path, const juce::String& text)
        {
            auto file = root.getChildFile (path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (text));
        }

        const juce::File root = juce::File::createTempFile ("layers");
    };
}

TEST_F (LayerTree, IncludesThatRunDownPass)
{
    write ("middle/view/Panel.cpp", "#include \"top/Window.cpp\"\n");
    write ("middle/Owner.cpp", "#include \"top/Window.cpp\"\n");

    const auto result = runLayerCheck (root);
    EXPECT_EQ (result.exitCode, 0) << result.output;
}

TEST_F (LayerTree, AnUpwardIncludeFailsNamingFileLineAndLayers)
{
    write ("base/Ground.cpp", "#include \"base/Ground.h\"\n\n#include \"middle/Thing.h\"\n");

    const auto result = runLayerCheck (root);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("base/Ground.cpp:3: layer base includes middle/Thing.h "
                                         "of the higher layer middle"))
        << result.output;
}

TEST_F (LayerTree, AnAllowEntryCoversOnlyItsOwnFile)
{
    write ("middle/Other.cpp", "#include \"top/Window.cpp\"\n");

    const auto result = runLayerCheck (root);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("middle/Other.cpp:1:")) << result.output;
}

TEST_F (LayerTree, AnIncludeOfAnUnknownFolderFails)
{
    write ("top/Menu.cpp", "#include \"elsewhere/Thing.h\"\n");

    const auto result = runLayerCheck (root);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("top/Menu.cpp:1: includes elsewhere/Thing.h, whose folder "
                                         "belongs to no layer"))
        << result.output;
}

TEST_F (LayerTree, AFileItCannotReadFails)
{
    auto unreadable = root.getChildFile ("top/Broken.h");
    ASSERT_TRUE (unreadable.replaceWithData ("\xff\xfe\x00", 3));

    const auto result = runLayerCheck (root);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("top/Broken.h: cannot read it")) << result.output;
}

TEST_F (LayerTree, AMalformedLayerFileFails)
{
    write ("tools/layers.txt", "layer base: base\nlayers are these\n");

    const auto result = runLayerCheck (root);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("layers.txt:2: neither a layer nor an allow line")) << result.output;
}

TEST (LayerCheck, TheRepositoryFollowsItsLayers)
{
    const auto result = runLayerCheck (juce::File (QUORLANE_SOURCE_ROOT));
    EXPECT_EQ (result.exitCode, 0) << result.output;
}
