#pragma once

#include "dsp/codecs/ReadOnlyAudioFormat.h"

/** FLAC (".flac") read through the system's libFLAC.

    The reader gives integer samples as the framework's readers do, the sample's bits at the top
    of a 32-bit word, shifted in unsigned arithmetic so that negative samples keep their value
    (the framework's own FLAC reader shifts them as signed numbers, which C++ leaves undefined).
    A stream without its stream information, without a length, or whose frames change its
    channel count or sample size from what that information says opens no reader or stops
    reading. Writing is not supported; the framework's FLAC writer writes files.
*/
class LibFlacAudioFormat  : public ReadOnlyAudioFormat
{
public:
    LibFlacAudioFormat();

    juce::Array<int> getPossibleSampleRates() override;
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;
};
