/*
 * Encodes short sines with the framework's writers, or loads stored corpus files, then opens the
 * bytes through a format manager filled by AudioFileFormats::registerWith and examines what the
 * readers give. Intact files must return the sine's amplitudes, or the same samples after a seek.
 * Damaged ones must fail to open or give bounded samples, and impossible headers or chunk lengths
 * must yield no reader. The tests that open data build their own manager and share only constants
 * and helpers without state. The last test reads the program's sources instead, to keep
 * registration in one place.
 */
#include "dsp/codecs/AudioFileFormats.h"

#include "dsp/codecs/CheckedAudioFormat.h"
#include "support/ProgramSources.h"
#include "support/PeakResidentSize.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>

namespace
{
    constexpr double rate = 44100.0;
    constexpr float frequency = 1000.0f;
    constexpr float leftPeak = 0.5f, rightPeak = 0.25f;

    const juce::File corpus = juce::File (QUORLANE_SOURCE_ROOT).getChildFile ("tests/fuzz/corpus/AudioFile");

    struct Formats
    {
        // The manager is constructed before this body runs, although it is declared below, so
        // registration finds it ready.
        Formats()  { AudioFileFormats::registerWith (manager); }
        juce::AudioFormatManager manager;
    };

    /** A tenth of a second of the 1 kHz sine, 0.5 left and 0.25 right, in the format. */
    juce::MemoryBlock sineIn (juce::AudioFormat&& format, int bits)
    {
        // 4410 samples at 44100 Hz are exactly 100 cycles of the 1 kHz tone.
        auto sine = makeSine (2, 4410, frequency, rate, leftPeak);
        // The gain is 0.25 / 0.5 = 0.5, which brings the right channel from 0.5 down to 0.25.
        // Unequal peaks let the tests notice swapped or merged channels.
        sine.applyGain (1, 0, sine.getNumSamples(), rightPeak / leftPeak);

        juce::MemoryBlock bytes;
        {
            // The writer owns the stream, and the stream writes into the block. Both must be
            // destroyed before the block is returned, hence the inner scope: closing the file
            // completes its header and trims the block to the bytes written.
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate, 2, bits, {}, 0));
            EXPECT_NE (writer, nullptr);
            writer->writeFromAudioSampleBuffer (sine, 0, sine.getNumSamples());
        }
        return bytes;
    }

    juce::MemoryBlock corpusFile (const char* name)
    {
        juce::MemoryBlock bytes;
        // An EXPECT is used because an ASSERT can't return from a function that has a result. A
        // missing file therefore fails the test under its name, and the caller goes on with an
        // empty block.
        EXPECT_TRUE (corpus.getChildFile (name).loadFileAsData (bytes)) << name;
        return bytes;
    }

    /** Every sample the reader gives, up to its length. */
    juce::AudioBuffer<float> readWhole (juce::AudioFormatReader& reader, bool* allRead = nullptr)
    {
        // The length is narrowed to int and the whole file is held in memory, so this suits short
        // files.
        juce::AudioBuffer<float> samples ((int) reader.numChannels, (int) reader.lengthInSamples);
        const auto read = reader.read (&samples, 0, samples.getNumSamples(), 0, true, true);

        // The result of the read is handed on only to a caller that passes a pointer; the others
        // judge by the samples alone.
        if (allRead != nullptr)
            *allRead = read;

        return samples;
    }

    /** The amplitude of the frequency in the channel, from the middle half of its samples. */
    float amplitudeAt (const juce::AudioBuffer<float>& samples, int channel, double hz, double sampleRate)
    {
        // The outer quarters are left out because codecs may pad or smear the ends. For 4410
        // samples this takes 2205 from 1102 on, which is exactly 50 cycles at 1 kHz.
        const auto length = samples.getNumSamples() / 2, start = samples.getNumSamples() / 4;
        std::complex<double> sum;

        // Correlates the samples with a rotating unit vector, as one bin of a Fourier transform
        // does. The rotation starts at 0 rather than at the start sample, which shifts only the
        // phase, and the phase is dropped below.
        for (int i = 0; i < length; ++i)
            sum += (double) samples.getSample (channel, start + i) * std::polar (1.0, -juce::MathConstants<double>::twoPi * hz * i / sampleRate);

        // A sine of peak A sums to about A * length / 2, so 0.5 over 2205 samples gives 551.25,
        // and doubling and dividing by the length restores 0.5. At 0 Hz the doubling would give
        // twice the mean.
        return (float) (2.0 * std::abs (sum) / length);
    }
}

TEST (AudioFileFormats, EveryFormatGivesTheSineItHolds)
{
    Formats formats;

    // The tolerance is an absolute error in amplitude. The lossy formats get ten times that of the
    // others or more, as their coding changes the level slightly.
    struct Case { const char* what; juce::MemoryBlock bytes; const char* extension; const char* formatName; float tolerance; };
    const Case cases[] {
        { "WAV, 16 bits",                    sineIn (juce::WavAudioFormat(), 16),       ".wav",  "WAV file",   0.002f },
        { "WAV, 32-bit float",               sineIn (juce::WavAudioFormat(), 32),       ".wav",  "WAV file",   0.002f },
        { "AIFF, 24 bits",                   sineIn (juce::AiffAudioFormat(), 24),      ".aiff", "AIFF file",  0.002f },
        { "FLAC, 16 bits",                   sineIn (juce::FlacAudioFormat(), 16),      ".flac", "FLAC file",  0.002f },
        { "FLAC, 24 bits",                   sineIn (juce::FlacAudioFormat(), 24),      ".flac", "FLAC file",  0.002f },
        { "Ogg Vorbis",                      sineIn (juce::OggVorbisAudioFormat(), 16), ".ogg",  "Ogg-Vorbis file", 0.02f },
        { "MP3, 128 kbit/s joint stereo",    corpusFile ("mp3-1khz-sine-44k1-joint-stereo"), ".mp3", "MP3 file", 0.035f },
    };

    // The temporary path becomes a folder, so that each case's file can carry the extension that
    // the lookup by file depends on.
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());

    for (const auto& c : cases)
    {
        const auto file = folder.getFile().getChildFile (juce::String ("sine") + c.extension);
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        // As a preview's bytes are read, by what they hold, and as a file is, by its extension.
        std::unique_ptr<juce::AudioFormatReader> readers[] {
            // The stream refers to the case's bytes without copying them, so the cases must
            // outlive the readers. Given a stream, the manager has no file name to go by and tries
            // its formats in turn.
            std::unique_ptr<juce::AudioFormatReader> (formats.manager.createReaderFor (std::make_unique<juce::MemoryInputStream> (c.bytes, false))),
            std::unique_ptr<juce::AudioFormatReader> (formats.manager.createReaderFor (file))
        };

        for (auto& reader : readers)
        {
            ASSERT_NE (reader, nullptr) << c.what;
            EXPECT_EQ (reader->getFormatName(), c.formatName) << c.what;
            EXPECT_EQ (reader->numChannels, 2u) << c.what;
            EXPECT_EQ (reader->sampleRate, rate) << c.what;
            // A lower bound, because a lossy format may give padding on top of the 4410 samples.
            EXPECT_GE (reader->lengthInSamples, 4410) << c.what;

            const auto samples = readWhole (*reader);
            EXPECT_NEAR (amplitudeAt (samples, 0, frequency, rate), leftPeak, c.tolerance) << c.what;
            EXPECT_NEAR (amplitudeAt (samples, 1, frequency, rate), rightPeak, c.tolerance) << c.what;
            // The third harmonic must be nearly absent: clipping or a wrongly scaled decode could
            // keep the 1 kHz level close and still show up at 3 kHz.
            EXPECT_LT (amplitudeAt (samples, 0, 3 * frequency, rate), 0.01f) << c.what;
        }
    }
}

TEST (AudioFileFormats, ASampleFromTheMiddleIsTheOneAskedFor)
{
    Formats formats;

    for (const auto* name : { "flac-1khz-sine-stereo-24-bit", "mp3-1khz-sine-44k1-joint-stereo", "ogg-1khz-sine-stereo" })
    {
        const auto bytes = corpusFile (name);
        std::unique_ptr<juce::AudioFormatReader> reader (formats.manager.createReaderFor (std::make_unique<juce::MemoryInputStream> (bytes, false)));
        ASSERT_NE (reader, nullptr) << name;

        // Read whole, then again from two places out of order: the same samples.
        const auto whole = readWhole (*reader);

        // The whole read has left the reader at the end, so 3000 is already a jump back, and 1234
        // lies before the 3256 where the first part stops. A reader that merely carried on from
        // its last position would fail both.
        for (const auto start : { 3000, 1234 })
        {
            juce::AudioBuffer<float> part (2, 256);
            ASSERT_TRUE (reader->read (&part, 0, 256, start, true, true)) << name;

            // A stride of 17 compares 16 samples, from 0 to 255, so both ends of the part are
            // covered.
            for (int i = 0; i < 256; i += 17)
                EXPECT_NEAR (part.getSample (0, i), whole.getSample (0, start + i), 1.0e-4f) << name << " at " << start + i;
        }
    }
}

TEST (AudioFileFormats, NegativeFlacSamplesKeepTheirValueThroughTheWastedBits)
{
    Formats formats;
    const auto bytes = corpusFile ("flac-stereo-negative-samples-with-wasted-bits");
    std::unique_ptr<juce::AudioFormatReader> reader (formats.manager.createReaderFor (std::make_unique<juce::MemoryInputStream> (bytes, false)));
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, 16);
    ASSERT_EQ (reader->bitsPerSample, 16u);

    // The left channel is -3 with 4 wasted bits, the right -1 to -16 with 2.
    juce::AudioBuffer<int> samples (2, 16);
    // The integer read scales samples to the full 32 bits, so a 16-bit value sits in the upper
    // half, hence the factor 65536. The left channel's -3 shifted by 4 bits is -48, read as
    // -3145728.
    ASSERT_TRUE (reader->read (samples.getArrayOfWritePointers(), 2, 0, 16, false));

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (samples.getSample (0, i), -48 * 65536) << i;
        // The right channel runs from -1 * 4 = -4 at i = 0 to -16 * 4 = -64 at i = 15. The
        // comparison is exact, so a sign lost while shifting can't hide in a tolerance.
        EXPECT_EQ (samples.getSample (1, i), -4 * (i + 1) * 65536) << i;
    }
}

TEST (AudioFileFormats, DamagedDataGivesSoundOrSilenceNeverNoise)
{
    Formats formats;

    const auto floatWavWith = [] (float odd)
    {
        auto bytes = sineIn (juce::WavAudioFormat(), 32);
        // Counts 100 floats back from the end of the file, where the sample data ends. With two
        // interleaved channels that is the left sample 50 frames before the end, so a long run of
        // good samples precedes the odd one.
        auto* samples = static_cast<float*> (bytes.getData()) + (bytes.getSize() / sizeof (float)) - 100;
        samples[0] = odd;
        return bytes;
    };

    const auto flac = sineIn (juce::FlacAudioFormat(), 16);

    // A refused case may either open no reader, or open one whose whole read reports failure and
    // leaves silence. The other cases may also open no reader, but once open they must read
    // successfully.
    struct Case { const char* what; juce::MemoryBlock bytes; bool refused; };
    const Case cases[] {
        { "MPEG-2 layer 3, intensity stereo band past the end", corpusFile ("mp3-mpeg2-layer3-intensity-stereo-band-past-the-end"), false },
        { "MPEG-2 layer 3 frames turned to intensity stereo",   corpusFile ("mp3-mpeg2-22k-sine-intensity-stereo-frames"), false },
        { "float WAV holding a NaN",                            floatWavWith (std::numeric_limits<float>::quiet_NaN()), true },
        { "float WAV holding infinity",                         floatWavWith (std::numeric_limits<float>::infinity()), true },
        { "float WAV holding 42.5",                             floatWavWith (42.5f), true },
        { "FLAC cut short in its frames",                       juce::MemoryBlock (flac.getData(), flac.getSize() - 20), true },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (formats.manager.createReaderFor (std::make_unique<juce::MemoryInputStream> (c.bytes, false)));

        if (reader == nullptr)
            continue;   // refused when opened: nothing to play

        bool allRead = false;
        const auto samples = readWhole (*reader, &allRead);
        EXPECT_EQ (allRead, ! c.refused) << c.what;

        for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        {
            const auto* data = samples.getReadPointer (channel);
            EXPECT_TRUE (CheckedAudioFormat::isSound (data, samples.getNumSamples())) << c.what;
            // Twice full scale leaves room for the overshoot of a lossy decoder, while a value
            // such as 42.5 fails.
            EXPECT_LE (samples.getMagnitude (channel, 0, samples.getNumSamples()), 2.0f) << c.what;

            // The whole buffer must be silent, not just the damaged samples, so nothing decoded
            // before the fault was found may remain.
            if (c.refused)
                EXPECT_EQ (samples.getMagnitude (channel, 0, samples.getNumSamples()), 0.0f) << c.what;
        }
    }
}

TEST (AudioFileFormats, HeadersNoRecordingHasOpenNoReader)
{
    Formats formats;

    // The sine as WAV with bytes of its format chunk replaced, from the offset in the chunk's
    // data on: its channel count at 2, its rate at 4.
    const auto wavWith = [] (size_t offset, std::initializer_list<juce::uint8> bytes)
    {
        auto wav = sineIn (juce::WavAudioFormat(), 16);
        auto* data = static_cast<juce::uint8*> (wav.getData());
        const auto* format = std::search (data, data + wav.getSize(), "fmt ", "fmt " + 4);
        // Skips the chunk's 4-byte name and 4-byte length to reach its data. Numbers are
        // little-endian: { 200, 0 } at offset 2 is 200 channels, and { 10, 0, 0, 0 } at offset 4
        // is 10 Hz.
        std::copy (bytes.begin(), bytes.end(), data + (format - data) + 8 + offset);
        return wav;
    };

    struct Case { const char* what; juce::MemoryBlock bytes; };
    const Case cases[] {
        // The framework's AIFF reader would read its frames of 196605 bytes for ever.
        { "AIFF of 24 channels of 65535 bits", corpusFile ("aiff-24-channels-of-65535-bits") },
        // It would divide by the bytes of a frame of two 1-bit samples, none.
        { "AIFF of 1-bit samples",             corpusFile ("aiff-1-bit-samples-in-a-second-comm-chunk") },
        { "WAV of 200 channels",               wavWith (2, { 200, 0 }) },
        { "WAV of no channels",                wavWith (2, { 0, 0 }) },
        { "WAV at 10 Hz",                      wavWith (4, { 10, 0, 0, 0 }) },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (formats.manager.createReaderFor (std::make_unique<juce::MemoryInputStream> (c.bytes, false)));
        // The message uses the reader, which works because streamed operands are evaluated only
        // when the check fails, that is, when there is a reader.
        EXPECT_EQ (reader, nullptr) << c.what << ": " << reader->getFormatName() << ", " << reader->numChannels << " channels of " << reader->bitsPerSample << " bits";
    }
}

TEST (AudioFileFormats, ChunksLongerThanTheFileAreRefusedBeforeAnythingIsAllocated)
{
    Formats formats;

    // The sine as the framework writes it with a chunk after its data declaring the length, then
    // 16 bytes; the file's own length counts them.
    const auto sineWith = [] (juce::AudioFormat&& format, const char* chunkType, juce::uint32 length)
    {
        // AIFF stores its lengths with the highest byte first and WAV with the lowest first; both
        // the chunk's length and the file's depend on this.
        const auto bigEndian = format.getFormatName() == "AIFF file";
        juce::MemoryOutputStream out;
        out << sineIn (std::move (format), 16);
        out.write (chunkType, 4);
        bigEndian ? out.writeIntBigEndian ((int) length) : out.writeInt ((int) length);
        out.writeRepeatedByte (0x55, 16);

        auto bytes = out.getMemoryBlock();
        // The length field at offset 4 leaves out the 8 bytes of the leading name and the field
        // itself. It is rewritten to include the added chunk, so the chunk's own length is the one
        // false number in the file.
        const auto fileLength = (juce::uint32) bytes.getSize() - 8;
        auto* lengthField = static_cast<juce::uint8*> (bytes.getData()) + 4;

        // A length of 0x00012345 is stored as 45 23 01 00 in WAV and as 00 01 23 45 in AIFF.
        for (int i = 0; i < 4; ++i)
            lengthField[bigEndian ? 3 - i : i] = (juce::uint8) (fileLength >> (8 * i));

        return bytes;
    };

    struct Case { const char* what; juce::MemoryBlock bytes; };
    const Case cases[] {
        { "WAV, an \"INST\" chunk of 3.9 GB first",    corpusFile ("wav-inst-chunk-declaring-4gb") },
        { "WAV, a \"smpl\" chunk of 2 GB after the data", sineWith (juce::WavAudioFormat(), "smpl", 0x7fffffff) },
        { "WAV, a \"bext\" chunk of 4 GB after the data", sineWith (juce::WavAudioFormat(), "bext", 0xfffffff0) },
        { "AIFF, an \"INST\" chunk of 2 GB after the data", sineWith (juce::AiffAudioFormat(), "INST", 0x7fffffff) },
    };

    for (const auto& c : cases)
    {
        // The peak is reset for each case, since an earlier and higher one would hide a new
        // allocation. The cases' own bytes were built before the loop and so are part of the
        // starting value.
        resetPeakResidentSize();
        const auto peakBefore = peakResidentKilobytes();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.manager.createReaderFor (std::make_unique<juce::MemoryInputStream> (c.bytes, false)));
        EXPECT_EQ (reader, nullptr) << c.what;
        // The limit is 16 MB in kilobytes: ample for opening a small file, and far below the 2 GB
        // or more that the chunks declare.
        EXPECT_LT (peakResidentKilobytes() - peakBefore, 16 * 1024) << c.what;
    }

    // A file of the framework's writer with a broadcast-wave chunk still opens.
    juce::MemoryBlock described;
    {
        juce::WavAudioFormat wav;
        const auto metadata = juce::WavAudioFormat::createBWAVMetadata ("sine", "quorlane", "ref", juce::Time(), 0, {});
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (described, false), rate, 2, 16, metadata, 0));
        writer->writeFromAudioSampleBuffer (makeSine (2, 441, frequency, rate, leftPeak), 0, 441);
    }
    std::unique_ptr<juce::AudioFormatReader> reader (formats.manager.createReaderFor (std::make_unique<juce::MemoryInputStream> (described, false)));
    ASSERT_NE (reader, nullptr);
    // The originator coming back shows that the chunk was parsed and not skipped, and that a
    // "bext" chunk is refused above for its length, not for its type.
    EXPECT_EQ (reader->metadataValues[juce::WavAudioFormat::bwavOriginator], "quorlane");
}

TEST (AudioFileFormats, NoOtherSourceRegistersAudioFormats)
{
    // The framework's own set of formats brings its MP3 and FLAC readers.
    const juce::StringArray registrations { "registerBasicFormats", "registerFormat", "MP3AudioFormat" };

    const juce::File root (QUORLANE_SOURCE_ROOT);
    const auto sources = programSources (root, "dsp/codecs/AudioFileFormats");
    // Guards the search below: with a wrong root the list would be empty, and no offenders would
    // be found in it.
    EXPECT_GT (sources.size(), 100);

    const auto offenders = sourcesHolding (root, sources, registrations);
    EXPECT_TRUE (offenders.isEmpty()) << offenders.joinIntoString ("\n");
}
