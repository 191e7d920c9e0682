#pragma once

#include "effects/grivelle/GrivelleProcessor.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

/** Helpers around one Grivelle with the shared transport as its play head, in an app-data root
    of its own: the presets and impulses one test writes never reach another.
*/
class GrivelleFixture  : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    /** Impulse files load on the convolution's own thread; waits end after this long. */
    static constexpr int loadTimeoutMs = 20000;

    using Index = GrivelleProcessor::ParameterIndex;

    ~GrivelleFixture() override
    {
        effect.reset();

        for (auto& file : temporaryFiles)
            file.deleteFile();
    }

    void makeEffect()
    {
        effect = std::make_unique<GrivelleProcessor>();
        effect->setPlayHead (&effect->shared->playHead);
    }

    void prepare()   { effect->prepareToPlay (sampleRate, blockSize); }

    MidiParam& parameter (Index index) const    { return effect->getEffectParameter (index); }

    /** Runs the block through the effect's own block work. */
    void process (juce::AudioBuffer<float>& block)
    {
        juce::MidiBuffer midi;
        effect->processInternal (block, midi);
    }

    /** A block of numChannels channels with every sample at value. */
    static juce::AudioBuffer<float> constantBlock (float value, int numChannels = 2, int numSamples = blockSize)
    {
        juce::AudioBuffer<float> block (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), value, numSamples);

        return block;
    }

    /** Channel 0 of the answer to an impulse of the given height, over length samples, after
        `flush` samples of silence.
    */
    std::vector<float> impulseAnswer (int length, float height = 0.1f, int flush = 8 * blockSize)
    {
        std::vector<float> answer;

        for (int done = 0; done < flush; done += blockSize)
        {
            auto silence = constantBlock (0.0f);
            process (silence);
        }

        for (int start = 0; start < length; start += blockSize)
        {
            auto block = constantBlock (0.0f);

            if (start == 0)
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample (channel, 0, height);

            process (block);
            answer.insert (answer.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        answer.resize ((size_t) length);
        return answer;
    }

    /** Where the answer is largest. */
    static int peakPosition (const std::vector<float>& answer)
    {
        int position = 0;

        for (int i = 1; i < (int) answer.size(); ++i)
            if (std::abs (answer[(size_t) i]) > std::abs (answer[(size_t) position]))
                position = i;

        return position;
    }

    /** A stereo WAV of decaying noise, length samples at the fixture's rate, deleted afterwards. */
    juce::File decayingNoiseFile (int length, const juce::String& name = "Hall.wav")
    {
        auto response = noiseBlock (length, 11);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                response.setSample (channel, i, response.getSample (channel, i) * std::exp (-6.0f * (float) i / (float) length));

        const auto folder = juce::File::createTempFile ("").getSiblingFile ("grivelle-" + juce::Uuid().toString());
        folder.createDirectory();
        temporaryFiles.push_back (folder);
        auto file = folder.getChildFile (name);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));
        EXPECT_NE (writer, nullptr);

        if (writer != nullptr)
        {
            stream.release();
            writer->writeFromAudioSampleBuffer (response, 0, length);
        }

        noise = response;
        return file;
    }

    TemporaryAppData appData;
    std::unique_ptr<GrivelleProcessor> effect;
    std::vector<juce::File> temporaryFiles;
    juce::AudioBuffer<float> noise;
};
