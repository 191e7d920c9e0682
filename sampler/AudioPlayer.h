#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The preview player that plays library and browser audio outside the decks. This is its
    audio-source face; until something is loaded it plays silence.
*/
class AudioPlayer : public juce::AudioSource
{
public:
    AudioPlayer() = default;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPlayer)
};
