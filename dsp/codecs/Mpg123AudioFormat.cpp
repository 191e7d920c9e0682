/*
 * Decodes MPEG audio through libmpg123 into interleaved floats and spreads them over the
 * framework's separate channel buffers. Creating a reader opens a decoder on the stream, scans it
 * for its length and rewinds it before the reader takes it over. A read seeks only when it does
 * not continue from the reader's position, then decodes and spreads piece by piece until the
 * request is filled or the decoder yields nothing more. The decoder works on the stream through
 * callbacks, so it must be closed before the stream is deleted.
 */
#include "dsp/codecs/Mpg123AudioFormat.h"

#include <mpg123.h>

#include <algorithm>
#include <climits>

namespace
{
    // Frames decoded at once before they are spread over the channels.
    constexpr int framesPerRead = 2048;

    // libmpg123 reports a change of format once before the samples that follow it; more such
    // reports in a row than this, without samples, mean a stream that decodes to nothing.
    constexpr int mostEmptyReadsInARow = 4;

    ssize_t readFromStream (void* handle, void* buffer, size_t bytes)
    {
        // The count goes back unchanged: to libmpg123, 0 is the end and a negative number an
        // error.
        return static_cast<juce::InputStream*> (handle)->read (buffer, (int) std::min (bytes, (size_t) INT_MAX));
    }

    off_t seekInStream (void* handle, off_t offset, int whence)
    {
        auto& stream = *static_cast<juce::InputStream*> (handle);
        // Works like lseek: in a stream of 1000 bytes, SEEK_END with offset -128 leads to position
        // 872. An unknown length gives a negative base, and the seek is refused.
        const auto base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream.getPosition() : stream.getTotalLength();

        if (base < 0 || ! stream.setPosition (base + (juce::int64) offset))
            return -1;

        return (off_t) stream.getPosition();
    }

    struct HandleDeleter
    {
        void operator() (mpg123_handle* handle) const noexcept
        {
            mpg123_close (handle);
            mpg123_delete (handle);
        }
    };

    using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

    /** A decoder on the stream that gives 32-bit float samples, one or two channels, at the
        rate of the first frame; null when the stream holds no frame.
    */
    Handle openDecoder (juce::InputStream& stream, long& rate, int& channels)
    {
        Handle handle (mpg123_new (nullptr, nullptr));

        if (handle == nullptr)
            return {};

        auto* h = handle.get();
        const long* rates = nullptr;
        size_t numRates = 0;
        mpg123_rates (&rates, &numRates);

        // All output formats are cleared first, so that the loop below leaves float at the
        // library's own rates as the sole choice and getformat cannot settle on another encoding.
        if (mpg123_param (h, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK || mpg123_format_none (h) != MPG123_OK)
            return {};

        for (size_t i = 0; i < numRates; ++i)
            if (mpg123_format (h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK)
                return {};

        int encoding = 0;

        // The order matters: the callbacks must be set before the handle is opened, and getformat
        // reads up to the first frame. The scan then walks all frames, so that mpg123_length is
        // counted and not estimated. The null cleanup callback leaves the stream to its owner.
        if (mpg123_replace_reader_handle (h, readFromStream, seekInStream, nullptr) != MPG123_OK
            || mpg123_open_handle (h, &stream) != MPG123_OK
            || mpg123_getformat (h, &rate, &channels, &encoding) != MPG123_OK
            || encoding != MPG123_ENC_FLOAT_32 || (channels != 1 && channels != 2)
            || mpg123_scan (h) != MPG123_OK)
            return {};

        return handle;
    }

    class Mpg123Reader  : public juce::AudioFormatReader
    {
    public:
        Mpg123Reader (juce::InputStream* stream, Handle decoder, long rate, int channels, juce::int64 length)
            : juce::AudioFormatReader (stream, "MP3 file"),
              handle (std::move (decoder)),
              interleaved ((size_t) (framesPerRead * channels))
        {
            // With usesFloatingPointData set, the framework takes the int buffers given to
            // readSamples as holding floats.
            sampleRate = (double) rate;
            numChannels = (unsigned int) channels;
            bitsPerSample = 32;
            usesFloatingPointData = true;
            lengthInSamples = length;
        }

        bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            if (startSampleInFile != position && ! seekTo (startSampleInFile))
            {
                ReadOnlyAudioFormat::silence (destSamples, numDestChannels, startOffsetInDestBuffer, numSamples);
                return false;
            }

            for (int emptyReads = 0; numSamples > 0;)
            {
                const auto frames = decode (std::min (numSamples, framesPerRead));

                // The fifth empty read in a row ends the loop. That covers the end of the stream,
                // which counts as success, while a negative result is a failure.
                if (frames < 0 || (frames == 0 && ++emptyReads > mostEmptyReadsInARow))
                {
                    ReadOnlyAudioFormat::silence (destSamples, numDestChannels, startOffsetInDestBuffer, numSamples);
                    return frames == 0;
                }

                if (frames > 0)
                    emptyReads = 0;

                spread (destSamples, numDestChannels, startOffsetInDestBuffer, frames);
                startOffsetInDestBuffer += frames;
                numSamples -= frames;
                // Only decoded frames count, not silenced ones, so a request following a silenced
                // one does not match `position` and seeks.
                position += frames;
            }

            return true;
        }

    private:
        bool seekTo (juce::int64 sample)
        {
            if (mpg123_seek (handle.get(), (off_t) sample, SEEK_SET) < 0)
                return false;

            position = sample;
            return true;
        }

        /** Decodes up to the frames asked for; 0 at the end (or a change of format announced
            that keeps the rate and channels), -1 for an error or another format.
        */
        int decode (int frames)
        {
            size_t bytesDone = 0;
            // The size is in bytes: 2048 stereo frames are 16384, exactly what `interleaved`
            // holds. Callers must not ask for more than framesPerRead.
            const auto result = mpg123_read (handle.get(), interleaved.data(), (size_t) frames * numChannels * sizeof (float), &bytesDone);

            if (result == MPG123_NEW_FORMAT && ! keepsTheFormat())
                return -1;

            // MPG123_DONE is let through because the end is not an error, and the byte count tells
            // what was still decoded.
            if (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT)
                return -1;

            return (int) (bytesDone / (numChannels * sizeof (float)));
        }

        // Another channel count would shift the interleaving and another rate the timing, both
        // fixed when the reader was made.
        bool keepsTheFormat()
        {
            long rate = 0;
            int channels = 0, encoding = 0;
            return mpg123_getformat (handle.get(), &rate, &channels, &encoding) == MPG123_OK
                && (double) rate == sampleRate && channels == (int) numChannels && encoding == MPG123_ENC_FLOAT_32;
        }

        void spread (int* const* destSamples, int numDestChannels, int offset, int frames) const
        {
            for (int channel = 0; channel < numDestChannels; ++channel)
            {
                if (destSamples[channel] == nullptr)
                    continue;

                auto* out = reinterpret_cast<float*> (destSamples[channel] + offset);
                // A mono stream is repeated in each further channel. In stereo, frame 3 of channel
                // 1 is read from index 3 × 2 + 1 = 7.
                const auto source = (size_t) std::min (channel, (int) numChannels - 1);

                for (int i = 0; i < frames; ++i)
                    out[i] = interleaved[(size_t) i * numChannels + source];
            }
        }

        // Destroyed before the base class deletes the stream, which the handle's callbacks still
        // point to.
        Handle handle;
        std::vector<float> interleaved;
        juce::int64 position = 0;
    };
}

Mpg123AudioFormat::Mpg123AudioFormat()
    : ReadOnlyAudioFormat ("MP3 file", ".mp3")
{
}

juce::Array<int> Mpg123AudioFormat::getPossibleSampleRates()
{
    return { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 };
}

juce::AudioFormatReader* Mpg123AudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    long rate = 0;
    int channels = 0;
    auto decoder = openDecoder (*sourceStream, rate, channels);
    const auto length = decoder != nullptr ? (juce::int64) mpg123_length (decoder.get()) : 0;

    // A length of 0 or an error code below it opens no reader. The rewind has to land on 0, since
    // a new reader starts with `position` at 0.
    if (length > 0 && mpg123_seek (decoder.get(), 0, SEEK_SET) == 0)
        return new Mpg123Reader (sourceStream, std::move (decoder), rate, channels, length);

    // The handle goes first, as it still refers to the stream that may be deleted next.
    decoder.reset();

    if (deleteStreamIfOpeningFails)
        delete sourceStream;

    return nullptr;
}
