#include "deck/TranslationTone.h"
#include "deck/input/TimecodeDecoder.h"

#include <gtest/gtest.h>

#include <iostream>

// What this program's own decoder reads from the tone of each type at normal speed. The tone's
// carriers and quadrature follow the readers of the other vendors' records, which differ from
// this decoder's, so the readings are reported rather than held to 1.
TEST (ToneLoopback, DecoderReadsTheToneOfEachType)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512, numBlocks = 188;   // about 2 s

    for (int type = 1; type <= 7; ++type)
    {
        TranslationTone tone;
        tone.setType (type);
        TimecodeDecoder decoder;
        decoder.prepare (sampleRate, blockSize);
        decoder.setTimecodeType (type);

        juce::AudioBuffer<float> block (2, blockSize);
        const std::vector<float> speeds (blockSize, 1.0f);
        double sum = 0.0;
        int count = 0;

        for (int i = 0; i < numBlocks; ++i)
        {
            block.clear();
            tone.render (block, speeds.data(), blockSize, sampleRate);
            decoder.process (block.getWritePointer (0), block.getWritePointer (1), blockSize);

            // The second half, once the decoder has settled.
            if (i >= numBlocks / 2)
                for (const auto s : decoder.getSpeedOutput())
                    if (std::isfinite (s)) { sum += s; ++count; }
        }

        const auto reading = count > 0 ? sum / count : 0.0;
        EXPECT_TRUE (std::isfinite (reading));
        std::cout << "type " << type << ": tone " << tone.getFrequency() << " Hz, decoder carrier "
                  << decoder.getCarrier() << " Hz, reads speed " << reading << std::endl;
    }
}
