/*
 * Holds one audio file in memory as two channels at the target sample rate, filled by a loader
 * thread. loadFile records the file, raises the busy flag and starts the thread; run then reads,
 * converts, levels and summarises the samples, and listeners hear of it by change message. The
 * busy flag also tells run what it was started for: when it is down and samples exist, the clip is
 * written instead of read. The main lock is held for a whole read, so the file has a small lock of
 * its own and can be asked for meanwhile.
 */
#include "sampler/clip/AudioClip.h"

#include "base/shell/ProgramConstants.h"
#include "dsp/blocks/PeakNormalisation.h"
#include "dsp/codecs/AudioFileFormats.h"
#include "dsp/resampling/VarispeedResampler.h"
#include "params/model/NoticeSink.h"
#include "platform/StoredPaths.h"

namespace
{
    // clearClip waits this long for a read to notice its stop request; the destructor less.
    constexpr int clearTimeoutMs = 10000;
    constexpr int destructionTimeoutMs = 4000;

    // The longest clip held in memory (about 12 hours at 48 kHz); longer files fail to load
    // rather than exhausting memory.
    constexpr juce::int64 maximumClipLength = std::numeric_limits<int>::max() / 2;
}

AudioClip::AudioClip()
    : juce::Thread ("Audio clip loader")
{
}

AudioClip::~AudioClip()
{
    // The thread uses the members, so it has to end before they are destroyed.
    stopThread (destructionTimeoutMs);
}

//==============================================================================
bool AudioClip::loadFile (const juce::File& f)
{
    busy = true;

    if (f.getFullPathName().isNotEmpty() && f.getFullPathName() == currentFile().getFullPathName())
    {
        busy = false;
        return true;
    }

    if (f.getFullPathName().isEmpty() || ! f.existsAsFile())
    {
        // clearClip leaves a busy clip alone when called on the loader thread, so the flag has to
        // be down first.
        busy = false;
        clearClip();
        return false;
    }

    // A store preview beside the full item is obsolete once the item itself is loaded.
    const auto preview = f.getSiblingFile (f.getFileNameWithoutExtension() + "_p.mp3");

    if (preview.existsAsFile() && isDeletable (preview))
        preview.deleteFile();

    // A read still running for an earlier file would keep the thread from starting again.
    stopThread (clearTimeoutMs);
    // Raised again because a read that was just stopped lowers the flag on its way out; left down,
    // run could take the start for a request to save.
    busy = true;
    setCurrentFile (f);
    startThread();
    return true;
}

bool AudioClip::assignFile (const juce::String& path)
{
    // A relative path is refused before any state changes.
    if (! juce::File::isAbsolutePath (path))
        return false;

    busy = true;
    const juce::File target (path);
    setCurrentFile (target);
    return loadFile (target);
}

void AudioClip::clearClip()
{
    // The loader thread cannot wait for its own end, so only other threads stop it here.
    if (juce::Thread::getCurrentThread() != this)
    {
        busy = false;
        stopThread (clearTimeoutMs);
    }

    const juce::ScopedLock sl (lock);

    // Still busy means the call came from the loader thread or a new load has begun since; either
    // way the clip is left as it is.
    if (! busy)
    {
        emptyClip();
        setCurrentFile ({});
        sendChangeMessage();
    }
}

// The caller holds the main lock. Two channels remain even without samples.
void AudioClip::emptyClip()
{
    samples.setSize (2, 0);
    overviewResolution = 0.0f;
    overview.clear();
    overviewCapacity = 0;
}

// Gives an empty file once the recorded one is gone from disk, whereas currentFile gives the
// recorded path regardless.
juce::File AudioClip::getFile() const
{
    const auto current = currentFile();
    return current.existsAsFile() ? current : juce::File();
}

juce::File AudioClip::currentFile() const
{
    const juce::SpinLock::ScopedLockType sl (fileLock);
    return file;
}

void AudioClip::setCurrentFile (const juce::File& newFile)
{
    const juce::SpinLock::ScopedLockType sl (fileLock);
    file = newFile;
}

bool AudioClip::isDeletable (const juce::File& f)
{
    // Only downloads are ours to remove; recordings under the media folder never are.
    return f.isAChildOf (downloadsFolder) && ! f.isAChildOf (mediaFolder);
}

//==============================================================================
void AudioClip::run()
{
    if (! busy && samples.getNumSamples() > 0)
    {
        // Started without a load: the owner asked for the clip to be written in the background.
        saveToFile (currentFile());
        sendChangeMessage();
        return;
    }

    // A read that was stopped sends no message, as its buffer is only partly filled.
    if (readCurrentFile() != ReadResult::stopped)
        sendChangeMessage();
}

// Needs the main lock, like emptyClip. Forgetting the file lets a later loadFile of the same path
// try again instead of reporting it as already loaded.
void AudioClip::failLoad()
{
    busy = false;
    emptyClip();
    setCurrentFile ({});
}

AudioClip::ReadResult AudioClip::readCurrentFile()
{
    const auto source = currentFile();

    // A file that vanished before the thread ran is a failed load, never a place to write.
    if (source.getFullPathName().isEmpty() || ! source.existsAsFile())
    {
        const juce::ScopedLock sl (lock);
        failLoad();
        return ReadResult::failed;
    }

    busy = true;
    const juce::ScopedLock sl (lock);

    juce::AudioFormatManager formats;
    AudioFileFormats::registerWith (formats);
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (source));

    // A length of 0 passes and gives an empty clip. The upper limit also keeps the cast to int
    // below from overflowing.
    if (reader == nullptr || reader->lengthInSamples < 0 || reader->lengthInSamples > maximumClipLength)
    {
        NoticeSink::show ("Unable to load audio file " + source.getFileName());

        if (isDeletable (source))
            source.deleteFile();

        failLoad();
        return ReadResult::failed;
    }

    const auto length = (int) reader->lengthInSamples;
    samples.setSize (2, length);
    samples.clear();

    // Reading in chunks lets a stop request take effect between two of them; the last chunk is cut
    // to what remains.
    for (int start = 0; start < length; start += readChunkLength)
    {
        if (threadShouldExit())
        {
            busy = false;
            return ReadResult::stopped;
        }

        // With both channel flags set, a mono file fills both channels.
        reader->read (&samples, start, juce::jmin (readChunkLength, length - start), start, true, true);
    }

    if (! convertToTargetRate (reader->sampleRate))
    {
        NoticeSink::show ("Unable to load audio file " + source.getFileName());
        failLoad();
        return ReadResult::failed;
    }

    busy = false;

    // The length is compared after conversion, so the limit means the same number of seconds
    // whatever the file's own rate.
    if ((double) targetSampleRate * levellingLimitSeconds > (double) samples.getNumSamples())
        normaliseToPeak (samples);

    // Conversion and levelling both change the samples, so the overview has to come after them.
    computeOverview (overviewResolution);
    sendChangeMessage();
    return ReadResult::finished;
}

bool AudioClip::convertToTargetRate (double fileRate)
{
    // Without a usable rate on either side the samples stay as they were read, and that counts as
    // success.
    if (! (fileRate > 0.0) || ! (targetSampleRate > 0.0f) || fileRate == (double) targetSampleRate)
        return true;

    const auto length = samples.getNumSamples();
    // Rounding up keeps the last fraction of a sample: 44101 samples at 44100 Hz become 48001.09
    // at 48000 Hz, so 48002 are reserved.
    const auto converted = std::ceil ((double) targetSampleRate * (double) length / fileRate);

    // Tested as a double, before the cast to int could overflow. The samples are still at the
    // file's rate here, and readCurrentFile empties the clip.
    if (converted > (double) maximumClipLength)
        return false;

    // The buffer is both source and target, so the source is copied before it is resized.
    juce::AudioBuffer<float> copy;
    copy.makeCopyOf (samples);
    samples.setSize (2, (int) converted);
    samples.clear();

    VarispeedResampler converter;
    converter.prepare ((int) targetSampleRate);
    converter.resampleBuffer (copy, samples);
    return true;
}

//==============================================================================
void AudioClip::saveClipState (juce::ValueTree tree) const
{
    // The path is written to the child and to the tree itself, the two places loadClipState looks
    // in. A file missing from disk is stored as an empty path.
    auto child = tree.getOrCreateChildWithName ("AudioClip", nullptr);
    const auto current = getFile();
    const auto path = current.existsAsFile() ? current.getFullPathName() : juce::String();

    child.setProperty ("path", path, nullptr);
    tree.setProperty ("path", path, nullptr);
}

juce::String AudioClip::normalisePath (juce::String path)
{
    return normaliseStoredPath (path);
}

void AudioClip::loadClipState (const juce::ValueTree& tree)
{
    // A load under way wins: the stored state is then ignored altogether.
    if (busy)
        return;

    const auto toCandidate = [] (const juce::String& stored)
    {
        // A path that is not absolute after normalising becomes an empty file, which fails the
        // existence tests below.
        const auto path = normalisePath (stored);
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    };

    auto stored = tree.getProperty ("fileToLoad").toString();

    // When present, this property replaces the other even if it is empty.
    if (tree.hasProperty ("path"))
        stored = tree.getProperty ("path").toString();

    auto candidate = toCandidate (stored);
    const auto child = tree.getChildWithName ("AudioClip");

    // The child's path is only a fallback for when the first candidate is not on disk.
    if (! candidate.existsAsFile() && child.isValid() && child.getProperty ("path").toString().isNotEmpty())
        candidate = toCandidate (child.getProperty ("path").toString());

    if (candidate.existsAsFile())
        loadFile (candidate);
    else
        clearClip();
}
