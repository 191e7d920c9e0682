// The bytes of the program's settings file, read the way the program starts: the file checked
// and kept aside or read, every value read back, one set and the file saved.

#include "appdata/CheckedSettingsFile.h"

#include <juce_events/juce_events.h>

namespace
{
    struct Folder
    {
        ~Folder()  { root.deleteRecursively(); }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("settings-fuzz", {}, false) };
        juce::File file { root.getChildFile ("Quorlane.settings") };
    };

    Folder& folder()
    {
        static Folder f;
        return f;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = folder();
    f.root.deleteRecursively();
    f.root.createDirectory();
    f.file.replaceWithData (data, size);

    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;

    {
        CheckedSettingsFile settings (f.file, options);
        const auto& values = settings.getAllProperties();

        for (int i = 0; i < values.size(); ++i)
            juce::ignoreUnused (settings.getValue (values.getAllKeys()[i]).length());

        settings.setValue ("fuzz", "1");
        settings.save();
    }

    // What the program wrote, it must read back as it is.
    if (CheckedSettingsFile::checkFile (f.file).failed())
    {
        std::fprintf (stderr, "The settings file written is refused when read again\n");
        std::abort();
    }

    return 0;
}
