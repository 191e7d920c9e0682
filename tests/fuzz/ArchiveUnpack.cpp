// The bytes of a downloaded archive, unpacked into a folder of a temporary root; anything that
// appears in the root outside that folder ends the run as a failure.

#include "appdata/PendingArchives.h"
#include "params/model/NoticeSink.h"

#include <juce_events/juce_events.h>

namespace
{
    struct Folders
    {
        Folders()
        {
            NoticeSink::setHandler ([] (const juce::String&) {});
            inbox.createDirectory();
        }

        ~Folders()  { root.deleteRecursively(); }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("archive-fuzz", {}, false) };
        juce::File inbox { root.getChildFile ("inbox") };
    };

    Folders& folders()
    {
        static Folders f;
        return f;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = folders();
    const auto archive = f.inbox.getChildFile ("input.zip");
    archive.replaceWithData (data, size);

    PendingArchives::unpack (archive, f.inbox);

    const auto inRoot = f.root.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no);

    if (inRoot.size() != 1 || inRoot.getFirst() != f.inbox)
    {
        std::fprintf (stderr, "The archive wrote outside its folder: %s\n",
                      f.root.getFullPathName().toRawUTF8());
        std::abort();
    }

    f.inbox.deleteRecursively (false);
    f.inbox.createDirectory();
    return 0;
}
