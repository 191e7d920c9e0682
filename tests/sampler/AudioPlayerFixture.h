#pragma once

#include "sampler/AudioPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

/** A player prepared at 48 kHz / 512 samples, and audio files written by JUCE into temporary
    files that go with the fixture.
*/
class AudioPlayerTest  : public ::testing::Test
{
public:
    static constexpr double outputRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override    { player.prepareToPlay (blockSize, outputRate); }

    void TearDown() override
    {
        for (auto& file : files)
            file.deleteFile();
    }

    /** A buffer whose sample i of channel c is value (c, i). */
    static juce::AudioBuffer<float> makeAudio (int numChannels, int numSamples,
                                               const std::function<float (int, int)>& value)
    {
        juce::AudioBuffer<float> audio (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                audio.setSample (channel, i, value (channel, i));

        return audio;
    }

    /** Writes the audio to a fresh temporary file; 32-bit WAV holds the samples exactly. */
    juce::File writeAudio (const juce::AudioBuffer<float>& audio, double rate,
                           const juce::String& extension = ".wav", int bitsPerSample = 32)
    {
        auto file = juce::File::createTempFile (extension);
        files.add (file);
        writeAudioTo (file, audio, rate, bitsPerSample);
        return file;
    }

    static void writeAudioTo (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate, int bitsPerSample = 32)
    {
        file.deleteFile();
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        auto* format = formats.findFormatForFileExtension (file.getFileExtension());
        ASSERT_NE (format, nullptr);

        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (new juce::FileOutputStream (file), rate,
                                                                                   (unsigned int) audio.getNumChannels(),
                                                                                   bitsPerSample, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    /** A fresh temporary file holding the given bytes. */
    juce::File writeBytes (const void* data, size_t size, const juce::String& extension)
    {
        auto file = juce::File::createTempFile (extension);
        files.add (file);
        file.replaceWithData (data, size);
        return file;
    }

    /** The whole file as the framework reads it (the reference a preview is compared with). */
    static juce::AudioBuffer<float> readBack (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    static juce::AudioBuffer<float> constantBlock (float value, int numChannels = 2, int numSamples = blockSize)
    {
        return makeAudio (numChannels, numSamples, [value] (int, int) { return value; });
    }

    /** Plays one block of the given content through the player and returns it. */
    juce::AudioBuffer<float> playBlock (float background = 0.0f)
    {
        auto block = constantBlock (background);
        player.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
        return block;
    }

    static bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;

        return true;
    }

    AudioPlayer player;
    juce::Array<juce::File> files;
};
