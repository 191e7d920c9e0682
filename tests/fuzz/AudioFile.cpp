// The bytes of an audio file from outside (a store preview, a download, a library file, a
// sample), read as the program reads them: through the format manager by their content, as a
// preview's bytes are, and through each format alone, as a file of that format's extension is.
// Whatever a reader gives must be sound: finite samples within the checked bound.

#include "dsp/codecs/AudioFileFormats.h"
#include "dsp/codecs/CheckedAudioFormat.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    // Enough of a stream to reach past its first frames, whatever length its header declares.
    constexpr juce::int64 mostSamplesRead = 1 << 16;
    constexpr int blockSamples = 4096;

    void readAll (juce::AudioFormatReader* opened)
    {
        const std::unique_ptr<juce::AudioFormatReader> reader (opened);

        if (reader == nullptr)
            return;

        juce::AudioBuffer<float> block ((int) reader->numChannels, blockSamples);
        const auto end = std::min (reader->lengthInSamples, mostSamplesRead);

        for (juce::int64 start = 0; start < end; start += blockSamples)
        {
            reader->read (&block, 0, blockSamples, start, true, true);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
            {
                if (! CheckedAudioFormat::isSound (block.getReadPointer (channel), blockSamples))
                {
                    std::fprintf (stderr, "A %s reader gave samples that are not sound\n", reader->getFormatName().toRawUTF8());
                    std::abort();
                }
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static juce::AudioFormatManager formats;

    if (formats.getNumKnownFormats() == 0)
        AudioFileFormats::registerWith (formats);

    readAll (formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (data, size, false)));

    for (auto* format : formats)
        readAll (format->createReaderFor (new juce::MemoryInputStream (data, size, false), true));

    return 0;
}
