#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** A compressed format, mono or stereo, that the program only reads: it offers no writer. Its
    readers leave a block they cannot fill silent (`silence`).
*/
class ReadOnlyAudioFormat  : public juce::AudioFormat
{
public:
    ReadOnlyAudioFormat (const juce::String& name, const juce::String& extension)
        : juce::AudioFormat (name, extension) {}

    juce::Array<int> getPossibleBitDepths() override        { return {}; }
    bool canDoStereo() override                             { return true; }
    bool canDoMono() override                               { return true; }
    bool isCompressed() override                            { return true; }

    using juce::AudioFormat::createWriterFor;
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override  { return nullptr; }

    /** Silences the samples of a block from the offset on, in every channel asked for. */
    static void silence (int* const* destSamples, int numDestChannels, int offset, int numSamples) noexcept
    {
        for (int channel = 0; channel < numDestChannels; ++channel)
            if (destSamples[channel] != nullptr)
                juce::zeromem (destSamples[channel] + offset, sizeof (int) * (size_t) numSamples);
    }
};
