/*
 * Checks what a player writes into its saved state and what another player takes from it,
 * including partial and damaged states. Most tests build a state with stateOf, some edit its
 * samplePlayer child, and restore hands it to the second player and waits until the load has
 * finished. Saving also has effects of its own: a clip without a file is written to the media
 * folder, and a library entry for the clip's file receives the settings. The later tests cover
 * those effects, the upload that updateAsset starts, and change messages from the effects chain.
 */
#include "SamplePlayerStateFixture.h"

#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"
#include "library/LibraryManager.h"

namespace
{
    constexpr int gainEffectType = 40;

    // The returned tree shares its data with the state, so properties set or removed on it change
    // the state that is restored later. It is invalid if the state has no such child.
    juce::ValueTree playerChild (const juce::ValueTree& state)
    {
        return state.getChildWithName ("samplePlayer");
    }

    juce::String key (const char* word, int index)
    {
        return word + juce::String (index);
    }

    float gainOfSlot (SamplePlayer& p, int slot)
    {
        auto* effect = dynamic_cast<InternalPlugin*> (p.getEffectsHost().getPluginInstance (slot));
        // Without an internal effect in the slot the result is -100, which matches no gain used
        // here, so a missing effect fails the comparison instead of crashing.
        return effect != nullptr ? static_cast<ObjectWithParamArray&> (*effect).getParameter (0)->getUnitValue() : -100.0f;
    }
}

TEST_F (SamplePlayerStateFixture, SettingsComeBackInAFreshPlayer)
{
    loadConstantClip (2.0);

    // Each point gets a value of its own, 0.05, 0.15, 0.25 and so on, so two points that were
    // swapped would be noticed.
    for (int i = 0; i < SamplePlayer::numPlayPoints; ++i)
        player->setPlayPoint (i, 0.1f * (float) i + 0.05f);

    player->loopStart = 0.25f;
    player->loopEnd = 0.75f;
    player->entranceType = 3;
    player->soloEntrance = true;
    player->tempoEntranceType = 2;
    player->setPlayMode (SamplePlayer::gatedMode);
    player->meterNode.panParam->setUnitValue (25.0f);
    player->envelope.attackSlopeParam.setUnitValue (40.0f);

    auto gain = createInternalEffect (gainEffectType);
    static_cast<ObjectWithParamArray&> (*gain).getParameter (0)->setUnitValue (-6.0f);
    player->getEffectsHost().getSlot (0)->getNode()->hostInternalPlugin (std::move (gain));
    player->setLinkedDeck (&deck);

    const auto state = stateOf (*player);
    const auto child = playerChild (state);
    ASSERT_TRUE (child.isValid());
    EXPECT_EQ ((int) child["linkedQL"], 1);
    EXPECT_EQ (child["fileToLoad"].toString(), player->clip.getFile().getFullPathName());
    EXPECT_EQ (child["path"].toString(), player->clip.getFile().getFullPathName());

    // The play points go from the last down to the first, then loop end before loop start.
    const auto order = [&child] (const juce::String& name)
    {
        // Gives the property's place in the child, since the test checks the order of the
        // properties as well as their values.
        for (int i = 0; i < child.getNumProperties(); ++i)
            if (child.getPropertyName (i).toString() == name)
                return i;

        return -1;
    };

    for (int i = SamplePlayer::numPlayPoints - 1; i > 0; --i)
        EXPECT_LT (order (key ("playPoint", i)), order (key ("playPoint", i - 1))) << i;

    EXPECT_LT (order ("playPoint0"), order ("loopPoint1"));
    EXPECT_LT (order ("loopPoint1"), order ("loopPoint0"));
    EXPECT_LT (order ("loopPoint0"), order ("entranceType"));

    ASSERT_TRUE (restore (*fresh, state));

    for (int i = 0; i < SamplePlayer::numPlayPoints; ++i)
        EXPECT_FLOAT_EQ (fresh->playPoint (i), 0.1f * (float) i + 0.05f) << i;

    EXPECT_FLOAT_EQ (fresh->loopStart.load(), 0.25f);
    EXPECT_FLOAT_EQ (fresh->loopEnd.load(), 0.75f);
    EXPECT_EQ (fresh->entranceType.load(), 3);
    EXPECT_TRUE (fresh->soloEntrance.load());
    EXPECT_EQ (fresh->tempoEntranceType.load(), 2);
    EXPECT_EQ (fresh->getPlayMode(), SamplePlayer::gatedMode);
    EXPECT_FALSE (fresh->isLooping());
    EXPECT_FLOAT_EQ (fresh->meterNode.panParam->getUnitValue(), 25.0f);
    EXPECT_FLOAT_EQ (fresh->envelope.attackSlopeParam.getUnitValue(), 40.0f);
    // The effect itself has to be built again in the fresh player's slot, not only its parameter.
    EXPECT_FLOAT_EQ (gainOfSlot (*fresh, 0), -6.0f);
    // The state holds the path and not the audio, so both players end up on the same file.
    EXPECT_EQ (fresh->clip.getFile(), player->clip.getFile());
    EXPECT_TRUE (fresh->isClipLoaded());

    // Unlinked, the deck position is 0.
    player->setLinkedDeck (nullptr);
    EXPECT_EQ ((int) playerChild (stateOf (*player))["linkedQL"], 0);
}

TEST_F (SamplePlayerStateFixture, PartialStatesSetOnlyWhatTheyHold)
{
    // The target starts with values that differ from those in the state, which shows afterwards
    // what was kept and what was overwritten.
    for (int i = 0; i < SamplePlayer::numPlayPoints; ++i)
        fresh->setPlayPoint (i, 0.9f);

    fresh->loopStart = 0.5f;
    fresh->entranceType = 2;

    // A player that knew five play points and no loop start.
    auto state = stateOf (*player);
    auto child = playerChild (state);

    // Points 0 to 4 get 0.0 to 0.4; the higher ones are then removed and must stay at 0.9 in the
    // target.
    for (int i = 0; i < 5; ++i)
        child.setProperty (juce::Identifier (key ("playPoint", i)), 0.1 * i, nullptr);

    for (int i = 5; i < SamplePlayer::numPlayPoints; ++i)
        child.removeProperty (juce::Identifier (key ("playPoint", i)), nullptr);

    child.removeProperty ("loopPoint0", nullptr);
    child.removeProperty ("entranceType", nullptr);

    ASSERT_TRUE (restore (*fresh, state));

    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (fresh->playPoint (i), 0.1f * (float) i, 1.0e-6f) << i;

    for (int i = 5; i < SamplePlayer::numPlayPoints; ++i)
        EXPECT_FLOAT_EQ (fresh->playPoint (i), 0.9f) << i;

    // A missing loop start does not keep the 0.5 set above but goes back to 0, unlike the play
    // points and the entrance type, which keep their values when missing.
    EXPECT_FLOAT_EQ (fresh->loopStart.load(), 0.0f);
    EXPECT_EQ (fresh->entranceType.load(), 2);
}

TEST_F (SamplePlayerStateFixture, OldAndDamagedStatesKeepOrResetSettingsWithoutHarm)
{
    fresh->setPlayPoint (3, 0.3f);
    fresh->loopStart = 0.5f;
    fresh->entranceType = 2;
    fresh->setPlayMode (SamplePlayer::gatedMode);
    // Switched on only to show that even a state without the child turns it off.
    fresh->setValueOf (SamplePlayer::recordIndex, 1.0f);

    // Without the child every setting keeps its value; the record switch is off after a load.
    auto state = stateOf (*player);
    state.removeChild (playerChild (state), nullptr);
    ASSERT_TRUE (restore (*fresh, state));

    EXPECT_FLOAT_EQ (fresh->playPoint (3), 0.3f);
    EXPECT_FLOAT_EQ (fresh->loopStart.load(), 0.5f);
    EXPECT_EQ (fresh->entranceType.load(), 2);
    EXPECT_EQ (fresh->getPlayMode(), SamplePlayer::gatedMode);
    EXPECT_EQ (fresh->valueOf (SamplePlayer::recordIndex), 0.0f);

    // Wrong types and values out of range, and a path of another system.
    auto damaged = stateOf (*player);
    auto child = playerChild (damaged);
    // The damage is of several kinds: text in place of a number, numbers out of range, the text
    // "nan", and paths that lead to no file.
    child.setProperty ("playPoint3", "far", nullptr);
    child.setProperty ("playPoint4", 7.5, nullptr);
    child.setProperty ("loopPoint0", "nan", nullptr);
    child.setProperty ("playMode", 99, nullptr);
    child.setProperty ("entranceType", "x", nullptr);
    child.setProperty ("path", "C:\\Users\\someone\\Music\\kick.wav", nullptr);
    child.setProperty ("fileToLoad", "/nowhere/at/all.wav", nullptr);
    child.getOrCreateChildWithName ("effectsChain", nullptr).setProperty ("numOfEffects", "lots", nullptr);
    ASSERT_TRUE (restore (*fresh, damaged));

    // Text leaves the play point at its old 0.3, while the number 7.5 is limited to 1.0.
    EXPECT_FLOAT_EQ (fresh->playPoint (3), 0.3f);
    EXPECT_FLOAT_EQ (fresh->playPoint (4), 1.0f);
    // The text "nan" must not reach the loop start as a NaN; it becomes 0.
    EXPECT_FLOAT_EQ (fresh->loopStart.load(), 0.0f);
    // The unknown mode 99 falls back to free mode and does not keep the gated mode set before.
    EXPECT_EQ (fresh->getPlayMode(), SamplePlayer::freeMode);
    EXPECT_EQ (fresh->entranceType.load(), 2);
    // Neither path can be opened, so the player ends up empty and the clip keeps no name of a file
    // it could not load.
    EXPECT_FALSE (fresh->isClipLoaded());
    EXPECT_EQ (fresh->clip.getFile(), juce::File());
}

TEST_F (SamplePlayerStateFixture, ARecordedClipIsSavedToTheMediaFolderAndItsLibraryEntry)
{
    constexpr int length = 4800;
    // The samples are put straight into the clip, so it holds audio but has no file, as after a
    // recording.
    player->clip.samples.setSize (2, length);

    for (int i = 0; i < length; ++i)
        for (int channel = 0; channel < 2; ++channel)
            player->clip.samples.setSample (channel, i, std::sin ((float) i * 0.013f + (float) channel) * 0.7f);

    // Copied before the save, so the file is compared with what went in and not with what the clip
    // holds afterwards.
    const auto recorded = player->clip.samples;
    auto state = stateOf (*player);

    // With nobody signed in the folder is -1, and without a pack and title the take goes to User
    // as untitled.
    const auto file = downloadsFolder.getChildFile ("API/Media/-1/User/untitled.wav");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (playerChild (state)["path"].toString(), file.getFullPathName());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, length);
    juce::AudioBuffer<float> back (2, length);
    reader->read (&back, 0, length, 0, true, true);
    reader.reset();

    // The samples must match bit for bit, so a file format that rounds them would fail here.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (0, std::memcmp (back.getReadPointer (channel), recorded.getReadPointer (channel), sizeof (float) * length)) << channel;

    // Once the file is in the library, a save copies the player's settings into its entry.
    auto* library = player->shared->getLibraryManager();
    // The first save left the library alone, so the entry is made by hand and the play point
    // changed afterwards; the second save has to carry the new value over.
    library->addSample (file.getFullPathName());
    ASSERT_TRUE (library->findEntryForFile (file.getFullPathName()).isValid());
    player->setPlayPoint (2, 0.5f);
    state = stateOf (*player);
    const auto entry = library->findEntryForFile (file.getFullPathName());
    const auto child = playerChild (state);

    // Goes through all properties of the child, so a setting added to the state later is checked
    // too.
    for (int i = 0; i < child.getNumProperties(); ++i)
        EXPECT_EQ (entry[child.getPropertyName (i)], child[child.getPropertyName (i)]) << child.getPropertyName (i).toString();

    EXPECT_DOUBLE_EQ ((double) entry["playPoint2"], 0.5);
}

TEST_F (SamplePlayerStateFixture, RecordingNamesStayInsideTheMediaFolderAndNeverTakeAnotherFilesName)
{
    struct Case { juce::var pack, title; const char* expected; };
    // Names that contain path parts are not cleaned up but replaced as a whole: "../../.." becomes
    // User and "../escape" becomes untitled. Blank and missing names end the same way, so the last
    // four cases compete for one name and receive the numbers 2 to 4.
    const Case cases[] = {
        { "Live", "Jam", "Live/Jam.wav" },
        { "../../..", "../escape", "User/untitled.wav" },
        { "a/b", "C:\\evil", "User/untitled2.wav" },
        { "", "   ", "User/untitled3.wav" },
        { {}, {}, "User/untitled4.wav" },
    };

    // This is the file of the second case, the first to fall back to untitled.
    const auto firstTake = mediaFolder.getChildFile ("-1/User/untitled.wav");
    float level = 0.0f;

    for (const auto& c : cases)
    {
        // Every take is told apart by its level.
        level += 0.125f;
        // Clears the clip along with its link to the previous take's file; the new samples then
        // count as a take that has not been saved.
        player->clip.clearClip();
        player->clip.samples.setSize (2, 512);
        player->clip.samples.clear();
        std::fill_n (player->clip.samples.getWritePointer (0), 512, level);
        std::fill_n (player->clip.samples.getWritePointer (1), 512, level);

        // Removes what the previous case set, so the case with no pack and title really has none.
        for (const auto* name : { "pack", "title" })
            player->presetInfo.removeProperty (name, nullptr);

        if (! c.pack.isVoid())
        {
            player->presetInfo.setProperty ("pack", c.pack, nullptr);
            player->presetInfo.setProperty ("title", c.title, nullptr);
        }

        // Called only because saving writes the file; the state itself is not needed.
        stateOf (*player);

        const auto expected = mediaFolder.getChildFile ("-1").getChildFile (c.expected);
        EXPECT_TRUE (expected.existsAsFile()) << c.expected;
        EXPECT_EQ (player->clip.getFile(), expected) << c.expected;
    }

    // The first "untitled" take is still the one written first.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (firstTake));
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> back (2, 512);
    reader->read (&back, 0, 512, 0, true, true);
    // The second case has level 2 * 0.125 = 0.25. A later take written over this file would read
    // 0.375 or more.
    EXPECT_FLOAT_EQ (back.getSample (0, 100), 0.25f);

    // Nothing landed outside the media folder.
    for (const auto& f : appData.getRoot().findChildFiles (juce::File::findFiles, true, "*.wav"))
        EXPECT_TRUE (f.isAChildOf (mediaFolder)) << f.getFullPathName();
}

TEST_F (SamplePlayerStateFixture, AStateSaveSendsNothingAndAPresetSaveUploadsOnlyWhenShared)
{
    const auto uploadPath = juce::String ("/audioclip/upload_audio/");
    server.setAnswer (uploadPath, R"({"id":77})");
    // Gives the user an id, as if signed in; the fixture starts without one.
    userDataTree.setProperty ("id", 5, nullptr);
    loadConstantClip (1.0);

    stateOf (*player);
    player->updateAsset (false);
    // Covers both calls above: neither the state save nor updateAsset with false may send anything
    // within the 200 ms waited.
    EXPECT_TRUE (nothingSentTo (uploadPath));

    player->updateAsset (true);
    // The upload runs in the background, so the request has to be awaited before it is read.
    ASSERT_TRUE (server.waitForRequests (uploadPath, 1));
    auto sent = server.requestsFor (uploadPath);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].field ("pack"), "User");
    EXPECT_EQ (sent[0].field ("title"), player->clip.getFile().getFileNameWithoutExtension());

    // An asset of the store is not offered again; the asset's pack wins over the preset's.
    player->presetInfo.setProperty ("pack", "Deep", nullptr);
    player->getAssetNode().setProperty ("pack", "Keys", nullptr);
    player->updateAsset (true);
    // The second upload must have arrived before the asset gets its id, otherwise the id could
    // affect that one as well.
    ASSERT_TRUE (server.waitForRequests (uploadPath, 2));
    player->getAssetNode().setProperty ("id", 12, nullptr);
    player->updateAsset (true);

    // Gives an unwanted third upload time to arrive before the requests are counted.
    pumpMessages (200);
    sent = server.requestsFor (uploadPath);
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[1].field ("pack"), "Keys");
}

// A preset save runs on the message thread: offering the clip to a store that takes the
// connection and never answers returns at once, the upload going on in the background.
TEST_F (SamplePlayerStateFixture, APresetSaveThatOffersTheClipToAStalledStoreReturnsAtOnce)
{
    const auto uploadPath = juce::String ("/audioclip/upload_audio/");
    LoopbackServer::Answer never;
    never.behaviour = LoopbackServer::Behaviour::hold;
    server.setAnswer (uploadPath, never);
    userDataTree.setProperty ("id", 5, nullptr);
    loadConstantClip (1.0);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    player->updateAsset (true);
    const auto heldMs = juce::Time::getMillisecondCounterHiRes() - start;

    // Shows that the upload really was started, so a quick return cannot come from skipping it.
    EXPECT_TRUE (server.waitForRequests (uploadPath, 1));
    EXPECT_LT (heldMs, 500.0);
    // Lets the server finish the answer it holds, so the background upload is not left waiting
    // when the test ends.
    server.releaseHeldAnswers();
}

TEST_F (SamplePlayerStateFixture, ChangesOfTheEffectsChainAreThePlayersOwn)
{
    ChangeCounter changes (*player);
    // Delivers changes still pending from the setup and resets the count, so that only the message
    // sent below is counted.
    pumpMessages (50);
    changes.count = 0;

    // The message goes out from the effects host while the counter listens to the player, so it
    // counts only if the player passes the change on. Change messages are delivered later by the
    // message loop, hence the pumping.
    player->getEffectsHost().sendChangeMessage();
    EXPECT_TRUE (pumpMessagesUntil ([&changes] { return changes.count > 0; }));
}
