#pragma once

#include <juce_core/juce_core.h>

/** Checks the chunk lengths of a WAV (RIFF) or AIFF (IFF) file before the framework's reader
    opens it. That reader allocates what a metadata chunk ("bext", "smpl", "inst", "cue ", an
    AIFF "INST") declares before it reads it, so a file of a few bytes declaring a chunk of 4 GB
    takes 4 GB. Every chunk but the sample data must fit into what follows it in the stream; the
    sample data may be cut short, which the readers take as the end of the samples.
*/
struct ChunkLengthCheck
{
    enum class Kind
    {
        riff,   ///< "RIFF", "RF64" or "BW64" and "WAVE", little-endian lengths, data in "data"
        iff     ///< "FORM" and "AIFF" or "AIFC", big-endian lengths, data in "SSND"
    };

    /** False when the stream holds a file of the kind with a chunk longer than the bytes after
        its header; true otherwise (another kind of file included, or a stream of no known
        length). The stream's position is where it was.
    */
    static bool chunksFitTheStream (juce::InputStream& stream, Kind kind);
};
