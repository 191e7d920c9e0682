#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one door through which the program decodes a picture that came from outside or from a
    file the user chose: downloaded artwork, profile and news pictures, the pictures of presets
    and spaces.

    The framework's readers trust what they read: its glue to the system's PNG and JPEG
    libraries lets an error of theirs jump into a finished frame or return where the library
    expects it never to, its own GIF decoder writes past its buffers, and none of them bounds a
    picture's size before allocating it. This reader reads the format's header first and refuses
    a picture over 8192 pixels a side (256 MB decoded) or a file over 64 MB before anything is
    allocated for it, then decodes PNG and JPEG through libpng and libjpeg directly, each with
    error hooks of its own that end the decoding cleanly. Every other format, GIF among them, is
    refused undecoded. CMYK and YCCK JPEGs are decoded to inks and shown in RGB.

    What a decoding takes is bounded by the file and the picture: libpng keeps none of a PNG's
    ancillary chunks (text, ICC profiles and the like are skipped unread), refuses any other
    chunk longer than `longestPngChunk`, and treats what it calls benign errors as errors.
*/
class PictureReader
{
public:
    /** Neither side of a picture may be longer: beyond any camera photo (a 24-megapixel one is
        6000 × 4000) and far beyond any artwork the program shows.
    */
    static constexpr int largestSide = 8192;

    /** The largest picture decoded takes this many bytes (four a pixel): 256 MB. */
    static constexpr size_t largestDecodedBytes = (size_t) largestSide * (size_t) largestSide * 4;

    /** A picture file is read whole, and none is larger: a camera JPEG takes a few MB. */
    static constexpr size_t largestFileBytes = (size_t) 64 * 1024 * 1024;

    /** The longest PNG chunk other than the image data: the door keeps only the palette (768
        bytes) and transparency (256) of the chunks before the data and skips the rest unread,
        so this only refuses what no editor writes; ICC profiles and XMP text are far shorter.
    */
    static constexpr size_t longestPngChunk = (size_t) 2 * 1024 * 1024;

    enum class Failure
    {
        none,
        unknownFormat,  ///< neither PNG nor JPEG: nothing was decoded
        tooLarge,       ///< the header declares a picture over the limits: nothing was decoded
        broken,         ///< the header or the data is damaged or cut short
        unreadable      ///< the file is missing or cannot be read
    };

    struct Outcome
    {
        juce::Image picture;                ///< null unless `failure` is `none`
        Failure failure = Failure::none;
        juce::String reason;                ///< what was wrong, for the log
    };

    /** Why a picture is not shown, in the words of a notice to the user; empty for `none`. */
    static juce::String describeForUser (Failure failure);

    /** Decodes PNG or JPEG bytes, as their first bytes tell, whatever a file's name says. */
    static Outcome decode (const void* data, size_t size);

    /** The picture in the file; a null image for a missing file, and, logged, for one that holds
        no picture the reader takes. A file of the download cache that fails for its content (not
        for its format) is deleted, so that it is fetched again rather than failing again.
    */
    static juce::Image readFile (const juce::File& file);

    /** `readFile` with the outcome: the picture, or why there is none. */
    static Outcome readFileOutcome (const juce::File& file);
};
