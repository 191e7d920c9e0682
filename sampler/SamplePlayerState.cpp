// The sample player's part of the processor state: the "samplePlayer" child, the recording it
// writes to the media folder, and the library entry of the clip's file.

#include "sampler/SamplePlayer.h"

#include "base/shell/ProgramConstants.h"
#include "host/chain/EffectsHost.h"
#include "library/LibraryManager.h"
#include "service/DownloadLocations.h"
#include "params/model/StateProperty.h"
#include "platform/MessageThreadQuery.h"

namespace
{
    const juce::Identifier playerType ("samplePlayer"), assetType ("asset"), chainType ("effectsChain");
    const juce::Identifier playModeKey ("playMode"), linkedDeckKey ("linkedQL"), fileToLoadKey ("fileToLoad"),
                           pathKey ("path"), entranceKey ("entranceType"), soloEntranceKey ("soloEntranceType"),
                           tempoEntranceKey ("tempoEntranceType"), idKey ("id"), packKey ("pack"), titleKey ("title");

    const juce::String defaultPack ("User"), defaultTitle ("untitled");

    juce::Identifier playPointKey (int index)   { return "playPoint" + juce::String (index); }
    juce::Identifier loopPointKey (int index)   { return "loopPoint" + juce::String (index); }

    /** The text as one file name, or the fallback when it cannot be one. */
    juce::String singleNameOr (const juce::var& value, const juce::String& fallback)
    {
        const auto name = value.toString().trim();
        return DownloadLocations::isSingleLegalName (name) ? name : fallback;
    }

    /** The file name at the end of a stored path, whichever separator it was written with. */
    juce::String fileNameOf (const juce::String& storedPath)
    {
        const auto path = storedPath.replaceCharacter ('\\', '/');
        return juce::File::isAbsolutePath (path) ? juce::File (path).getFileName()
                                                 : path.fromLastOccurrenceOf ("/", false, false);
    }

    /** A share of the clip from the state: finite, within -1 (unset) and 1. */
    std::optional<float> shareOf (const juce::ValueTree& tree, const juce::Identifier& key)
    {
        if (const auto value = StateProperty::findNumber (tree, key); value.has_value() && std::isfinite (*value))
            return (float) juce::jlimit (-1.0, 1.0, *value);

        return std::nullopt;
    }
}

//==============================================================================
void SamplePlayer::saveExtraState (juce::ValueTree state)
{
    auto child = state.getOrCreateChildWithName (playerType, nullptr);

    meterNode.writeState (child);
    getEffectsHost().saveChainTo (child);

    for (auto* parameter : { &envelope.attackParam, &envelope.decayParam, &envelope.sustainParam, &envelope.releaseParam,
                             &envelope.attackSlopeParam, &envelope.decaySlopeParam, &envelope.releaseSlopeParam })
        parameter->writeValueState (child);

    child.setProperty (playModeKey, playMode.load(), nullptr);

    saveRecordingToMediaFolder();
    clip.saveClipState (child);

    child.setProperty (linkedDeckKey, linkedDeck != nullptr ? linkedDeck->getDeckNumber() : 0, nullptr);
    child.setProperty (fileToLoadKey, currentFilePath(), nullptr);

    for (int index = numPlayPoints; --index >= 0;)
        child.setProperty (playPointKey (index), (double) playPoint (index), nullptr);

    child.setProperty (loopPointKey (1), (double) loopEnd.load(), nullptr);
    child.setProperty (loopPointKey (0), (double) loopStart.load(), nullptr);
    child.setProperty (entranceKey, entranceType.load(), nullptr);
    child.setProperty (soloEntranceKey, soloEntrance.load(), nullptr);
    child.setProperty (tempoEntranceKey, tempoEntranceType.load(), nullptr);

    copyStateToLibraryEntry (child);
}

void SamplePlayer::saveRecordingToMediaFolder()
{
    // A take still being written or trimmed is not the player's to read.
    if (recording.load() || renderer.isThreadRunning() || ! clip.isReady() || currentFilePath().isNotEmpty())
        return;

    if (const auto target = recordingFile(); target != juce::File())
        clip.saveToFile (target);
}

juce::File SamplePlayer::recordingFile() const
{
    const auto folder = mediaFolder.getChildFile (juce::String (shared->getUserId()))
                                   .getChildFile (singleNameOr (presetInfo[packKey], defaultPack));
    const auto file = folder.getChildFile (singleNameOr (presetInfo[titleKey], defaultTitle) + ".wav");

    if (! file.isAChildOf (mediaFolder))
        return {};

    // Another take, or any other file, keeps its name.
    return file.exists() ? file.getNonexistentSibling (false) : file;
}

void SamplePlayer::copyStateToLibraryEntry (const juce::ValueTree& playerState)
{
    const auto path = currentFilePath();

    if (path.isEmpty())
        return;

    // The library's trees belong to the message thread; a host may save from any other.
    if (! isMessageThread())
    {
        juce::MessageManager::callAsync ([weak = juce::WeakReference<SamplePlayer> (this), copy = playerState.createCopy()]
        {
            if (weak != nullptr)
                weak->copyStateToLibraryEntry (copy);
        });

        return;
    }

    auto entry = shared->getLibraryManager()->findEntryForFile (path);

    if (! entry.isValid())
        return;

    for (int i = 0; i < playerState.getNumProperties(); ++i)
    {
        const auto name = playerState.getPropertyName (i);
        entry.setProperty (name, playerState[name], nullptr);
    }
}

//==============================================================================
void SamplePlayer::restoreExtraState (juce::ValueTree state)
{
    if (juce::Thread::currentThreadShouldExit())
        return;

    playWhenLoaded = false;
    started = false;
    armed = false;

    // Without the child every setting keeps its value.
    const auto child = state.getChildWithName (playerType);

    if (child.isValid())
        readPlayerSettings (child);

    if (valueOf (recordIndex) != 0.0f)
        setValueOf (recordIndex, 0.0f);

    // The knobs of tempo ratio, rate offset and pitch are live only while the tempo is not followed.
    const auto manualRate = valueOf (followTempoIndex) == 0.0f;

    for (auto index : { tempoRatioIndex, rateOffsetIndex, pitchIndex })
        param (index)->getValueObject()->setSwitch (manualRate);

    // A clip without a store asset is looked up by its file name. The service is asked here, on
    // the load-save thread; the answer is applied where the asset lives, on the message thread.
    juce::ValueTree audioInfo;
    const auto assetId = StateProperty::readInt (state.getChildWithName (assetType), idKey, -1);

    if (assetId == -1)
        audioInfo = serviceClient.getAudioInfo (fileNameOf (child[pathKey].toString()), {});

    if (juce::Thread::currentThreadShouldExit())
        return;

    // The clip, the effects chain and the play mode belong to the message thread.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<SamplePlayer> (this), child = child.createCopy(), audioInfo]
    {
        if (weak != nullptr)
            weak->restoreOnMessageThread (child, audioInfo);
    });
}

void SamplePlayer::readPlayerSettings (const juce::ValueTree& playerState)
{
    meterNode.readState (playerState);

    {
        // The envelope's ranges are set by the play mode on the message thread as well.
        const juce::ScopedLock sl (getParameterStateLock());
        envelope.restoreState (playerState);

        for (auto* slope : { &envelope.attackSlopeParam, &envelope.decaySlopeParam, &envelope.releaseSlopeParam })
            slope->readValueState (playerState);
    }

    // A state of a player with fewer play points leaves the others as they are.
    for (int index = 0; index < numPlayPoints; ++index)
        if (const auto point = shareOf (playerState, playPointKey (index)))
            setPlayPoint (index, *point);

    loopStart = juce::jmax (0.0f, shareOf (playerState, loopPointKey (0)).value_or (0.0f));
    loopEnd = juce::jmax (0.0f, shareOf (playerState, loopPointKey (1)).value_or (0.0f));

    entranceType = StateProperty::readInt (playerState, entranceKey, entranceType.load());
    soloEntrance = StateProperty::readBool (playerState, soloEntranceKey, false);
    tempoEntranceType = StateProperty::readInt (playerState, tempoEntranceKey, tempoEntranceType.load());
}

void SamplePlayer::restoreOnMessageThread (const juce::ValueTree& playerState, const juce::ValueTree& audioInfo)
{
    // The blocks let go of the clip before it changes; the clip then reads the stored file.
    {
        const juce::ScopedLock sl (getCallbackLock());
        started = false;
        shifter.setShifterSource (nullptr);
    }

    clip.clearClip();
    clip.loadClipState (playerState);

    // A state without a chain keeps the effects there are.
    if (playerState.getChildWithName (chainType).isValid())
        getEffectsHost().loadChainFrom (playerState);

    const auto mode = juce::jlimit ((int) loopMode, (int) trackMode, StateProperty::readInt (playerState, playModeKey, playMode.load()));
    setLooping (mode == loopMode);
    playMode = mode;
    applyPlayMode();

    if (audioInfo.isValid())
        applyAssetInfo (audioInfo);

    loadOrFetchAsset();
    post (refreshWork);
}
