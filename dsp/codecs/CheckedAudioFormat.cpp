#include "dsp/codecs/CheckedAudioFormat.h"

#include "dsp/codecs/ReadOnlyAudioFormat.h"

#include <cmath>

namespace
{
    // What a header may declare: the rates, channel counts and sample sizes of every real
    // recording. The framework's WAV and AIFF readers move whole frames through a buffer of
    // 5760 bytes: they loop for ever on a frame larger than that (64 channels of 64 bits fit)
    // and divide by the bytes of a frame, none for a few channels of samples under 8 bits.
    constexpr double lowestSampleRate = 1000.0, highestSampleRate = 768000.0;
    constexpr unsigned int mostChannels = 64, fewestBitsPerSample = 8, mostBitsPerSample = 64;

    bool declaresARealRecording (const juce::AudioFormatReader& reader) noexcept
    {
        return reader.sampleRate >= lowestSampleRate && reader.sampleRate <= highestSampleRate
            && reader.numChannels >= 1 && reader.numChannels <= mostChannels
            && reader.bitsPerSample >= fewestBitsPerSample && reader.bitsPerSample <= mostBitsPerSample
            && reader.lengthInSamples >= 0;
    }

    /** The inner reader's samples, checked block by block as `CheckedAudioFormat` describes. */
    class CheckedReader  : public juce::AudioFormatReader
    {
    public:
        explicit CheckedReader (std::unique_ptr<juce::AudioFormatReader> innerReader)
            : juce::AudioFormatReader (nullptr, innerReader->getFormatName()),
              inner (std::move (innerReader))
        {
            sampleRate = inner->sampleRate;
            bitsPerSample = inner->bitsPerSample;
            lengthInSamples = inner->lengthInSamples;
            numChannels = inner->numChannels;
            usesFloatingPointData = inner->usesFloatingPointData;
            metadataValues = inner->metadataValues;
        }

        bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            // The framework converts integer samples to floating point only after a read that
            // succeeded: what a failed one left in the block would be heard as noise.
            const auto read = ! refused
                           && inner->readSamples (destSamples, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples);

            if (read && usesFloatingPointData && ! holdsOnlySound (destSamples, numDestChannels, startOffsetInDestBuffer, numSamples))
                refused = true;

            if (read && ! refused)
                return true;

            ReadOnlyAudioFormat::silence (destSamples, numDestChannels, startOffsetInDestBuffer, numSamples);
            return false;
        }

    private:
        static bool holdsOnlySound (int* const* destSamples, int numDestChannels, int offset, int numSamples) noexcept
        {
            for (int channel = 0; channel < numDestChannels; ++channel)
                if (destSamples[channel] != nullptr
                    && ! CheckedAudioFormat::isSound (reinterpret_cast<const float*> (destSamples[channel] + offset), numSamples))
                    return false;

            return true;
        }

        std::unique_ptr<juce::AudioFormatReader> inner;
        bool refused = false;
    };
}

CheckedAudioFormat::CheckedAudioFormat (std::unique_ptr<juce::AudioFormat> innerFormat, StreamCheck checkFirst)
    : juce::AudioFormat (innerFormat->getFormatName(), innerFormat->getFileExtensions()),
      inner (std::move (innerFormat)),
      streamCheck (std::move (checkFirst))
{
}

bool CheckedAudioFormat::isSound (const float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (! (std::abs (samples[i]) <= loudestSample))   // false for NaN too
            return false;

    return true;
}

juce::AudioFormatReader* CheckedAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    if (streamCheck != nullptr && ! streamCheck (*sourceStream))
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;

        return nullptr;
    }

    std::unique_ptr<juce::AudioFormatReader> reader (inner->createReaderFor (sourceStream, deleteStreamIfOpeningFails));

    if (reader == nullptr)
        return nullptr;

    if (! declaresARealRecording (*reader))
    {
        if (! deleteStreamIfOpeningFails)
            reader->input = nullptr;    // the stream stays the caller's

        return nullptr;
    }

    return new CheckedReader (std::move (reader));
}

juce::AudioFormatWriter* CheckedAudioFormat::createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                                              unsigned int numberOfChannels, int bitsPerSample,
                                                              const juce::StringPairArray& metadataValues, int qualityOptionIndex)
{
    return inner->createWriterFor (streamToWriteTo, sampleRateToUse, numberOfChannels, bitsPerSample, metadataValues, qualityOptionIndex);
}
