#include "base/pictures/PictureReader.h"

#include "base/shell/ProgramConstants.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include <jpeglib.h>
#include <png.h>

namespace
{
    enum class Format { png, jpeg };

    struct Header
    {
        int width = 0, height = 0;
    };

    using Failure = PictureReader::Failure;

    PictureReader::Outcome failed (Failure failure, const juce::String& reason)
    {
        return { {}, failure, reason };
    }

    constexpr juce::uint8 pngSignature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    constexpr juce::uint8 jpegStart[] { 0xff, 0xd8, 0xff };

    // A PNG's first chunk is its header: length 13, "IHDR", width and height.
    constexpr size_t pngHeaderEnd = 24, pngHeaderLength = 13;

    // libjpeg keeps a progressive picture's coefficients, two bytes a sample, while it decodes:
    // for the largest picture, three samples a pixel take 1.5 times its decoded size; twice it
    // leaves room for libjpeg's own buffers.
    constexpr long jpegWorkingBytes = (long) (2 * PictureReader::largestDecodedBytes);

    // Far more scans than any encoder writes; each one makes libjpeg walk the whole picture.
    constexpr int mostJpegScans = 500;

    // libpng caches text, sPLT and unknown chunks up to this count; the door asks it to keep
    // none of them, so the bound only stands should one be kept after all.
    constexpr png_uint_32 mostPngChunksKept = 16;

    juce::uint32 bigEndian16 (const juce::uint8* p) noexcept  { return (juce::uint32) (p[0] << 8 | p[1]); }
    juce::uint32 bigEndian32 (const juce::uint8* p) noexcept  { return (juce::uint32) p[0] << 24 | bigEndian16 (p + 1) << 8 | p[3]; }

    template <size_t n>
    bool startsWith (const juce::uint8* data, size_t size, const juce::uint8 (&prefix)[n]) noexcept
    {
        return size >= n && std::memcmp (data, prefix, n) == 0;
    }

    std::optional<Format> formatOf (const juce::uint8* data, size_t size) noexcept
    {
        if (startsWith (data, size, pngSignature))
            return Format::png;

        if (startsWith (data, size, jpegStart))
            return Format::jpeg;

        return std::nullopt;
    }

    std::optional<Header> pngHeader (const juce::uint8* data, size_t size) noexcept
    {
        if (size < pngHeaderEnd || bigEndian32 (data + 8) != pngHeaderLength || std::memcmp (data + 12, "IHDR", 4) != 0)
            return std::nullopt;

        const auto width = bigEndian32 (data + 16), height = bigEndian32 (data + 20);

        if (width > (juce::uint32) std::numeric_limits<int>::max() || height > (juce::uint32) std::numeric_limits<int>::max())
            return Header { std::numeric_limits<int>::max(), std::numeric_limits<int>::max() };

        return Header { (int) width, (int) height };
    }

    /** True for the markers of frame headers (SOF0 to SOF15 but DHT, JPG and DAC). */
    bool isFrameMarker (juce::uint8 marker) noexcept
    {
        return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    }

    /** The size the first frame header declares, walking the segments before it. */
    std::optional<Header> jpegHeader (const juce::uint8* data, size_t size) noexcept
    {
        // A frame header: length, precision, height, width, number of components.
        constexpr juce::uint32 shortestFrameHeader = 8;

        for (size_t position = 2; position + 4 <= size;)
        {
            const auto marker = data[position + 1];

            if (data[position] != 0xff)
                return std::nullopt;

            if (marker == 0xff)                                     // fill byte
                ++position;
            else if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))  // no length
                position += 2;
            else if (marker == 0xd9 || marker == 0xda)              // end, or data before a frame
                return std::nullopt;
            else
            {
                const auto length = bigEndian16 (data + position + 2);

                if (length < 2 || position + 2 + length > size)
                    return std::nullopt;

                if (isFrameMarker (marker))
                {
                    if (length < shortestFrameHeader)
                        return std::nullopt;

                    return Header { (int) bigEndian16 (data + position + 7), (int) bigEndian16 (data + position + 5) };
                }

                position += 2 + length;
            }
        }

        return std::nullopt;
    }

    bool fitsTheLimits (const Header& header) noexcept
    {
        return header.width <= PictureReader::largestSide && header.height <= PictureReader::largestSide;
    }

    /** Keeps a library's message as ASCII text: its bytes may name a chunk of the picture. */
    template <size_t n>
    void keepMessage (char (&buffer)[n], const char* message) noexcept
    {
        std::snprintf (buffer, n, "%s", message != nullptr ? message : "");

        for (auto& c : buffer)
            if (c != 0 && (c < 0x20 || c > 0x7e))
                c = '?';
    }

    //==============================================================================
    /** One PNG decoding: the bytes, libpng's structures and where its errors return to. It lives
        in the frame that calls `readPngRows`, so nothing of it is a local of the frame that
        `setjmp` marks and changes before the jump back.
    */
    struct PngDecoding
    {
        const juce::uint8* data = nullptr;
        size_t size = 0;
        size_t position = 0;
        png_structp png = nullptr;
        png_infop info = nullptr;
        std::jmp_buf jump;
        char message[200] {};
    };

    // libpng's error hook: it must not return, so it jumps back to `readPngRows`.
    [[noreturn]] void failPng (png_structp png, png_const_charp message)
    {
        auto& decoding = *static_cast<PngDecoding*> (png_get_error_ptr (png));
        keepMessage (decoding.message, message);
        std::longjmp (decoding.jump, 1);
    }

    // Warnings (an ancillary chunk's damaged checksum, which libpng skips) do not stop the
    // decoding; what libpng calls benign errors are made errors in `boundPngDecoding`.
    void ignorePngWarning (png_structp, png_const_charp) {}

    /** Bounds everything libpng allocates before the rows: it keeps none of the chunks the door
        never shows (all but the header, palette, transparency, data and end), refuses a chunk
        longer than the door takes, and stops at what it would otherwise only warn of (a chunk
        too long among them).
    */
    void boundPngDecoding (png_structp png)
    {
        png_set_benign_errors (png, 0);
        png_set_keep_unknown_chunks (png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_chunk_malloc_max (png, PictureReader::longestPngChunk);
        png_set_chunk_cache_max (png, mostPngChunksKept);
        png_set_user_limits (png, PictureReader::largestSide, PictureReader::largestSide);
    }

    void readPngBytes (png_structp png, png_bytep out, size_t count)
    {
        auto& decoding = *static_cast<PngDecoding*> (png_get_io_ptr (png));

        if (count > decoding.size - decoding.position)
            png_error (png, "the data ends early");

        std::memcpy (out, decoding.data + decoding.position, count);
        decoding.position += count;
    }

    /** Decodes the picture as 8-bit RGBA into the rows; false when libpng found an error. */
    bool readPngRows (PngDecoding& decoding, png_bytep* rows, const Header& header)
    {
        if (setjmp (decoding.jump) != 0)
        {
            png_destroy_read_struct (&decoding.png, decoding.info != nullptr ? &decoding.info : nullptr, nullptr);
            return false;
        }

        decoding.png = png_create_read_struct (PNG_LIBPNG_VER_STRING, &decoding, failPng, ignorePngWarning);

        if (decoding.png == nullptr)
            return false;

        decoding.info = png_create_info_struct (decoding.png);

        if (decoding.info == nullptr)
            png_error (decoding.png, "out of memory");

        png_set_read_fn (decoding.png, &decoding, readPngBytes);
        boundPngDecoding (decoding.png);
        png_read_info (decoding.png, decoding.info);

        if ((int) png_get_image_width (decoding.png, decoding.info) != header.width
            || (int) png_get_image_height (decoding.png, decoding.info) != header.height)
            png_error (decoding.png, "the header is not the one read before");

        png_set_expand (decoding.png);
        png_set_strip_16 (decoding.png);
        png_set_gray_to_rgb (decoding.png);
        png_set_add_alpha (decoding.png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling (decoding.png);
        png_read_update_info (decoding.png, decoding.info);

        if (png_get_rowbytes (decoding.png, decoding.info) != (size_t) header.width * 4)
            png_error (decoding.png, "the rows are not RGBA");

        png_read_image (decoding.png, rows);
        png_destroy_read_struct (&decoding.png, &decoding.info, nullptr);
        return true;
    }

    PictureReader::Outcome decodePng (const juce::uint8* data, size_t size, const Header& header)
    {
        juce::Image picture (juce::Image::ARGB, header.width, header.height, false);
        juce::Image::BitmapData bitmap (picture, juce::Image::BitmapData::writeOnly);
        std::vector<png_bytep> rows ((size_t) header.height);

        for (int y = 0; y < header.height; ++y)
            rows[(size_t) y] = bitmap.getLinePointer (y);

        PngDecoding decoding;
        decoding.data = data;
        decoding.size = size;

        if (! readPngRows (decoding, rows.data(), header))
            return failed (Failure::broken, "damaged PNG data (" + juce::String (decoding.message) + ")");

        // From straight RGBA bytes to the framework's premultiplied pixels, in place.
        for (auto* row : rows)
        {
            for (int x = 0; x < header.width; ++x)
            {
                auto* bytes = row + 4 * x;
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (bytes);
                pixel->setARGB (bytes[3], bytes[0], bytes[1], bytes[2]);
                pixel->premultiply();
            }
        }

        return { picture, Failure::none, {} };
    }

    //==============================================================================
    /** One JPEG decoding, living outside the frame that `setjmp` marks, as `PngDecoding` does.
        The error manager comes first, so that libjpeg's pointer to it points to the whole.
    */
    struct JpegDecoding
    {
        jpeg_error_mgr errors {};
        std::jmp_buf jump;
        char message[JMSG_LENGTH_MAX] {};
        jpeg_decompress_struct info {};
        jpeg_progress_mgr progress {};
    };

    [[noreturn]] void leaveJpeg (j_common_ptr info, const char* message)
    {
        auto& decoding = *reinterpret_cast<JpegDecoding*> (info->err);
        keepMessage (decoding.message, message);
        std::longjmp (decoding.jump, 1);
    }

    // libjpeg's error hook: it must not return, so it jumps back to `readJpegRows`.
    [[noreturn]] void failJpeg (j_common_ptr info)
    {
        char message[JMSG_LENGTH_MAX] {};
        (*info->err->format_message) (info, message);
        leaveJpeg (info, message);
    }

    // A warning means damaged data (a picture cut short is padded with grey): a failure too.
    void judgeJpegMessage (j_common_ptr info, int level)
    {
        if (level < 0)
            failJpeg (info);
    }

    void stayQuiet (j_common_ptr) {}

    void limitJpegScans (j_common_ptr info)
    {
        if (reinterpret_cast<j_decompress_ptr> (info)->input_scan_number > mostJpegScans)
            leaveJpeg (info, "too many scans");
    }

    /** The light one ink lets through: an Adobe file (with its marker, as every CMYK encoder
        writes one) stores inks inverted, 255 for none.
    */
    juce::uint8 lightThrough (int ink, int black, bool inverted) noexcept
    {
        return (juce::uint8) (inverted ? ink * black / 255 : (255 - ink) * (255 - black) / 255);
    }

    /** Copies one row libjpeg gave, RGB or CMYK, into the bitmap as RGB. */
    void copyJpegRow (const JSAMPLE* row, juce::Image::BitmapData& bitmap, int y, bool inks, bool inverted)
    {
        for (int x = 0; x < bitmap.width; ++x)
        {
            auto* pixel = reinterpret_cast<juce::PixelRGB*> (bitmap.getPixelPointer (x, y));

            if (inks)
            {
                const auto* cmyk = row + 4 * x;
                pixel->setARGB (0xff, lightThrough (cmyk[0], cmyk[3], inverted), lightThrough (cmyk[1], cmyk[3], inverted),
                                lightThrough (cmyk[2], cmyk[3], inverted));
            }
            else
            {
                pixel->setARGB (0xff, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
            }
        }
    }

    /** Decodes the picture as RGB into the bitmap; false when libjpeg found an error. A CMYK or
        YCCK picture is decoded to inks, which become RGB.
    */
    bool readJpegRows (JpegDecoding& decoding, const juce::uint8* data, size_t size,
                       juce::Image::BitmapData& bitmap, const Header& header)
    {
        auto& info = decoding.info;
        info.err = jpeg_std_error (&decoding.errors);
        decoding.errors.error_exit = failJpeg;
        decoding.errors.emit_message = judgeJpegMessage;
        decoding.errors.output_message = stayQuiet;
        decoding.progress.progress_monitor = limitJpegScans;

        if (setjmp (decoding.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        info.mem->max_memory_to_use = jpegWorkingBytes;
        info.progress = &decoding.progress;
        jpeg_mem_src (&info, data, (unsigned long) size);
        jpeg_read_header (&info, TRUE);

        if ((int) info.image_width != header.width || (int) info.image_height != header.height)
            leaveJpeg (reinterpret_cast<j_common_ptr> (&info), "the frame header is not the one read before");

        const auto inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        const auto components = inks ? 4 : 3;
        info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
        jpeg_start_decompress (&info);

        if ((int) info.output_width != header.width || (int) info.output_height != header.height || info.output_components != components)
            leaveJpeg (reinterpret_cast<j_common_ptr> (&info), "the picture is not decoded as RGB or CMYK");

        auto row = (*info.mem->alloc_sarray) (reinterpret_cast<j_common_ptr> (&info), JPOOL_IMAGE,
                                              (JDIMENSION) (header.width * components), 1);

        while (info.output_scanline < info.output_height)
        {
            const auto y = (int) info.output_scanline;

            if (jpeg_read_scanlines (&info, row, 1) != 1)
                leaveJpeg (reinterpret_cast<j_common_ptr> (&info), "a row could not be read");

            copyJpegRow (row[0], bitmap, y, inks, info.saw_Adobe_marker);
        }

        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return true;
    }

    PictureReader::Outcome decodeJpeg (const juce::uint8* data, size_t size, const Header& header)
    {
        juce::Image picture (juce::Image::RGB, header.width, header.height, false);
        juce::Image::BitmapData bitmap (picture, juce::Image::BitmapData::writeOnly);
        JpegDecoding decoding;

        if (! readJpegRows (decoding, data, size, bitmap, header))
            return failed (Failure::broken, "damaged JPEG data (" + juce::String (decoding.message) + ")");

        return { picture, Failure::none, {} };
    }
}

PictureReader::Outcome PictureReader::decode (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto format = formatOf (bytes, size);

    if (! format)
        return failed (Failure::unknownFormat, "neither PNG nor JPEG");

    const auto header = *format == Format::png ? pngHeader (bytes, size) : jpegHeader (bytes, size);
    const juce::String formatName (*format == Format::png ? "PNG" : "JPEG");

    if (! header || header->width <= 0 || header->height <= 0)
        return failed (Failure::broken, "a damaged or missing " + formatName + " header");

    if (! fitsTheLimits (*header))
        return failed (Failure::tooLarge, formatName + " of " + juce::String (header->width) + " x " + juce::String (header->height)
                                              + " pixels, more than " + juce::String (largestSide) + " a side");

    return *format == Format::png ? decodePng (bytes, size, *header) : decodeJpeg (bytes, size, *header);
}

juce::String PictureReader::describeForUser (Failure failure)
{
    switch (failure)
    {
        case Failure::none:           return {};
        case Failure::unknownFormat:  return "Not a PNG or JPEG picture";
        case Failure::tooLarge:       return "Picture too large (at most " + juce::String (largestSide) + " x " + juce::String (largestSide)
                                             + " pixels, " + juce::String (largestFileBytes / (1024 * 1024)) + " MB)";
        case Failure::broken:         return "The picture file is damaged";
        case Failure::unreadable:     return "The picture file cannot be read";
    }

    return {};
}

juce::Image PictureReader::readFile (const juce::File& file)
{
    return readFileOutcome (file).picture;
}

PictureReader::Outcome PictureReader::readFileOutcome (const juce::File& file)
{
    if (! file.existsAsFile())
        return failed (Failure::unreadable, "no such file");

    juce::MemoryBlock bytes;
    Outcome outcome;

    if (file.getSize() > (juce::int64) largestFileBytes)
        outcome = failed (Failure::tooLarge, "a file larger than " + juce::String (largestFileBytes / (1024 * 1024)) + " MB");
    else if (! file.loadFileAsData (bytes))
        outcome = failed (Failure::unreadable, "the file cannot be read");
    else
        outcome = decode (bytes.getData(), bytes.getSize());

    if (outcome.failure == Failure::none)
        return outcome;

    // A download that a crash left half written, or that came damaged, is fetched again.
    const auto refetched = outcome.failure == Failure::broken || outcome.failure == Failure::tooLarge;
    const auto removed = refetched && file.isAChildOf (downloadsFolder) && file.deleteFile();

    juce::Logger::writeToLog ("The picture " + file.getFullPathName() + " is not shown: " + outcome.reason
                              + (removed ? "; it was removed from the downloads, to be fetched again" : ""));
    return outcome;
}
