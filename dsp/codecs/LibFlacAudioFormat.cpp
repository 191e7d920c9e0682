/*
 * Serves any range of samples of a FLAC stream out of the one decoded block it keeps. Opening a
 * reader runs libFLAC through the metadata, which sets the format and sizes the block storage
 * before any frame is decoded. A read copies from the kept block and, when the wanted sample lies
 * outside it, makes the decoder step on or seek. libFLAC then calls back into the reader for bytes
 * and hands over the new block. The callbacks are static and find their reader through the client
 * pointer; they report back through the reader's fields.
 */
#include "dsp/codecs/LibFlacAudioFormat.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
    // The FLAC format's own bounds: a block holds at most 65535 samples a channel, a stream at
    // most 8 channels.
    constexpr unsigned int longestBlock = 65535, mostChannels = 8;

    // libFLAC skips a damaged frame and finds the next one; this many frames in a row that do
    // not reach the sample asked for end the reading.
    constexpr int mostDecodesForASample = 8;

    struct DecoderDeleter
    {
        void operator() (FLAC__StreamDecoder* decoder) const noexcept  { FLAC__stream_decoder_delete (decoder); }
    };

    /** One stream's decoding: libFLAC's decoder calls back into it for bytes and for each block,
        which it keeps until the reader has taken what it asked for.
    */
    class LibFlacReader  : public juce::AudioFormatReader
    {
    public:
        explicit LibFlacReader (juce::InputStream* stream)
            : juce::AudioFormatReader (stream, "FLAC file"),
              decoder (FLAC__stream_decoder_new())
        {
        }

        /** Reads the stream information; false when the stream is no FLAC stream this reads. */
        bool open()
        {
            // The checks run in order: the decoder must exist before it is initialised, and be
            // initialised before it can read metadata.
            if (decoder == nullptr
                || FLAC__stream_decoder_init_stream (decoder.get(), readBytes, seekBytes, tellBytes, lengthOfBytes, isAtEnd,
                                                     takeBlock, takeMetadata, noteError, this) != FLAC__STREAM_DECODER_INIT_STATUS_OK
                || ! FLAC__stream_decoder_process_until_end_of_metadata (decoder.get()))
                return false;

            // libFLAC can finish the metadata without error although takeMetadata turned the
            // stream information down, so its flag decides.
            return hasStreamInfo;
        }

        bool readSamples (int* const* destSamples, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            while (numSamples > 0)
            {
                // Reading past the end is no failure: the rest is silenced and the call succeeds.
                if (startSampleInFile >= lengthInSamples)
                {
                    ReadOnlyAudioFormat::silence (destSamples, numDestChannels, startOffsetInDestBuffer, numSamples);
                    return true;
                }

                if (startSampleInFile < blockStart || startSampleInFile >= blockStart + blockLength)
                {
                    // Samples copied in earlier rounds stay; just the part still missing is
                    // silenced.
                    if (! decodeBlockHolding (startSampleInFile))
                    {
                        ReadOnlyAudioFormat::silence (destSamples, numDestChannels, startOffsetInDestBuffer, numSamples);
                        return false;
                    }
                }

                // With a block of 4096 samples starting at 4096, a request for 4000 samples from
                // 5000 gives offset 904 and count 3192. The other 808 come from the next block in
                // a second round. The sample lies in the block here, so count is at least 1 and
                // the loop moves on.
                const auto offset = (int) (startSampleInFile - blockStart);
                const auto count = std::min (numSamples, blockLength - offset);

                // Destination channels beyond the stream's own repeat its last one, so a mono file
                // fills both sides of a stereo buffer. Null entries are channels the caller does
                // not want.
                for (int channel = 0; channel < numDestChannels; ++channel)
                    if (destSamples[channel] != nullptr)
                        std::copy_n (block[(size_t) std::min (channel, (int) numChannels - 1)].data() + offset, count,
                                     destSamples[channel] + startOffsetInDestBuffer);

                startOffsetInDestBuffer += count;
                startSampleInFile += count;
                numSamples -= count;
            }

            return true;
        }

    private:
        bool holds (juce::int64 sample) const noexcept  { return sample >= blockStart && sample < blockStart + blockLength; }

        /** Makes the block kept the one holding the sample: a block that follows, or one sought. */
        bool decodeBlockHolding (juce::int64 sample)
        {
            // A sample right after the kept block needs no seek, which keeps reading in sequence
            // cheap. On a new reader start and length are 0, so a first read from sample 0 also
            // goes straight to decoding.
            const auto seeks = sample != blockStart + blockLength;

            for (int attempt = 0; attempt < mostDecodesForASample; ++attempt)
            {
                // At most the first attempt seeks; later ones decode onward from where that left
                // the decoder.
                const auto decoded = seeks && attempt == 0 ? FLAC__stream_decoder_seek_absolute (decoder.get(), (FLAC__uint64) sample)
                                                           : FLAC__stream_decoder_process_single (decoder.get());
                const auto state = FLAC__stream_decoder_get_state (decoder.get());

                // libFLAC decodes nothing more after a seek error until it is flushed. This read
                // still fails, because the state was taken before the flush, but a later one can
                // succeed.
                if (state == FLAC__STREAM_DECODER_SEEK_ERROR)
                    FLAC__stream_decoder_flush (decoder.get());

                // Nothing clears `failed`, so after one mismatched block each read that needs
                // another block fails too.
                if (! decoded || failed || state == FLAC__STREAM_DECODER_SEEK_ERROR)
                    return false;

                if (holds (sample))
                    return true;

                // Decoding only moves forward, so a block that starts after the sample means its
                // frame was skipped. The end of the stream is tested by state, as libFLAC does not
                // report it as a failed call.
                if (blockStart > sample || state == FLAC__STREAM_DECODER_END_OF_STREAM)
                    return false;
            }

            return false;
        }

        //==============================================================================
        static LibFlacReader& of (void* client)  { return *static_cast<LibFlacReader*> (client); }

        static FLAC__StreamDecoderReadStatus readBytes (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* client)
        {
            // The framework's streams count bytes in int, so larger requests are cut to INT_MAX;
            // libFLAC accepts fewer bytes than it asked for.
            const auto read = of (client).input->read (buffer, (int) std::min (*bytes, (size_t) INT_MAX));
            *bytes = (size_t) std::max (read, 0);
            // A failed read gives a count of 0 or less and so looks like the end of the stream to
            // the decoder.
            return read > 0 ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
        }

        static FLAC__StreamDecoderSeekStatus seekBytes (const FLAC__StreamDecoder*, FLAC__uint64 offset, void* client)
        {
            return of (client).input->setPosition ((juce::int64) offset) ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
                                                                         : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
        }

        static FLAC__StreamDecoderTellStatus tellBytes (const FLAC__StreamDecoder*, FLAC__uint64* offset, void* client)
        {
            *offset = (FLAC__uint64) of (client).input->getPosition();
            return FLAC__STREAM_DECODER_TELL_STATUS_OK;
        }

        static FLAC__StreamDecoderLengthStatus lengthOfBytes (const FLAC__StreamDecoder*, FLAC__uint64* length, void* client)
        {
            // A negative total means the length is unknown. It is reported as unsupported, since a
            // length of 0 would pass for an empty stream.
            const auto total = of (client).input->getTotalLength();
            *length = (FLAC__uint64) std::max (total, (juce::int64) 0);
            return total >= 0 ? FLAC__STREAM_DECODER_LENGTH_STATUS_OK : FLAC__STREAM_DECODER_LENGTH_STATUS_UNSUPPORTED;
        }

        static FLAC__bool isAtEnd (const FLAC__StreamDecoder*, void* client)
        {
            return of (client).input->isExhausted();
        }

        static void takeMetadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* client)
        {
            if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
                return;

            auto& reader = of (client);
            const auto& info = metadata->data.stream_info;

            // A total of 0 stands for "unknown" in FLAC, and the reader needs a length. Returning
            // early leaves hasStreamInfo false, which makes open() fail.
            if (info.channels < 1 || info.channels > mostChannels || info.sample_rate == 0 || info.total_samples == 0
                || info.bits_per_sample < 4 || info.bits_per_sample > 32 || info.total_samples > (FLAC__uint64) LLONG_MAX)
                return;

            reader.sampleRate = info.sample_rate;
            reader.numChannels = info.channels;
            reader.bitsPerSample = info.bits_per_sample;
            reader.lengthInSamples = (juce::int64) info.total_samples;
            // Each channel gets room for the longest block once, so takeBlock need not allocate:
            // stereo takes 2 × 65535 ints.
            reader.block.assign (info.channels, std::vector<int> (longestBlock));
            reader.hasStreamInfo = true;
        }

        /** Keeps a decoded block, each sample moved to the top bits of a word. */
        static FLAC__StreamDecoderWriteStatus takeBlock (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                         const FLAC__int32* const samples[], void* client)
        {
            auto& reader = of (client);
            const auto& header = frame->header;

            // These checks guard what follows: the channel count bounds the index into `block`,
            // the block size bounds the writes, and the sample size fixes the shift. The number
            // must be a sample number because it becomes blockStart.
            if (! reader.hasStreamInfo || header.channels != reader.numChannels || header.bits_per_sample != reader.bitsPerSample
                || header.blocksize > longestBlock || header.number_type != FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER)
            {
                reader.failed = true;
                return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
            }

            // A 16-bit sample is shifted by 16, so -1 becomes 0xFFFF0000, which is -65536. Sizes
            // of 4 to 32 bits keep the shift between 28 and 0.
            const auto shift = 32 - header.bits_per_sample;

            for (unsigned int channel = 0; channel < header.channels; ++channel)
            {
                auto* out = reader.block[channel].data();

                for (unsigned int i = 0; i < header.blocksize; ++i)
                    out[i] = (int) ((juce::uint32) samples[channel][i] << shift);
            }

            reader.blockStart = (juce::int64) header.number.sample_number;
            reader.blockLength = (int) header.blocksize;
            return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
        }

        // libFLAC demands an error callback. Nothing is done here because it looks for the next
        // frame itself, and decodeBlockHolding notices the gap from blockStart.
        static void noteError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

        // As a member of the derived class the decoder is deleted before the base class deletes
        // the stream its callbacks use.
        std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder;
        std::vector<std::vector<int>> block;
        juce::int64 blockStart = 0;
        // While this is 0 the reader holds no sample, so the first read has to decode.
        int blockLength = 0;
        bool hasStreamInfo = false, failed = false;
    };
}

LibFlacAudioFormat::LibFlacAudioFormat()
    : ReadOnlyAudioFormat ("FLAC file", ".flac")
{
}

juce::Array<int> LibFlacAudioFormat::getPossibleSampleRates()
{
    // Opening does not consult this list; takeMetadata accepts any rate but 0.
    return { 8000, 11025, 12000, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000 };
}

juce::AudioFormatReader* LibFlacAudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    auto reader = std::make_unique<LibFlacReader> (sourceStream);

    if (reader->open())
        return reader.release();

    // The reader owns its stream and would delete it on the way out, so the pointer is cleared
    // when the caller keeps the stream.
    if (! deleteStreamIfOpeningFails)
        reader->input = nullptr;

    return nullptr;
}
