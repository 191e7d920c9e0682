#include "sampler/AudioPlayer.h"

#include "dsp/codecs/AudioFileFormats.h"

namespace
{
    // Room for a short preview before the first preparation sizes anything.
    constexpr int initialBufferChannels = 2;
    constexpr int initialBufferSamples = 6000;
}

juce::CriticalSection& AudioPlayer::getPreviewLock() noexcept
{
    static juce::CriticalSection lock;
    return lock;
}

AudioPlayer::AudioPlayer()
    : buffer (initialBufferChannels, initialBufferSamples)
{
    AudioFileFormats::registerWith (formatManager);
    buffer.clear();
}

AudioPlayer::~AudioPlayer()
{
    cancelLinkRead();
}

void AudioPlayer::installAsPreviewPlayer()
{
    PreviewPlayer::setMaker ([] { return std::make_unique<AudioPlayer>(); });
}

//==============================================================================
void AudioPlayer::prepareToPlay (int, double sampleRate)
{
    outputRate = (int) sampleRate;
    maxPreviewSamples = (int) (previewSeconds * sampleRate);
    downloadBytes = (int) (downloadBytesPerHertz * sampleRate);
}

void AudioPlayer::releaseResources() {}

void AudioPlayer::getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill)
{
    if (! ready.load() || bufferToFill.buffer == nullptr || bufferToFill.numSamples <= 0)
        return;

    const juce::ScopedTryLock tl (getPreviewLock());

    // A loader may have taken the preview away between the first look and the lock.
    if (! tl.isLocked() || ! ready.load())
        return;

    addPreview (*bufferToFill.buffer, bufferToFill.startSample, bufferToFill.numSamples);
}

void AudioPlayer::addPreview (juce::AudioBuffer<float>& target, int startSample, int numSamples) noexcept
{
    const auto length = buffer.getNumSamples();
    const auto reachesEnd = position + numSamples >= length;
    const auto count = reachesEnd ? length - position : numSamples;

    if (count > 0 && buffer.getNumChannels() > 0)
    {
        // The last block fades from 1 by 1 / numSamples per sample, so the gain would reach 0
        // at the block's end even when the preview ends earlier.
        const auto endGain = reachesEnd ? 1.0f - (float) count / (float) numSamples : 1.0f;

        for (int channel = 0; channel < target.getNumChannels(); ++channel)
        {
            const auto sourceChannel = channel % buffer.getNumChannels();

            if (reachesEnd)
                target.addFromWithRamp (channel, startSample, buffer.getReadPointer (sourceChannel, position), count, 1.0f, endGain);
            else
                target.addFrom (channel, startSample, buffer, sourceChannel, position, count);
        }
    }

    if (reachesEnd)
    {
        position = 0;
        ready = false;
    }
    else
    {
        position += numSamples;
    }
}

bool AudioPlayer::stopPreview() noexcept
{
    return ready.exchange (false);
}

juce::String AudioPlayer::currentPreviewSource() const
{
    if (! ready.load())
        return {};

    if (! sourceUrl.isEmpty())
        return sourceUrl.toString (true);

    if (currentFile.isNotEmpty() && juce::File (currentFile).existsAsFile())
        return currentFile;

    return {};
}
