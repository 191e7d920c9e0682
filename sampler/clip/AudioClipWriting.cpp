#include "sampler/clip/AudioClip.h"

namespace
{
    constexpr int streamBufferSize = 16384;

    /** The writer's format by extension, ignoring case: WAV, AIFF, or FLAC for anything else. */
    std::unique_ptr<juce::AudioFormat> formatFor (const juce::File& f, int& bitsPerSample)
    {
        if (f.hasFileExtension ("wav"))
        {
            bitsPerSample = 32;
            return std::make_unique<juce::WavAudioFormat>();
        }

        // JUCE's AIFF writer stops at 24 bits.
        if (f.hasFileExtension ("aif;aiff"))
        {
            bitsPerSample = 24;
            return std::make_unique<juce::AiffAudioFormat>();
        }

        bitsPerSample = 24;
        return std::make_unique<juce::FlacAudioFormat>();
    }
}

bool AudioClip::saveToFile (const juce::File& f)
{
    if (f.getFullPathName().isEmpty() || f.isDirectory() || ! f.getParentDirectory().createDirectory())
        return false;

    // The take goes to a temporary sibling first, which then replaces f: a crash or a full disk
    // mid-write leaves an older file of that name whole.
    juce::TemporaryFile temporary (f);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile(), streamBufferSize);

    if (stream->failedToOpen())
        return false;

    int bitsPerSample = 0;
    const auto format = formatFor (f, bitsPerSample);
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), (double) targetSampleRate, 2,
                                                                              bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;

    stream.release();   // the writer owns it now

    const auto length = samples.getNumSamples();

    for (int start = 0; start < length; start += writeBlockLength)
    {
        if (threadShouldExit())
            return false;

        if (! writer->writeFromAudioSampleBuffer (samples, start, juce::jmin (writeBlockLength, length - start)))
            return false;
    }

    // Deleting the writer finishes the file (flushing is optional for some formats).
    writer.reset();

    if (! temporary.overwriteTargetFileWithTemporary())
        return false;

    setCurrentFile (f);
    return true;
}
