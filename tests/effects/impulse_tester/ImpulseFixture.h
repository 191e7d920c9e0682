#pragma once

#include "effects/impulse_tester/ConvolutionProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/** The largest magnitude of an answer within ±radius of the position. */
inline float peakNear (const std::vector<float>& answer, int position, int radius = 8)
{
    float peak = 0.0f;

    for (int i = juce::jmax (0, position - radius); i < juce::jmin ((int) answer.size(), position + radius + 1); ++i)
        peak = juce::jmax (peak, std::abs (answer[(size_t) i]));

    return peak;
}

/** A convolution effect with the shared transport as play head, the pack folder emptied around
    each test, and helpers that write impulse files and measure what the effect plays.
*/
class ImpulseFixture  : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    /** Loads and cross-fades run on the convolution's thread; waits end after this long. */
    static constexpr int loadTimeoutMs = 20000;

    using Taps = std::vector<std::pair<int, float>>;

    ImpulseFixture()
    {
        ConvolutionProcessor::getImpulseFolder().deleteRecursively();
        effect = std::make_unique<ConvolutionProcessor>();
        effect->setPlayHead (&effect->shared->playHead);
    }

    ~ImpulseFixture() override
    {
        effect.reset();
        ConvolutionProcessor::getImpulseFolder().deleteRecursively();

        for (auto& file : temporaryFiles)
            file.deleteFile();
    }

    void prepare (double rate = sampleRate, int block = blockSize)   { effect->prepareToPlay (rate, block); }

    /** A mono WAV of `length` samples at `rate`, silent but for the taps (sample, value). */
    static bool writeResponse (const juce::File& file, double rate, int length, const Taps& taps)
    {
        juce::AudioBuffer<float> response (1, length);
        response.clear();

        for (const auto& [position, value] : taps)
            response.setSample (0, position, value);

        file.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 32, {}, 0));

        if (writer == nullptr)
            return false;

        stream.release();
        return writer->writeFromAudioSampleBuffer (response, 0, length);
    }

    /** A new temporary WAV with the taps, deleted after the test. */
    juce::File temporaryResponse (double rate, int length, const Taps& taps)
    {
        auto file = juce::File::createTempFile (".wav");
        temporaryFiles.push_back (file);
        EXPECT_TRUE (writeResponse (file, rate, length, taps));
        return file;
    }

    /** Channel 0 of the effect's answer to a unit impulse, over length samples, after
        `flush` samples of silence have emptied the previous answer.
    */
    std::vector<float> impulseAnswer (int length, int flush = 4 * blockSize)
    {
        juce::MidiBuffer midi;
        std::vector<float> answer;

        for (int done = 0; done < flush; done += blockSize)
        {
            juce::AudioBuffer<float> silence (2, blockSize);
            silence.clear();
            effect->processBlock (silence, midi);
        }

        for (int start = 0; start < length; start += blockSize)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            block.clear();

            if (start == 0)
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample (channel, 0, 1.0f);

            effect->processBlock (block, midi);
            answer.insert (answer.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        answer.resize ((size_t) length);
        return answer;
    }

    /** Measures the impulse answer until the condition holds of it, or the time-out passes. */
    bool waitForAnswer (int length, const std::function<bool (const std::vector<float>&)>& condition, int flush = 4 * blockSize)
    {
        return pumpMessagesUntil ([&] { return condition (impulseAnswer (length, flush)); }, loadTimeoutMs);
    }

    /** The file in the pack folder, with its folders created. */
    static juce::File packFile (const juce::String& name)
    {
        auto file = ConvolutionProcessor::getImpulseFolder().getChildFile (name);
        file.getParentDirectory().createDirectory();
        return file;
    }

    std::unique_ptr<ConvolutionProcessor> effect;
    std::vector<juce::File> temporaryFiles;
};
