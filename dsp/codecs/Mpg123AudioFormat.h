#pragma once

#include "dsp/codecs/ReadOnlyAudioFormat.h"

/** MPEG audio (layers 1 to 3, ".mp3") read through the system's libmpg123, a decoder kept up
    against damaged streams; the framework's own MP3 decoder writes past its arrays on some.

    The reader decodes to 32-bit floating-point samples, one or two channels. Its length is
    counted by a scan of the whole stream when it opens, so seeking lands on the sample asked
    for. A stream libmpg123 finds no frame in opens no reader. Writing is not supported.
*/
class Mpg123AudioFormat  : public ReadOnlyAudioFormat
{
public:
    Mpg123AudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
};
