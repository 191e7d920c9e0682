/*
 * Wraps each format in a CheckedAudioFormat and registers it with the manager, in the order in
 * which formats are to be tried.
 */
#include "dsp/codecs/AudioFileFormats.h"

#include "dsp/codecs/CheckedAudioFormat.h"
#include "dsp/codecs/ChunkLengthCheck.h"
#include "dsp/codecs/LibFlacAudioFormat.h"
#include "dsp/codecs/Mpg123AudioFormat.h"

void AudioFileFormats::registerWith (juce::AudioFormatManager& manager)
{
    const auto add = [&manager] (std::unique_ptr<juce::AudioFormat> format, bool isDefault, CheckedAudioFormat::StreamCheck check = {})
    {
        // The manager takes ownership of the raw pointer. An empty check makes the wrapper go
        // straight to its inner format.
        manager.registerFormat (new CheckedAudioFormat (std::move (format), std::move (check)), isDefault);
    };

    const auto chunksOf = [] (ChunkLengthCheck::Kind kind)
    {
        // The kind is captured by value because the returned check outlives this call.
        return [kind] (juce::InputStream& stream) { return ChunkLengthCheck::chunksFitTheStream (stream, kind); };
    };

    add (std::make_unique<juce::WavAudioFormat>(), true, chunksOf (ChunkLengthCheck::Kind::riff));
    add (std::make_unique<juce::AiffAudioFormat>(), false, chunksOf (ChunkLengthCheck::Kind::iff));
    add (std::make_unique<LibFlacAudioFormat>(), false);
    add (std::make_unique<juce::OggVorbisAudioFormat>(), false);
    add (std::make_unique<Mpg123AudioFormat>(), false);
}
