/*
 * Runs the layer check script as a child process and judges it by its exit code and its printed
 * messages. Most tests build a small source tree in a temporary folder, add or replace a file or
 * two, and expect either a pass or one particular complaint. The last two look at the real source
 * tree: one through the script, the other by collecting includes itself, so that it does not
 * depend on the layer file.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>
#include <set>

namespace
{
    struct CheckResult
    {
        // Stays -1 when the script could not be started, which fails the tests that expect 0 as
        // well as those that expect 1.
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
        // Read before waiting: a child that fills its output pipe blocks until someone reads it,
        // so waiting first could use up the whole 30 seconds.
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (30000);
        result.exitCode = (int) process.getExitCode();
        return result;
    }

    /** A small tree of four layers, ground first: base, middle, view (inside middle's folder,
        so middle/ is a band of two layers) and top. */
    class LayerTree : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            write ("tools/layers.txt",
                   "# test layers\n"
                   "layer base: base\n"
                   "layer middle: middle\n"
                   "layer view: middle/view\n"
                   "layer top: top\n"
                   "allow middle/Owner.cpp -> top: the owner makes its view\n");
            write ("base/Ground.h", "#pragma once\n");
            // Local.h has no folder in its name and does not exist in the tree, yet the passing
            // test below needs this file to be accepted.
            write ("middle/Thing.h", "#pragma once\n#include \"base/Ground.h\"\n#include \"Local.h\"\n");
            write ("top/Window.cpp", "#include \"middle/Thing.h\"\n#include <vector>\n");
        }

        void TearDown() override { root.deleteRecursively(); }

        // Replaces a file that is already there, which is how tests swap out the fixture's own
        // files. A failed assertion here returns from write() only; the test itself goes on.
        void write (const juce::String& path, const juce::String& text)
        {
            auto file = root.getChildFile (path);
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (text));
        }

        // createTempFile() only picks an unused name. The folder comes into being when write()
        // first creates a parent directory.
        const juce::File root = juce::File::createTempFile ("layers");
    };
}

TEST_F (LayerTree, IncludesThatRunDownPass)
{
    write ("middle/view/Panel.cpp", "#include \"middle/Thing.h\"\n");
    write ("top/Frame.cpp", "#include \"middle/view/Panel.cpp\"\n");
    // This include climbs from middle to top and passes only through the allow line in the
    // fixture's layer file.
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
    // The same climb from middle to top that Owner.cpp is allowed, made from a file the allow line
    // does not name.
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

TEST_F (LayerTree, ALayerFileWhoseFoldersAreNotOneBandEachFails)
{
    struct Case { const char* layers; const char* message; };
    // In the first case one layer spans two top-level folders. In the second, base holds the
    // lowest and the highest layer while middle lies between them. The fixture's own middle folder
    // is fine because its two layers are neighbours.
    const Case cases[] = {
        { "layer base: base\nlayer middle: middle\nlayer top: top base/view\n",
          "layer top spans the top-level folders base, top" },
        { "layer base: base\nlayer middle: middle\nlayer top: base/view\n",
          "top-level folder base holds layers base and top but not middle between them" },
    };

    for (const auto& c : cases)
    {
        write ("tools/layers.txt", c.layers);
        const auto result = runLayerCheck (root);
        EXPECT_EQ (result.exitCode, 1) << c.layers;
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
    }
}

TEST_F (LayerTree, AnIncludeOfAHigherLayerInsideTheSameFolderFails)
{
    // Panel.h lies under middle/ too, but the deeper folder decides its layer, so this counts as
    // an include from middle up to view.
    write ("middle/Thing.h", "#pragma once\n#include \"middle/view/Panel.h\"\n");
    write ("middle/view/Panel.h", "#pragma once\n");

    const auto result = runLayerCheck (root);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("middle/Thing.h:2: layer middle includes middle/view/Panel.h "
                                         "of the higher layer view"))
        << result.output;
}

TEST (LayerCheck, TheRepositoryFollowsItsLayers)
{
    const auto result = runLayerCheck (juce::File (QUORLANE_SOURCE_ROOT));
    EXPECT_EQ (result.exitCode, 0) << result.output;
}

/** Measured from the includes alone, without the layer file: for every source file outside the
    tests and benchmarks, the top-level folder of each project include. No two top-level folders
    may include each other, so the folders themselves form one order.
*/
TEST (LayerCheck, NoTwoTopLevelFoldersIncludeEachOther)
{
    const juce::File root (QUORLANE_SOURCE_ROOT);
    const juce::StringArray skipped { "tests", "bench", "build", "tools", "cmake", ".git" };
    std::map<juce::String, std::set<juce::String>> includedTops;

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.h;*.cpp", juce::File::findFiles))
    {
        // Forward slashes on every platform let the text before the first one be the top-level
        // folder: ui/host/PluginWindow.h gives ui.
        const auto relative = entry.getFile().getRelativePathFrom (root).replaceCharacter ('\\', '/');
        const auto top = relative.upToFirstOccurrenceOf ("/", false, false);

        // Files directly in the root belong to no folder and are left out.
        if (! relative.contains ("/") || skipped.contains (top))
            continue;

        juce::StringArray lines;
        lines.addLines (entry.getFile().loadFileAsString());

        for (const auto& line : lines)
        {
            const auto trimmed = line.trimStart();
            if (! trimmed.startsWith ("#include \""))
                continue;

            // The text between the quotes: "host/chain/EffectsHost.h" is entered under host. A
            // name without a slash is a neighbour in the same folder and says nothing about order.
            const auto path = trimmed.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
            if (path.contains ("/"))
                includedTops[top].insert (path.upToFirstOccurrenceOf ("/", false, false));
        }
    }

    // With a wrong root the map would be empty and the loops below would pass without comparing
    // anything.
    ASSERT_GT (includedTops.size(), 10u);

    for (const auto& [top, targets] : includedTops)
        for (const auto& target : targets)
        {
            // find() adds no entry for a folder that has no includes recorded. Includes within one
            // folder are normal and skipped. A mutual pair is reported twice, once from each side.
            const auto other = includedTops.find (target);
            if (target != top && other != includedTops.end() && other->second.count (top) != 0)
                ADD_FAILURE() << top << " and " << target << " include each other";
        }
}
