#include "sampler/AudioPlayer.h"

void AudioPlayer::prepareToPlay (int, double) {}

void AudioPlayer::releaseResources() {}

void AudioPlayer::getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill)
{
    bufferToFill.clearActiveBufferRegion();
}
