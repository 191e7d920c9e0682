#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The preview player that plays library and browser audio outside the decks.

    This is its bare audio-source face: it knows the block size and rate it was prepared with and
    plays silence.
*/
class AudioPlayer : public juce::AudioSource
{
public:
    AudioPlayer() = default;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill) override;

    int getPreparedBlockSize() const noexcept     { return preparedBlockSize; }
    double getPreparedSampleRate() const noexcept { return preparedSampleRate; }

private:
    int preparedBlockSize = 0;
    double preparedSampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPlayer)
};
