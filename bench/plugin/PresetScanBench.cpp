/*
 * Times a forced scan of a preset library and the lookup of one preset by name, both against real
 * files on disk. Each benchmark first builds a temporary library, which redirects the program
 * folders for its lifetime, and then a processor that searches it. The folders are process-wide
 * state, so two such libraries must not overlap in time.
 */
#include "base/shell/ProgramConstants.h"
#include "platform/AppDataRoots.h"
#include "plugin/frame/PlugLoadSave.h"
#include "plugin/presets/PresetFiles.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int numPacks = 10;
    constexpr int presetsPerPack = 100;

    class ScannedProcessor  : public InternalPlugin
    {
    public:
        ScannedProcessor()
            : InternalPlugin (BusesProperties().withInput ("In", juce::AudioChannelSet::stereo(), true)
                                               .withOutput ("Out", juce::AudioChannelSet::stereo(), true)) {}

        // Matches the "Reverb" folder that the library writes its packs into.
        const juce::String getName() const override         { return "Reverb"; }
        void prepareInternal (double, int) override {}
        void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        juce::Component* createPanel() override             { return nullptr; }
    };

    /** Points the program folders at a temporary root holding 1000 small preset files in 10
        packs, and takes them away again.
    */
    struct PresetLibraryOnDisk
    {
        PresetLibraryOnDisk()
            : previousAllUsers (AppDataRoots::allUsersRoot()),
              previousCurrentUser (AppDataRoots::currentUserRoot())
        {
            root.getChildFile ("common").createDirectory();
            root.getChildFile ("user").createDirectory();
            // The old roots were saved in the initialiser list, before this call replaces them.
            AppDataRoots::redirect (root.getChildFile ("common"), root.getChildFile ("user"));
            // Has to come after the redirect and before userPresetsFolder is read below, so that
            // the presets land under the temporary root.
            refreshProgramFolders();

            const auto folder = userPresetsFolder.getChildFile ("Reverb");
            const juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Preset name=\"x\" state=\"56 43 32 21\"/>\r\n");

            for (int pack = 0; pack < numPacks; ++pack)
            {
                const auto packFolder = folder.getChildFile ("Pack " + juce::String (pack));
                packFolder.createDirectory();

                // Numbers run on across packs, which keeps every name unique: pack 5, preset 55
                // becomes "Preset 555".
                for (int preset = 0; preset < presetsPerPack; ++preset)
                    packFolder.getChildFile ("Preset " + juce::String (pack * presetsPerPack + preset) + PresetFiles::extension)
                              .replaceWithText (text);
            }
        }

        ~PresetLibraryOnDisk()
        {
            // The folders point back at the previous roots before the temporary tree is deleted.
            AppDataRoots::redirect (previousAllUsers, previousCurrentUser);
            refreshProgramFolders();
            root.deleteRecursively();
        }

        // Only picks an unused path; the createDirectory calls in the constructor make it a
        // folder.
        juce::File root { juce::File::createTempFile ("quorlane-presetbench") };
        juce::File previousAllUsers, previousCurrentUser;
    };

    void BM_ScanPresetFiles (benchmark::State& state)
    {
        // Declared before the processor, so it is destroyed after it and the files outlast their
        // user.
        const PresetLibraryOnDisk library;
        ScannedProcessor processor;

        for (auto _ : state)
            processor.scanPresetFiles (true);

        state.counters["presets"] = (double) processor.presetFileNames.size();
    }

    void BM_FindPresetFile (benchmark::State& state)
    {
        const PresetLibraryOnDisk library;
        ScannedProcessor processor;

        for (auto _ : state)
            benchmark::DoNotOptimize (processor.findPresetFile ("Preset 555"));

        // Looked up once more outside the timing: 1 tells that the measured search was a hit, 0
        // that it was a miss.
        state.counters["found"] = processor.findPresetFile ("Preset 555").existsAsFile() ? 1.0 : 0.0;
    }
}

BENCHMARK (BM_ScanPresetFiles)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FindPresetFile)->Unit (benchmark::kMillisecond);
