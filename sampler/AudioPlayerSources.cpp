#include "sampler/AudioPlayer.h"

#include "service/ServiceSession.h"

namespace
{
    // A header claiming more channels or a lower rate than this is broken, not a preview: its
    // buffer (or its conversion to the output rate) would take gigabytes.
    constexpr unsigned int maxSourceChannels = 8;
    constexpr double minSourceRate = 8000.0;

    bool isUsable (const juce::AudioFormatReader& reader) noexcept
    {
        return reader.numChannels >= 1 && reader.numChannels <= maxSourceChannels
               && reader.sampleRate >= minSourceRate && reader.lengthInSamples >= 0;
    }
}

//==============================================================================
void AudioPlayer::setSource (const juce::String& fullPathOrAddress)
{
    sourceName = fullPathOrAddress;

    if (! juce::File::isAbsolutePath (fullPathOrAddress))
        return;

    // A file chosen while a link is read plays instead of the link.
    cancelLinkRead();
    const juce::File file (fullPathOrAddress);

    if (! file.existsAsFile())
    {
        stop();
        return;
    }

    loadFile (file);
    restart();
}

void AudioPlayer::restart()
{
    if (sourceName.isEmpty() || ! juce::File::isAbsolutePath (sourceName))
        return;

    const juce::File file (sourceName);

    if (file.existsAsFile())
        loadFile (file);

    const juce::ScopedLock sl (getPreviewLock());
    position = 0;

    // An ended or stopped preview of this file plays again: its buffer still holds it.
    if (file.existsAsFile() && currentFile == file.getFullPathName() && buffer.getNumSamples() > 0)
        ready = true;
}

void AudioPlayer::loadFile (const juce::File& file)
{
    if (outputRate.load() == 0 || file.getFullPathName() == currentFile)
        return;

    const juce::ScopedLock sl (getPreviewLock());

    // Whatever the buffer held is gone: only a file that decodes is kept as the loaded one.
    sourceUrl = juce::URL();
    currentFile.clear();
    ready = false;
    buffer.clear();
    position = 0;

    if (! file.existsAsFile())
        return;

    replaceReader (std::unique_ptr<juce::AudioFormatReader> (formatManager.createReaderFor (file)));

    if (reader == nullptr)
    {
        sourceName.clear();
        return;
    }

    currentFile = file.getFullPathName();
    prepareBuffer();
    sendChangeMessage();
}

void AudioPlayer::playFromUrl (const juce::URL& address)
{
    // Links come from the store's answers: only a secure one (or a local test service) is read.
    if (outputRate.load() == 0 || ! ServiceSession::isAcceptableBaseAddress (address.toString (false)))
        return;

    ready = false;

    // Read on a thread of its own and without the lock: the message thread goes on at once,
    // the audio thread has nothing to play meanwhile, and a host that prepares the player while
    // the link is read is not kept waiting. A newer link gives the older one up.
    cancelLinkRead();
    linkRead = WebSourceRead::start (address, (size_t) juce::jmax (0, downloadBytes.load()), webTimeoutMs,
                                     [this, address] (const juce::MemoryBlock& bytes) { playReadStart (address, bytes); });
}

void AudioPlayer::playReadStart (const juce::URL& address, const juce::MemoryBlock& bytes)
{
    linkRead.reset();
    const juce::ScopedLock sl (getPreviewLock());

    // The buffer no longer holds the file: a click on it reads it again.
    currentFile.clear();
    sourceUrl = address;
    buffer.clear();
    position = 0;
    replaceReader (bytes.isEmpty() ? nullptr
                                   : std::unique_ptr<juce::AudioFormatReader> (formatManager.createReaderFor (std::make_unique<juce::MemoryInputStream> (bytes, true))));
    prepareBuffer();
    sendChangeMessage();
}

void AudioPlayer::cancelLinkRead()
{
    // A read's end gives its connection up and drops its answer.
    linkRead.reset();
}

void AudioPlayer::stop()
{
    cancelLinkRead();

    if (ready.exchange (false))
        return;

    currentFile.clear();
    sourceName.clear();
}

//==============================================================================
void AudioPlayer::prepareBuffer()
{
    const auto rate = outputRate.load();

    if (reader == nullptr || rate == 0)
        return;

    const juce::ScopedLock sl (getPreviewLock());

    const auto numSamples = (int) juce::jmin ((double) reader->lengthInSamples, (double) maxPreviewSamples.load());
    buffer.setSize ((int) reader->numChannels, numSamples, false, true, false);
    reader->read (&buffer, 0, numSamples, 0, true, true);

    const auto ratio = (float) (reader->sampleRate / rate);

    if (ratio != 1.0f)
        convertToOutputRate (ratio);

    position = 0;
    ready = true;
}

void AudioPlayer::convertToOutputRate (float ratio)
{
    // Two output channels, each from the source channel of its index (mono on both).
    constexpr int outputChannels = 2;

    const juce::AudioBuffer<float> source (buffer);
    const auto length = (int) ((float) source.getNumSamples() / ratio);

    buffer.setSize (outputChannels, length, false, true, false);

    for (int channel = 0; channel < outputChannels; ++channel)
    {
        juce::LagrangeInterpolator interpolator;
        interpolator.process ((double) ratio, source.getReadPointer (channel % source.getNumChannels()),
                              buffer.getWritePointer (channel), length, source.getNumSamples(), 0);
    }
}

void AudioPlayer::replaceReader (std::unique_ptr<juce::AudioFormatReader> newReader)
{
    reader = newReader != nullptr && isUsable (*newReader) ? std::move (newReader) : nullptr;
}
