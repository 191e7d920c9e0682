#include "sampler/AudioPlayer.h"

void AudioPlayer::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    preparedBlockSize = samplesPerBlockExpected;
    preparedSampleRate = sampleRate;
}

void AudioPlayer::releaseResources() {}

void AudioPlayer::getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill)
{
    bufferToFill.clearActiveBufferRegion();
}
