#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one door through which the program decodes a picture that came from outside or from a
    file the user chose: downloaded artwork, profile and news pictures, the pictures of presets
    and spaces.

    The framework's readers trust what they read: its glue to the system's PNG and JPEG
    libraries lets an error of theirs jump into a finished frame or return where the library
    expects it never to, its own GIF decoder writes past its buffers, and none of them bounds a
    picture's size before allocating it. This reader reads the format's header first and refuses
    a picture over 8192 pixels a side or 64 MB decoded before anything is allocated for it, then
    decodes PNG and JPEG through libpng and libjpeg directly, each with error hooks of its own
    that end the decoding cleanly. Every other format, GIF among them, is refused undecoded.
*/
class PictureReader
{
public:
    /** Neither side of a picture may be longer: far beyond any artwork the program shows. */
    static constexpr int largestSide = 8192;

    /** A decoded picture takes at most this many bytes (four a pixel); a file, no more either. */
    static constexpr size_t largestDecodedBytes = (size_t) 64 * 1024 * 1024;

    enum class Failure
    {
        none,
        unknownFormat,  ///< neither PNG nor JPEG: nothing was decoded
        tooLarge,       ///< the header declares a picture over the limits: nothing was decoded
        broken          ///< the header or the data is damaged or cut short
    };

    struct Outcome
    {
        juce::Image picture;                ///< null unless `failure` is `none`
        Failure failure = Failure::none;
        juce::String reason;                ///< what was wrong, for the log
    };

    /** Decodes PNG or JPEG bytes, as their first bytes tell, whatever a file's name says. */
    static Outcome decode (const void* data, size_t size);

    /** The picture in the file; a null image for a missing file, and, logged, for one that holds
        no picture the reader takes. A file of the download cache that fails for its content (not
        for its format) is deleted, so that it is fetched again rather than failing again.
    */
    static juce::Image readFile (const juce::File& file);
};
