/*
 * Builds PNG, JPEG and GIF bytes in memory, intact or damaged, and checks what PictureReader makes
 * of them: the pixels, the kind of failure, the reason, and the memory and time spent. Small
 * builders do the groundwork: bigEndian and joined make fields, chunk adds length and CRC, and
 * pngOf and jpegDeclaring assemble whole streams from them. Most tests run a table of such streams
 * through decode. One goes through readFile instead, to see which files on disk survive a failure
 * and what is logged. The last searches the program's sources for other uses of the framework's
 * decoders.
 */
#include "base/pictures/PictureReader.h"

#include "base/shell/ProgramConstants.h"
#include "support/AllocationCounter.h"
#include "support/CapturingLogger.h"
#include "support/PeakResidentSize.h"
#include "support/ProgramSources.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <chrono>

#include <jpeglib.h>

namespace
{
    using Bytes = std::vector<juce::uint8>;
    using Failure = PictureReader::Failure;

    /** 16 × 12: the left half opaque red, the right half blue at half opacity. */
    juce::Image testPicture()
    {
        // The image starts cleared to transparent, so the half-opaque blue blends with nothing and
        // keeps its alpha of 128. On uncleared memory the right half would be unpredictable.
        juce::Image picture (juce::Image::ARGB, 16, 12, true);
        juce::Graphics g (picture);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, 8, 12);
        g.setColour (juce::Colours::blue.withAlpha ((juce::uint8) 128));
        g.fillRect (8, 0, 8, 12);
        return picture;
    }

    // Takes the format as an rvalue so that callers can pass a temporary. The bytes are copied out
    // because the stream that owns them ends with this function.
    Bytes encoded (const juce::Image& picture, juce::ImageFileFormat&& format)
    {
        juce::MemoryOutputStream out;
        format.writeImageToStream (picture, out);
        const auto* data = static_cast<const juce::uint8*> (out.getData());
        return { data, data + out.getDataSize() };
    }

    Bytes png()   { return encoded (testPicture(), juce::PNGImageFormat()); }
    Bytes jpeg()  { return encoded (testPicture(), juce::JPEGImageFormat()); }

    // Works on its own copy, so the caller's bytes stay whole. A size beyond the present length
    // would append zeros instead of cutting.
    Bytes cut (Bytes bytes, size_t size)
    {
        bytes.resize (size);
        return bytes;
    }

    Bytes joined (std::initializer_list<Bytes> parts)
    {
        Bytes all;

        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());

        return all;
    }

    // Writes the highest of the numBytes bytes first: bigEndian (65000, 2) gives 253 then 232, as
    // 253 × 256 + 232 = 65000. Higher bits that do not fit are dropped. numBytes must not exceed
    // 4, since shifting a 32-bit value by 32 or more is undefined.
    Bytes bigEndian (juce::uint32 value, int numBytes)
    {
        Bytes bytes;

        for (int i = numBytes; --i >= 0;)
            bytes.push_back ((juce::uint8) (value >> (8 * i)));

        return bytes;
    }

    const Bytes pngSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    /** A PNG signature and header chunk declaring the size (8-bit RGB), then an end chunk. */
    Bytes pngDeclaring (juce::uint32 width, juce::uint32 height)
    {
        // Width and height are full 32-bit fields here, so even 2^32 - 1 can be declared. No IDAT
        // chunk follows, so the stream holds no pixels whatever size it claims.
        return joined ({ pngSignature, bigEndian (13, 4), { 'I', 'H', 'D', 'R' }, bigEndian (width, 4), bigEndian (height, 4),
                         { 8, 2, 0, 0, 0 }, bigEndian (0, 4), bigEndian (0, 4), { 'I', 'E', 'N', 'D' }, bigEndian (0xae426082, 4) });
    }

    juce::uint32 crc32 (const Bytes& bytes)
    {
        juce::uint32 crc = 0xffffffff;

        for (auto byte : bytes)
        {
            crc ^= byte;

            // Works bit by bit without a table. 0u - (crc & 1) is all ones when the low bit is set
            // and zero otherwise, so the polynomial is mixed in just for set bits, without a
            // branch.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
        }

        return ~crc;
    }

    Bytes chunk (const char* type, const Bytes& data)
    {
        // A PNG chunk's CRC covers the type and the data but not the length, so those two are
        // joined first. The type must have at least four characters, because exactly four are read
        // from it.
        const auto typed = joined ({ Bytes (type, type + 4), data });
        return joined ({ bigEndian ((juce::uint32) data.size(), 4), typed, bigEndian (crc32 (typed), 4) });
    }

    /** A 2 × 2 PNG of the colour type and depth whose filtered scan lines (Adam7 passes when
        interlaced) are the bytes given, with further chunks before its data.
    */
    Bytes pngOf (juce::uint8 colourType, juce::uint8 depth, bool interlaced, const Bytes& lines, const Bytes& before = {})
    {
        juce::MemoryOutputStream compressed;
        {
            // The inner scope matters: the compressor writes its last bytes when it is destroyed,
            // so the compressed data is complete only after the closing brace. Reading it earlier
            // would give a truncated IDAT.
            juce::GZIPCompressorOutputStream zlib (compressed);
            zlib.write (lines.data(), lines.size());
        }

        const auto* data = static_cast<const juce::uint8*> (compressed.getData());
        return joined ({ pngSignature,
                         chunk ("IHDR", joined ({ bigEndian (2, 4), bigEndian (2, 4), { depth, colourType, 0, 0, (juce::uint8) (interlaced ? 1 : 0) } })),
                         before, chunk ("IDAT", Bytes (data, data + compressed.getDataSize())), chunk ("IEND", {}) });
    }

    /** A JPEG start and a frame header of the marker and length declaring three components. */
    Bytes jpegDeclaring (juce::uint8 frameMarker, juce::uint32 length, juce::uint32 width, juce::uint32 height)
    {
        // The frame header stores height before width, the reverse of the parameter order. Both
        // are two-byte fields, so 65535 is the largest side that can be declared.
        auto frame = joined ({ { 0xff, 0xd8, 0xff, frameMarker }, bigEndian (length, 2), { 8 }, bigEndian (height, 2),
                               bigEndian (width, 2), { 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1 } });
        // The length counts its own two bytes but not the four bytes before it. With 17 all 21
        // bytes stay; with 11 the header ends after the first of its three components; with 5 it
        // ends after the height, so the width is missing. The end marker then follows directly.
        frame.resize (4 + length);
        return joined ({ frame, { 0xff, 0xd9 } });
    }

    /** A 1 × 1 GIF screen whose image descriptor asks for an LZW minimum code size of 25. */
    const Bytes gifCodeSize25 { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                                ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 25, 1, 0, 0, ';' };

    Bytes zlibOf (const Bytes& bytes)
    {
        juce::MemoryOutputStream compressed;
        {
            // Scoped for the same reason as in pngOf: the stream is finished when the compressor
            // is destroyed. Level 9 keeps the long runs of one letter as small as possible.
            juce::GZIPCompressorOutputStream zlib (compressed, 9);
            zlib.write (bytes.data(), bytes.size());
        }

        const auto* data = static_cast<const juce::uint8*> (compressed.getData());
        return { data, data + compressed.getDataSize() };
    }

    /** The 2 × 2 RGB picture of red, blue, green and white. */
    const Bytes rgbLines { 0, 255, 0, 0, 0, 0, 255,   0, 0, 255, 0, 255, 255, 255 };

    /** 45 bytes: a signature, an 8 × 8 header and a text chunk declaring 2^31 - 1 bytes, then 4. */
    Bytes pngWithHugeTextChunk()
    {
        // The size adds up as 8 for the signature, 25 for the header chunk and 12 for the rest.
        // The header is made by chunk, so its CRC is right and decoding can get as far as the
        // false length.
        return joined ({ pngSignature, chunk ("IHDR", joined ({ bigEndian (8, 4), bigEndian (8, 4), { 8, 2, 0, 0, 0 } })),
                         bigEndian (0x7fffffff, 4), { 't', 'E', 'X', 't' }, { 'a', 'b', 'c', 'd' } });
    }

    /** A 2 × 2 picture after the count of zTXt chunks, each 8 MB of one letter compressed. */
    Bytes pngWithTextChunks (int count)
    {
        // The keyword ends with a zero byte, and the next zero names the compression method.
        // Deflate shrinks by about 1000 to 1 at best, so 8 MB of text becomes a chunk of some 8
        // KB. It is compressed once and then copied count times.
        const auto text = chunk ("zTXt", joined ({ { 'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0 }, zlibOf (Bytes ((size_t) 8 << 20, 'a')) }));
        Bytes chunks;

        for (int i = 0; i < count; ++i)
            chunks.insert (chunks.end(), text.begin(), text.end());

        return pngOf (2, 8, false, rgbLines, chunks);
    }

    /** A JPEG of one colour written by libjpeg in CMYK (stored as Adobe's encoders do, with
        inks inverted) or YCCK.
    */
    Bytes jpegOfInks (J_COLOR_SPACE stored, juce::uint8 cyan, juce::uint8 magenta, juce::uint8 yellow, juce::uint8 black)
    {
        constexpr int side = 16;
        jpeg_compress_struct info {};
        jpeg_error_mgr errors {};
        // The error manager has to be in place before jpeg_create_compress, which may already
        // report errors through it. The standard one ends the process on a fatal error, so a
        // mistake in this helper stops the whole test run.
        info.err = jpeg_std_error (&errors);
        jpeg_create_compress (&info);

        // Given a null buffer and a size of zero, libjpeg allocates the output itself and leaves
        // it to the caller to free.
        unsigned char* out = nullptr;
        unsigned long outSize = 0;
        jpeg_mem_dest (&info, &out, &outSize);
        info.image_width = side;
        info.image_height = side;
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        // The defaults depend on the input colour space, so that is set beforehand. They also
        // choose a stored colour space, so jpeg_set_colorspace has to come afterwards to have its
        // say.
        jpeg_set_defaults (&info);
        jpeg_set_colorspace (&info, stored);
        jpeg_set_quality (&info, 95, TRUE);
        jpeg_start_compress (&info, TRUE);

        std::vector<JSAMPLE> row;

        // Inks are stored inverted: no ink is 255 and full ink is 0. Magenta and yellow at full
        // strength thus become 255, 0, 0, 255. The one row serves for all 16 lines.
        for (int x = 0; x < side; ++x)
            row.insert (row.end(), { (JSAMPLE) (255 - cyan), (JSAMPLE) (255 - magenta), (JSAMPLE) (255 - yellow), (JSAMPLE) (255 - black) });

        // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
        while (info.next_scanline < info.image_height)
        {
            auto* line = row.data();
            jpeg_write_scanlines (&info, &line, 1);
        }

        // Finishing writes the last bytes and sets out and outSize, so the copy must come after
        // it. Destroying the compressor does not free the output buffer, hence the separate free
        // once the bytes are copied.
        jpeg_finish_compress (&info);
        jpeg_destroy_compress (&info);
        Bytes bytes (out, out + outSize);
        std::free (out);
        return bytes;
    }
}

TEST (PictureReader, DecodesPngAndJpegByTheirBytes)
{
    // The two calls of png() make two separate temporaries. The pointer stays valid because both
    // live until the end of the statement, and the size fits because the same picture encodes to
    // the same length.
    const auto fromPng = PictureReader::decode (png().data(), png().size());
    ASSERT_EQ (fromPng.failure, Failure::none) << fromPng.reason;
    EXPECT_EQ (fromPng.picture.getBounds(), juce::Rectangle<int> (16, 12));
    EXPECT_EQ (fromPng.picture.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (fromPng.picture.getPixelAt (12, 2).getAlpha(), 128);
    EXPECT_NEAR (fromPng.picture.getPixelAt (12, 2).getBlue(), 255, 5);   // premultiplied at half opacity

    const auto fromJpeg = PictureReader::decode (jpeg().data(), jpeg().size());
    ASSERT_EQ (fromJpeg.failure, Failure::none) << fromJpeg.reason;
    EXPECT_EQ (fromJpeg.picture.getBounds(), juce::Rectangle<int> (16, 12));
    // JPEG is lossy, so the colour is checked by bounds, at a point well inside the red half and
    // away from the edge at x = 8.
    EXPECT_GT (fromJpeg.picture.getPixelAt (2, 2).getRed(), 230);
    EXPECT_LT (fromJpeg.picture.getPixelAt (2, 2).getBlue(), 30);
}

TEST (PictureReader, EveryPngColourTypeGivesTheSamePixels)
{
    // Red, blue / green, white; in the palette, white is transparent.
    const juce::Colour rgb[] { juce::Colours::red, juce::Colours::blue, juce::Colour (0xff00ff00), juce::Colours::white };
    // The fourth palette entry is white with an alpha of 0. Premultiplied storage keeps no colour
    // at that alpha, so transparent black is expected.
    const juce::Colour paletted[] { rgb[0], rgb[1], rgb[2], juce::Colours::transparentBlack };
    const juce::Colour grey[] { juce::Colour (0xff000000), juce::Colour (0xffffffff), juce::Colour (0xff808080), juce::Colour (0xff404040) };

    struct Case { const char* what; Bytes bytes; const juce::Colour* expected; };
    // Each scan line opens with a filter byte of 0. Interlaced, a 2 × 2 picture fills just three
    // Adam7 passes: the first pixel, the second pixel, then the whole lower row. That makes three
    // filter bytes instead of two, 15 bytes in place of 14.
    const Case cases[] {
        { "RGB, 8 bits",          pngOf (2, 8, false, { 0, 255, 0, 0, 0, 0, 255,   0, 0, 255, 0, 255, 255, 255 }), rgb },
        { "RGB, 8 bits, Adam7",   pngOf (2, 8, true, { 0, 255, 0, 0,   0, 0, 0, 255,   0, 0, 255, 0, 255, 255, 255 }), rgb },
        { "RGB, 16 bits",         pngOf (2, 16, false, { 0, 255, 255, 0, 0, 0, 0,   0, 0, 0, 0, 255, 255,
                                                         0, 0, 0, 255, 255, 0, 0,   255, 255, 255, 255, 255, 255 }), rgb },
        { "grey, 8 bits",         pngOf (0, 8, false, { 0, 0, 255, 0, 128, 64 }), grey },
        { "palette and tRNS",     pngOf (3, 8, false, { 0, 0, 1, 0, 2, 3 },
                                         joined ({ chunk ("PLTE", { 255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255 }),
                                                   chunk ("tRNS", { 255, 255, 255, 0 }) })), paletted },
    };

    for (const auto& c : cases)
    {
        const auto outcome = PictureReader::decode (c.bytes.data(), c.bytes.size());
        ASSERT_EQ (outcome.failure, Failure::none) << c.what << ": " << outcome.reason;
        EXPECT_EQ (outcome.picture.getBounds(), juce::Rectangle<int> (2, 2)) << c.what;

        // Pixels are numbered row by row: index 2 is x = 0, y = 1, the first pixel of the lower
        // row.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (outcome.picture.getPixelAt (i % 2, i / 2), c.expected[i]) << c.what << ", pixel " << i;
    }
}

TEST (PictureReader, HostileBytesGiveNoPictureAndSayWhy)
{
    const auto whole = png();
    const auto wholeJpeg = jpeg();

    struct Case { const char* what; Bytes bytes; Failure failure; };
    // The cut at 20 bytes falls after signature, length, type and width, so the height is missing.
    // The 8193 cases show that one side over the limit is enough, however small the other. A width
    // of 2^32 - 1 would be -1 as a signed 32-bit number, yet has to count as too large. The empty
    // case may pass a null pointer with its size of 0.
    const Case cases[] {
        { "PNG cut short in its data",                 cut (whole, whole.size() - 20),              Failure::broken },
        { "PNG cut short in its header",               cut (whole, 20),                             Failure::broken },
        { "PNG signature and \"aa\"",                  joined ({ pngSignature, { 'a', 'a' } }),     Failure::broken },
        { "PNG header and no data",                    pngDeclaring (8, 6),                         Failure::broken },
        { "JPEG cut short",                            cut (wholeJpeg, wholeJpeg.size() / 2),       Failure::broken },
        { "progressive JPEG, frame header of 5 bytes", jpegDeclaring (0xc2, 5, 16, 16),             Failure::broken },
        { "progressive JPEG, frame header of 11 bytes", jpegDeclaring (0xc2, 11, 16, 16),           Failure::broken },
        { "JPEG of no height",                         jpegDeclaring (0xc0, 17, 16, 0),             Failure::broken },
        { "GIF of LZW code size 25",                   gifCodeSize25,                               Failure::unknownFormat },
        { "nothing",                                   {},                                          Failure::unknownFormat },
        { "JPEG of 65000 x 65000",                     jpegDeclaring (0xc0, 17, 65000, 65000),      Failure::tooLarge },
        { "JPEG of 8193 x 1",                          jpegDeclaring (0xc0, 17, 8193, 1),           Failure::tooLarge },
        { "PNG of 1000000 x 1000000",                  pngDeclaring (1000000, 1000000),             Failure::tooLarge },
        { "PNG of 1 x 8193",                           pngDeclaring (1, 8193),                      Failure::tooLarge },
        { "PNG of 8 x 8, a text chunk of 2^31 - 1",    pngWithHugeTextChunk(),                      Failure::broken },
        { "PNG of 2^32 - 1 x 1",                       pngDeclaring (0xffffffff, 1),                Failure::tooLarge },
    };

    for (const auto& c : cases)
    {
        const auto outcome = PictureReader::decode (c.bytes.data(), c.bytes.size());
        // All three parts of the outcome have to agree: the right kind of failure, no picture, and
        // a reason that is not empty.
        EXPECT_EQ (outcome.failure, c.failure) << c.what << ": " << outcome.reason;
        EXPECT_FALSE (outcome.picture.isValid()) << c.what;
        EXPECT_TRUE (outcome.reason.isNotEmpty()) << c.what;
    }
}

TEST (PictureReader, HugeHeadersAreRefusedBeforeAnyLargeAllocation)
{
    // Both streams are built before the loop body runs, so making them does not count towards the
    // measurements. Decoded at three bytes a pixel, the JPEG would need about 12.7 GB.
    for (const auto& [name, bytes] : { std::pair { "JPEG", jpegDeclaring (0xc0, 17, 65000, 65000) },
                                       std::pair { "PNG", pngDeclaring (1000000, 1000000) } })
    {
        // The peak has to be reset before the starting value is read. Otherwise an earlier, higher
        // peak could hide whatever this decode adds.
        resetPeakResidentSize();
        const auto peakBefore = peakResidentKilobytes();
        size_t allocations = 0;

        {
            AllocationCounter counter;
            const auto outcome = PictureReader::decode (bytes.data(), bytes.size());
            // Read straight after the decode, before the expectation below can allocate, and kept
            // in a variable that outlives the counter.
            allocations = counter.getCount();
            EXPECT_EQ (outcome.failure, Failure::tooLarge);
        }

        // Only the text of the reason: neither libpng nor libjpeg was asked for anything.
        const auto peakGrowth = peakResidentKilobytes() - peakBefore;
        // The name goes into the key because a repeated key would overwrite the value recorded for
        // the other format.
        RecordProperty (std::string ("allocations") + name, (int) allocations);
        RecordProperty (std::string ("peakGrowthKilobytes") + name, (int) peakGrowth);
        EXPECT_LT (allocations, 40u);
        EXPECT_LT (peakGrowth, 4 * 1024);
    }
}

TEST (PictureReader, ChunksBeforeTheDataTakeNoMoreThanASmallPicture)
{
    struct Case { const char* what; Bytes bytes; Failure failure; };
    // The two cases end differently: a text chunk whose data is missing breaks the picture, while
    // complete but bulky text must not cost the user the picture behind it.
    const Case cases[] {
        { "45 bytes declaring a text chunk of 2 GB", pngWithHugeTextChunk(),  Failure::broken },
        { "100 zTXt chunks of 8 MB of text each",    pngWithTextChunks (100), Failure::none },
    };

    for (const auto& c : cases)
    {
        resetPeakResidentSize();
        const auto peakBefore = peakResidentKilobytes();
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = PictureReader::decode (c.bytes.data(), c.bytes.size());
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        const auto peakGrowth = peakResidentKilobytes() - peakBefore;

        EXPECT_EQ (outcome.failure, c.failure) << c.what << ": " << outcome.reason;
        // The limit is 16 MB. Keeping the inflated text of the second case would take 100 × 8 =
        // 800 MB, and the time limit of one second below bounds the work spent on it.
        EXPECT_LT (peakGrowth, 16 * 1024) << c.what;
        EXPECT_LT (taken.count(), 1.0) << c.what;
        RecordProperty (std::string ("peakGrowthKilobytes ") + c.what, (int) peakGrowth);
    }

    // Decodes the second table entry again to check a pixel, so the order of the cases matters.
    // Its lower right pixel is the white one of rgbLines, which shows that the data after the text
    // chunks was read properly.
    const auto withText = PictureReader::decode (cases[1].bytes.data(), cases[1].bytes.size());
    EXPECT_EQ (withText.picture.getPixelAt (1, 1), juce::Colours::white);
}

TEST (PictureReader, ACameraPhotoOfEverySideUpToTheLimitIsShown)
{
    // The image is created uncleared, since the next line fills all of it. At 24 million pixels it
    // is a real decode of ordinary size, which the limits must let through.
    juce::Image photo (juce::Image::RGB, 6000, 4000, false);
    photo.clear (photo.getBounds(), juce::Colours::orange);
    const auto bytes = encoded (photo, juce::JPEGImageFormat());

    const auto outcome = PictureReader::decode (bytes.data(), bytes.size());
    ASSERT_EQ (outcome.failure, Failure::none) << outcome.reason;
    EXPECT_EQ (outcome.picture.getBounds(), juce::Rectangle<int> (6000, 4000));
    // The last pixel of the last row shows that decoding ran to the end, not just that the size
    // was right.
    EXPECT_NEAR (outcome.picture.getPixelAt (5999, 3999).getRed(), 255, 4);

    // A side equal to the limit must pass the size check, so the answer is broken and not
    // tooLarge. The same builder gives tooLarge for a side of 8193.
    const auto largest = pngDeclaring (PictureReader::largestSide, PictureReader::largestSide);
    EXPECT_EQ (PictureReader::decode (largest.data(), largest.size()).failure, Failure::broken)
        << "the largest picture's header is taken; only its missing data fails";
}

TEST (PictureReader, CmykAndYcckJpegsAreShownInTheirColours)
{
    struct Case { const char* what; Bytes bytes; juce::Colour expected; };
    // The expected channels are the paper left uncovered by the inks. Half black is stored as 255
    // - 128 = 127, which is 0x7f in red, green and blue alike. Ignoring the inversion would turn
    // the black case into something other than black.
    const Case cases[] {
        { "CMYK, magenta and yellow", jpegOfInks (JCS_CMYK, 0, 255, 255, 0),   juce::Colour (0xffff0000) },
        { "CMYK, black only",         jpegOfInks (JCS_CMYK, 0, 0, 0, 255),     juce::Colour (0xff000000) },
        { "YCCK, cyan",               jpegOfInks (JCS_YCCK, 255, 0, 0, 0),     juce::Colour (0xff00ffff) },
        { "YCCK, half black",         jpegOfInks (JCS_YCCK, 0, 0, 0, 128),     juce::Colour (0xff7f7f7f) },
    };

    for (const auto& c : cases)
    {
        const auto outcome = PictureReader::decode (c.bytes.data(), c.bytes.size());
        ASSERT_EQ (outcome.failure, Failure::none) << c.what << ": " << outcome.reason;
        const auto pixel = outcome.picture.getPixelAt (8, 8);
        // A tolerance of 6 leaves room for JPEG loss and colour conversion. The picture has a
        // single colour, so one pixel near the middle stands for all.
        EXPECT_NEAR (pixel.getRed(), c.expected.getRed(), 6) << c.what;
        EXPECT_NEAR (pixel.getGreen(), c.expected.getGreen(), 6) << c.what;
        EXPECT_NEAR (pixel.getBlue(), c.expected.getBlue(), 6) << c.what;
    }
}

TEST (PictureReader, AFileFailingForItsContentLeavesTheDownloadCacheAndIsLogged)
{
    TemporaryAppData appData;
    CapturingLogger log;

    // Creates the parent folder first, as the art folder may not exist yet, and returns the file
    // so that each one is written and named in a single line.
    const auto write = [] (const juce::File& file, const Bytes& bytes)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    };

    // These files separate the two conditions for deletion: the kind of failure and the place. The
    // first two are broken and too large inside the downloads folder. The GIF is there too but of
    // an unknown format, and the chosen file is broken but lies outside. The good file is a PNG
    // named .jpg, so its content has to decide, not its extension.
    const auto namedJpeg = write (downloadsFolder.getChildFile ("art/short.jpg"), joined ({ pngSignature, { 'a', 'a' } }));
    const auto huge = write (downloadsFolder.getChildFile ("art/huge.png"), pngDeclaring (1000000, 1000000));
    const auto gif = write (downloadsFolder.getChildFile ("art/cover.png"), gifCodeSize25);
    const auto chosen = write (appData.getRoot().getChildFile ("chosen.png"), cut (png(), 40));
    const auto good = write (downloadsFolder.getChildFile ("art/good.jpg"), png());

    for (const auto& file : { namedJpeg, huge, gif, chosen })
        EXPECT_FALSE (PictureReader::readFile (file).isValid()) << file.getFullPathName();

    // Only broken or oversized downloads are removed. A file of another format stays, and so does
    // a file outside the downloads folder, which may be the user's own.
    EXPECT_FALSE (namedJpeg.exists());
    EXPECT_FALSE (huge.exists());
    EXPECT_TRUE (gif.existsAsFile());
    EXPECT_TRUE (chosen.existsAsFile());

    // The log is searched for fragments, so the wording between them can change, but the message
    // must name the full path of the file.
    EXPECT_TRUE (log.get().contains ("The picture " + namedJpeg.getFullPathName() + " is not shown: "));
    EXPECT_TRUE (log.get().contains ("neither PNG nor JPEG"));
    EXPECT_TRUE (log.get().contains ("to be fetched again"));

    // A successful read must leave the download where it is. The absent file below checks that a
    // missing path gives an invalid picture like the other failures.
    EXPECT_EQ (PictureReader::readFile (good).getBounds(), juce::Rectangle<int> (16, 12));
    EXPECT_TRUE (good.existsAsFile());
    EXPECT_FALSE (PictureReader::readFile (downloadsFolder.getChildFile ("absent.png")).isValid());
}

TEST (PictureReader, NoOtherSourceDecodesAPictureItself)
{
    // Every way into the framework's decoders: its format finders and loaders, the decoders
    // themselves (a JPEG writer is no door), its caches and the drawables made of picture files.
    const juce::StringArray decoderCalls { "ImageFileFormat", "PNGImageFormat", "GIFImageFormat", "decodeImage", "canUnderstand",
                                           "ImageCache::", "createFromImageData", "createFromImageFile" };

    const juce::File root (QUORLANE_SOURCE_ROOT);
    const auto sources = programSources (root, "base/pictures/PictureReader");
    // Guards against a wrong source root: with few or no files found, the search below would find
    // no offenders and pass without having checked anything.
    EXPECT_GT (sources.size(), 100);

    const auto offenders = sourcesHolding (root, sources, decoderCalls);
    EXPECT_TRUE (offenders.isEmpty()) << offenders.joinIntoString ("\n");
}
