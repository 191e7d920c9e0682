// The text of an address from the service (a media link, a preset download's names, an update
// row's installer), turned into the local file the program would download it to; a file outside
// the program's folders ends the run as a failure, and so does one that a check of every name
// from outside refuses.

#include "base/shell/ProgramConstants.h"
#include "base/text/PathNameCheck.h"
#include "base/text/Utf8Check.h"
#include "platform/AppDataRoots.h"
#include "service/DownloadLocations.h"
#include "service/ServiceSession.h"
#include "service/updates/UpdatesFolder.h"

#include <juce_events/juce_events.h>

namespace
{
    struct Folders
    {
        Folders()
        {
            AppDataRoots::redirect (root.getChildFile ("common"), root.getChildFile ("user"));
            refreshProgramFolders();
            updatesFolder.createDirectory();
            ServiceSession::setBaseAddress ("https://service.example/");
        }

        ~Folders()  { root.deleteRecursively(); }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("address-fuzz", {}, false) };
    };

    Folders& folders()
    {
        static Folders f;
        return f;
    }

    void failUnless (bool condition, const char* what, const juce::File& file)
    {
        if (! condition)
        {
            std::fprintf (stderr, "The address gave %s: %s\n", what, file.getFullPathName().toRawUTF8());
            std::abort();
        }
    }

    void checkPlace (const juce::File& file, std::initializer_list<const juce::File*> places)
    {
        if (file == juce::File())
            return;

        failUnless (std::any_of (places.begin(), places.end(), [&] (auto* place) { return file.isAChildOf (*place); }),
                    "a file outside the program's folders", file);
        failUnless (PathNameCheck::checkName (file.getFileName()).wasOk(), "a file whose name the check refuses", file);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::ignoreUnused (folders());

    // Addresses reach the program inside answers whose text is checked as UTF-8 first.
    const auto text = Utf8Check::toString (data, size);

    if (! text)
        return 0;

    // The address as a download asks for it, and the file it would land in.
    const juce::URL address (*text);
    juce::ignoreUnused (address.toString (true));
    checkPlace (DownloadLocations::localFileForUrl (address), { &downloadsFolder });

    const auto preset = juce::URL ("https://service.example/presets/download_preset/")
                            .withParameter ("product_name", text->upToFirstOccurrenceOf ("\n", false, false))
                            .withParameter ("preset_name", text->fromFirstOccurrenceOf ("\n", false, false));
    checkPlace (DownloadLocations::localFileForUrl (preset), { &userPresetsFolder, &sampleBanksFolder });

    checkPlace (UpdatesFolder::installerFor (*text), { &updatesFolder });
    return 0;
}
