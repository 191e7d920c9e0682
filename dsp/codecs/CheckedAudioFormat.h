#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

/** An audio format that hands out its inner format's readers behind a check of what they
    declare and decode. A reader whose rate, channel count or sample size no real recording has
    is not opened. A reader of floating-point samples that gives one that is not finite or lies
    beyond `loudestSample` is refused from then on: every block it reads is silence and reads as
    failed. A block whose read failed is silence too. So a decoder that damaged data leads
    astray is never heard.

    Writers are the inner format's own.
*/
class CheckedAudioFormat  : public juce::AudioFormat
{
public:
    /** A check of the stream before the inner format sees it: a stream it fails opens no reader. */
    using StreamCheck = std::function<bool (juce::InputStream&)>;

    explicit CheckedAudioFormat (std::unique_ptr<juce::AudioFormat> innerFormat, StreamCheck checkFirst = {});

    /** Far beyond full scale: floating-point files may peak a few decibels over 1.0, none of
        them 18 dB over.
    */
    static constexpr float loudestSample = 8.0f;

    /** True when every sample of the block is finite and within `loudestSample`. */
    static bool isSound (const float* samples, int numSamples) noexcept;

    juce::Array<int> getPossibleSampleRates() override          { return inner->getPossibleSampleRates(); }
    juce::Array<int> getPossibleBitDepths() override            { return inner->getPossibleBitDepths(); }
    bool canDoStereo() override                                 { return inner->canDoStereo(); }
    bool canDoMono() override                                   { return inner->canDoMono(); }
    bool isCompressed() override                                { return inner->isCompressed(); }
    juce::StringArray getQualityOptions() override              { return inner->getQualityOptions(); }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    using juce::AudioFormat::createWriterFor;
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                              unsigned int numberOfChannels, int bitsPerSample,
                                              const juce::StringPairArray& metadataValues, int qualityOptionIndex) override;

private:
    std::unique_ptr<juce::AudioFormat> inner;
    StreamCheck streamCheck;
};
