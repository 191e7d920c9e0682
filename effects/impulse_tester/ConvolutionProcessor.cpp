#include "effects/impulse_tester/ConvolutionProcessor.h"

#include "base/shell/ProgramConstants.h"
#include "base/text/PathNameCheck.h"
#include "effects/base/InternalEffectFactory.h"
#include "platform/StoredPaths.h"

#include <cmath>
#include <limits>

namespace
{
    const juce::Identifier fileProperty ("file"), presetNameProperty ("preset_name"),
                           legacyPresetNameProperty ("presetName");

    /** The folder of the store's first catalogue below the media folder. */
    constexpr const char* catalogueFolderName = "1";

    /** A change message finding this many answers first drops the stale ones. */
    constexpr int answersBeforePurge = 10;

    /** A preset name names its response file with "_" for spaces and this extension. */
    constexpr const char* impulseExtension = ".wav";

    /** A relative path whose every part stays where it is: each one a name that every name from
        outside must be (no parent, home folder or empty parts), and no drive.
    */
    bool staysInsideItsFolder (const juce::String& relativePath)
    {
        juce::StringArray parts;
        parts.addTokens (relativePath, "/\\", "");

        if (parts.isEmpty())
            return false;

        for (const auto& part : parts)
            if (PathNameCheck::checkName (part).failed() || part.containsChar (':'))
                return false;

        return true;
    }
}

ConvolutionProcessor::ConvolutionProcessor()
    : InternalEffect ("Impulse Tester", effectTypeNumber)
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam));
    // It also serves inside the Grivelle, whose preset holds its impulse.
    presetTracking = false;
    registerEffectParameters (*this);

    convolution.reset();
    requestClip = [this] (const juce::String& clipName, const juce::String& packName)
    {
        serviceClient.requestAudioClip (clipName, packName);
    };
}

ConvolutionProcessor::~ConvolutionProcessor()
{
    // No answer of the client may reach an effect that is going.
    serviceClient.removeChangeListener (this);
}

juce::File ConvolutionProcessor::getImpulseFolder()
{
    return mediaFolder.getChildFile (catalogueFolderName).getChildFile (impulsePackName);
}

//==============================================================================
bool ConvolutionProcessor::isLoadableFile (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

void ConvolutionProcessor::loadImpulseFile (const juce::String& path)
{
    if (! isLoadableFile (path))
        return;

    // No rate yet gives a limit of 0, which reads the whole file; the first preparation
    // reloads it with the limit of its rate.
    const auto sampleRate = juce::jmax (0.0, getSampleRate());
    const auto lengthLimit = (size_t) (sampleRate * longestImpulseSeconds);

    const juce::ScopedLock sl (impulseFileLock);

    {
        const juce::SpinLock::ScopedLockType slot (pendingLoadLock);
        pendingLoad = { juce::File (path), lengthLimit, true };
    }

    impulseFile = path;
}

void ConvolutionProcessor::passOnPendingLoad (bool mayWait)
{
    PendingLoad load;

    if (mayWait)
    {
        const juce::SpinLock::ScopedLockType slot (pendingLoadLock);
        std::swap (load, pendingLoad);
    }
    else
    {
        const juce::SpinLock::ScopedTryLockType slot (pendingLoadLock);

        if (! slot.isLocked())
            return;

        std::swap (load, pendingLoad);
    }

    if (! load.waiting)
        return;

    // The file is read, trimmed, normalised and resampled on the convolution's own thread.
    convolution.loadImpulseResponse (load.file,
                                     juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::yes,
                                     load.lengthLimit,
                                     juce::dsp::Convolution::Normalise::yes);
    hasLoadedFile = true;
}

void ConvolutionProcessor::loadUnitImpulse (double sampleRate)
{
    juce::AudioBuffer<float> unit (1, 1);
    unit.setSample (0, 0, 1.0f);
    convolution.loadImpulseResponse (std::move (unit), sampleRate,
                                     juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no,
                                     juce::dsp::Convolution::Normalise::no);
}

juce::String ConvolutionProcessor::currentImpulseFile() const
{
    const juce::ScopedLock sl (impulseFileLock);
    return impulseFile;
}

//==============================================================================
void ConvolutionProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    const auto usableRate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 0.0;
    setPlayConfigDetails (2, 2, usableRate, maximumBlockSize);

    if (getLatencySamples() != maximumBlockSize)
        setLatencySamples (maximumBlockSize);

    // Whole hertz are kept, so a rate with a fraction reloads at every preparation.
    if ((double) preparedSampleRate != usableRate)
    {
        preparedSampleRate = (int) juce::jmin (usableRate, (double) std::numeric_limits<int>::max());
        loadImpulseFile (currentImpulseFile());
    }

    // Without a usable rate and block size the convolution stays unprepared and passes the
    // audio through.
    if (usableRate == 0.0 || maximumBlockSize <= 0)
    {
        preparedBlockSize = 0;
        return;
    }

    // The framework's own unit impulse is one sample at 44.1 kHz, which other rates would
    // resample into a smeared, quieter one: before any file the unit impulse is given at the
    // device rate. The preparation builds the engine of the last request synchronously.
    passOnPendingLoad (true);

    if (! hasLoadedFile)
        loadUnitImpulse (usableRate);

    convolution.prepare ({ usableRate, (juce::uint32) maximumBlockSize, 2 });
    preparedBlockSize = maximumBlockSize;
}

void ConvolutionProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), 2);

    if (preparedBlockSize <= 0 || numChannels <= 0)
        return;

    passOnPendingLoad (false);

    // The convolution's cross-fade works on buffers of the prepared size: a longer block goes
    // through in pieces of at most that size.
    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numChannels, (size_t) buffer.getNumSamples());

    for (size_t start = 0; start < block.getNumSamples(); start += (size_t) preparedBlockSize)
    {
        auto piece = block.getSubBlock (start, juce::jmin ((size_t) preparedBlockSize, block.getNumSamples() - start));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (piece));
    }
}

void ConvolutionProcessor::reset()
{
    convolution.reset();

    const juce::ScopedLock sl (impulseFileLock);
    impulseFile.clear();
}

//==============================================================================
void ConvolutionProcessor::saveExtraState (juce::ValueTree tree)
{
    const auto path = currentImpulseFile();

    if (isLoadableFile (path))
        tree.setProperty (fileProperty, path, nullptr);
}

void ConvolutionProcessor::restoreExtraState (juce::ValueTree tree)
{
    const auto stored = normaliseStoredPath (tree[fileProperty].toString());

    if (stored.isEmpty())
        return;

    // An absolute path is opened where it points; one of Windows form names nothing here.
    if (isStoredAbsolutePath (stored))
    {
        loadImpulseFile (stored);
        return;
    }

    const auto presetName = tree[presetNameProperty].toString();
    const auto found = findInImpulseFolder (stored, presetName);

    if (found != juce::File())
    {
        loadImpulseFile (found.getFullPathName());
        return;
    }

    const auto storedName = juce::File::createFileWithoutCheckingPath (stored.replaceCharacter ('\\', '/'));

    if (storedName.getFileNameWithoutExtension().isEmpty())
        return;

    const auto clipName = presetName.isNotEmpty() ? presetName : tree[legacyPresetNameProperty].toString();

    if (clipName.isNotEmpty() && requestClip != nullptr)
        requestClip (clipName, impulsePackName);
}

juce::File ConvolutionProcessor::findInImpulseFolder (const juce::String& relativePath, const juce::String& presetName)
{
    const auto folder = getImpulseFolder();

    const auto inside = [&folder] (const juce::String& name)
    {
        if (! staysInsideItsFolder (name))
            return juce::File();

        const auto candidate = folder.getChildFile (name.replaceCharacter ('\\', '/'));
        return candidate.isAChildOf (folder) && candidate.existsAsFile() ? candidate : juce::File();
    };

    if (const auto byPath = inside (relativePath); byPath != juce::File())
        return byPath;

    // A preset name is one file name: with separators or parent steps in it, it names none.
    if (presetName.isEmpty() || presetName.containsAnyOf ("/\\") || presetName.contains (".."))
        return {};

    return inside (presetName.replaceCharacter (' ', '_') + impulseExtension);
}

//==============================================================================
void ConvolutionProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The base removes the answers it walks, so the downloads are taken first.
    if (source == &serviceClient)
        loadFinishedDownloads();

    InternalPlugin::changeListenerCallback (source);
}

void ConvolutionProcessor::loadFinishedDownloads()
{
    if (serviceClient.getNumResponses() >= answersBeforePurge)
        serviceClient.purgeOldResponses();

    const auto answers = serviceClient.snapshotResponses();

    // Newest first, so that the oldest finished download ends up current.
    for (int i = answers.size(); --i >= 0;)
    {
        const auto& answer = answers.getReference (i);

        if (! answer.request.toString (false).startsWith ("file"))
            continue;

        if (! isLoadableFile (answer.text))
            break;

        loadImpulseFile (answer.text);
    }
}
