/*
 * Checks importCapture from both sides: an audio file replaces the impulse and starts a fresh
 * preset, while other paths leave preset, impulse and host untouched. Each test begins with a
 * preset that has a name, an id and tags, and a listener counts the program changes reported to
 * the host. The outcome is read from presetInfo, currentImpulseFile and, for the successful
 * import, the sound itself.
 */
#include "GrivelleFixture.h"

#include "base/shell/ProgramConstants.h"
#include "support/ServiceSwitchedOff.h"

namespace
{
    /** Counts the host's program-change notices. */
    struct ProgramChanges  : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.programChanged)
                ++count;
        }

        int count = 0;
    };
}

/** A signed-out user's Grivelle, with a current preset of its own. */
class GrivelleCaptureTest  : public GrivelleFixture
{
protected:
    GrivelleCaptureTest()
    {
        // Members are built before this body runs, so the service is already switched off when the
        // effect is made.
        makeEffect();
        userDataTree.removeAllProperties (nullptr);

        effect->presetInfo.setProperty ("name", "Old", nullptr);
        effect->presetInfo.setProperty ("id", 17, nullptr);
        effect->presetInfo.setProperty ("tags", "warm", nullptr);
        effect->addListener (&changes);
    }

    ~GrivelleCaptureTest() override
    {
        // The effect outlives changes, because the base destructor frees it after this class's
        // members are gone. The listener must therefore leave here.
        effect->removeListener (&changes);
    }

    juce::StringArray presetInfoProperties() const
    {
        juce::StringArray names;

        for (int i = 0; i < effect->presetInfo.getNumProperties(); ++i)
            names.add (effect->presetInfo.getPropertyName (i).toString());

        names.sort (false);
        return names;
    }

    ServiceSwitchedOff offline;
    ProgramChanges changes;
};

TEST_F (GrivelleCaptureTest, AnAudioFileBecomesTheImpulseAndANewPreset)
{
    const auto capture = decayingNoiseFile (4800, "Hall.WAV");

    EXPECT_EQ (effect->importCapture (capture.getFullPathName()), CaptureImport::Outcome::imported);

    EXPECT_EQ (effect->currentImpulseFile(), capture.getFullPathName());
    // The sorted list has neither "id" nor "tags", so nothing that tied the preset to number 17
    // survives the import.
    EXPECT_EQ (presetInfoProperties(), juce::StringArray ({ "dirty", "name", "preset_name", "product_name", "product_version" }));
    EXPECT_EQ (effect->presetInfo["product_name"].toString(), "Grivelle");
    // 8.09f widened to double is about 8.09000015, so a comparison with the double 8.09 would
    // fail.
    EXPECT_EQ ((double) effect->presetInfo["product_version"], (double) 8.09f);
    EXPECT_EQ (effect->presetInfo["name"].toString(), "Hall");
    EXPECT_EQ (effect->presetInfo["preset_name"].toString(), "Hall");
    EXPECT_GE (changes.count, 1);

    // An ordinary user's capture writes no preset file.
    EXPECT_EQ (effect->findPresetFile ("Hall"), juce::File());

    // The capture is what the effect now plays.
    prepare();
    effect->getEffectParameter (Index::mixIndex).setUnitValue (100.0f);
    const auto reach = [this]
    {
        const auto answer = impulseAnswer (4800 + 2 * blockSize, 0.01f);
        auto last = 0;

        for (int i = 0; i < (int) answer.size(); ++i)
            if (std::abs (answer[(size_t) i]) > 1.0e-5f)
                last = i;

        return last;
    };

    // Loading happens on another thread, so the answer is measured again until it reaches past
    // sample 2000, where the noise envelope is still e^-2.5, about 0.08.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return reach() > 2000; }, loadTimeoutMs));
}

TEST_F (GrivelleCaptureTest, OtherFilesChangeNothing)
{
    const auto earlier = decayingNoiseFile (480, "Room.wav");
    ASSERT_TRUE (effect->loadImpulseFile (earlier.getFullPathName()));

    const auto notes = earlier.getSiblingFile ("notes.txt");
    ASSERT_TRUE (notes.replaceWithText ("not audio"));
    const auto folder = earlier.getSiblingFile ("Takes.old");
    ASSERT_TRUE (folder.createDirectory());
    // This is real WAV data without an extension. The last dot of the path belongs to the folder,
    // so taking everything after it would give "old/Take1" or the like.
    const auto take = folder.getChildFile ("Take1");
    ASSERT_TRUE (earlier.copyFileTo (take));

    // A ValueTree handle shares its data, so without createCopy the comparison below would be of
    // the tree with itself.
    const auto before = effect->presetInfo.createCopy();
    const auto changesBefore = changes.count;

    for (const auto& path : { notes.getFullPathName(), take.getFullPathName(), juce::String() })
    {
        EXPECT_EQ (effect->importCapture (path), CaptureImport::Outcome::ignored) << path;
        EXPECT_TRUE (effect->presetInfo.isEquivalentTo (before)) << path;
        EXPECT_EQ (effect->currentImpulseFile(), earlier.getFullPathName()) << path;
    }

    EXPECT_EQ (changes.count, changesBefore);
}
