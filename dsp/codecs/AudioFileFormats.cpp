#include "dsp/codecs/AudioFileFormats.h"

#include "dsp/codecs/CheckedAudioFormat.h"
#include "dsp/codecs/LibFlacAudioFormat.h"
#include "dsp/codecs/Mpg123AudioFormat.h"

void AudioFileFormats::registerWith (juce::AudioFormatManager& manager)
{
    const auto add = [&manager] (std::unique_ptr<juce::AudioFormat> format, bool isDefault)
    {
        manager.registerFormat (new CheckedAudioFormat (std::move (format)), isDefault);
    };

    add (std::make_unique<juce::WavAudioFormat>(), true);
    add (std::make_unique<juce::AiffAudioFormat>(), false);
    add (std::make_unique<LibFlacAudioFormat>(), false);
    add (std::make_unique<juce::OggVorbisAudioFormat>(), false);
    add (std::make_unique<Mpg123AudioFormat>(), false);
}
