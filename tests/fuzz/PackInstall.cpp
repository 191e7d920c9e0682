// The bytes of a downloaded pack archive, installed into the application-data folder of a
// temporary root while the working directory is a folder of its own; anything that appears
// outside the pack folders ends the run as a failure.

#include "library/PackArchive.h"

#include <juce_events/juce_events.h>

namespace
{
    struct Folders
    {
        Folders()   { working.createDirectory(); }
        ~Folders()  { root.deleteRecursively(); }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("pack-fuzz", {}, false) };
        juce::File appData { root.getChildFile ("appdata") }, working { root.getChildFile ("working") },
                   archive { root.getChildFile ("pack.zip") };
    };

    Folders& folders()
    {
        static Folders f;
        return f;
    }

    void failUnless (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "The pack wrote %s\n", what);
            std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = folders();
    f.archive.replaceWithData (data, size);

    // The fuzzer names its inputs relative to its own working directory, which comes back after.
    const auto previousWorkingDirectory = juce::File::getCurrentWorkingDirectory();
    f.working.setAsCurrentWorkingDirectory();
    juce::ignoreUnused (PackArchive::install (f.archive, f.appData));
    previousWorkingDirectory.setAsCurrentWorkingDirectory();

    failUnless (f.working.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0, "into the working directory");
    failUnless (f.root.getNumberOfChildFiles (juce::File::findFilesAndDirectories) <= 3, "beside the application-data folder");

    for (const auto& child : f.appData.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        failUnless (child.isDirectory() && PackArchive::installFolders.contains (child.getFileName()), "outside the pack folders");

    f.appData.deleteRecursively (false);
    return 0;
}
