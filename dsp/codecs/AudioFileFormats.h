#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** The one set of audio formats through which the program reads audio from outside: store
    previews, downloads, library files, samples and tracks.

    WAV, AIFF and Ogg Vorbis are the framework's readers, FLAC is read through the system's
    libFLAC and MP3 through libmpg123 (the framework's MP3 and FLAC readers misbehave on damaged
    data); each reader is checked as `CheckedAudioFormat` describes, and a WAV or AIFF file's
    chunk lengths before the framework's reader trusts them (`ChunkLengthCheck`). MP3, the format whose
    decoder finds frames in the most kinds of bytes, is tried last when the bytes alone tell.
*/
struct AudioFileFormats
{
    /** Registers the formats with the manager, WAV as its default. */
    static void registerWith (juce::AudioFormatManager& manager);
};
