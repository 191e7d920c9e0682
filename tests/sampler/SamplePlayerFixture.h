#pragma once

#include "sampler/SamplePlayer.h"
#include "sampler/clip/ClipTestSupport.h"
#include "support/SongPosition.h"
#include "support/sampler/TestDeck.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

/** One prepared player at 48 kHz in 512-sample blocks under a play head of its own at 120 bpm in
    4/4, playing from quarter note 0, with a clock the test moves.
*/
class SamplePlayerFixture  : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    SamplePlayerFixture()
    {
        folder = makeTestFolder (juce::File::getSpecialLocation (juce::File::tempDirectory), "player");
        player->shared->deviceSetup.sampleRate = sampleRate;
        player->shared->deviceSetup.bufferSize = blockSize;
        player->clock = [this] { return now; };
        setHost (120.0, 4, true);
        player->setPlayHead (&head);
        player->prepareToPlay (sampleRate, blockSize);
    }

    ~SamplePlayerFixture() override
    {
        player.reset();
        folder.deleteRecursively();
    }

    /** Puts the play head at a quarter note with this tempo and numerator (0: no signature). */
    void setHost (double bpm, int numerator, bool playing, double quarterNotes = 0.0)
    {
        setSong (head, bpm, numerator, quarterNotes, playing);
    }

    /** Writes a clip of that many seconds to a file, loads it and waits for the load. */
    void loadClip (double seconds, const std::function<float (int)>& signal)
    {
        auto file = folder.getChildFile ("clip" + juce::String (++numClips) + ".wav");
        writeWav (file, sampleRate, 1, (int) (seconds * sampleRate), [&] (int, int i) { return signal (i); });
        ASSERT_TRUE (player->loadAudioFile (file));
        ASSERT_TRUE (finishLoading (player->clip));
        ASSERT_TRUE (player->isClipLoaded());

        // The player takes the clip over when the clip's change message arrives.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return player->shifter.sourceBuffer == &player->clip.samples; }));
    }

    void loadConstantClip (double seconds)      { loadClip (seconds, [] (int) { return 0.5f; }); }

    /** A click of 64 full-scale samples at the clip start, silence after. */
    void loadClickClip (double seconds)         { loadClip (seconds, [] (int i) { return i < 64 ? 1.0f : 0.0f; }); }

    /** Runs blocks and returns channel 0 of their output, the play head moving with them. */
    std::vector<float> run (int numBlocks, int length = blockSize)
    {
        std::vector<float> output;
        output.reserve ((size_t) (numBlocks * length));

        for (int b = 0; b < numBlocks; ++b)
        {
            juce::AudioBuffer<float> block (2, length);
            block.clear();
            juce::MidiBuffer midi;
            player->processBlock (block, midi);
            player->runHandOvers();

            for (int i = 0; i < length; ++i)
                output.push_back (block.getSample (0, i));

            if (head.getPosition()->getIsPlaying())
                head.advance (length, sampleRate);
        }

        return output;
    }

    static float rms (const std::vector<float>& samples, size_t from, size_t to)
    {
        auto sum = 0.0;

        for (auto i = from; i < juce::jmin (to, samples.size()); ++i)
            sum += (double) samples[i] * samples[i];

        return to > from ? (float) std::sqrt (sum / (double) (juce::jmin (to, samples.size()) - from)) : 0.0f;
    }

    /** The samples where the signal first rises above threshold after at least gap samples below. */
    static std::vector<size_t> onsets (const std::vector<float>& samples, float threshold, size_t gap)
    {
        std::vector<size_t> found;
        size_t quiet = gap;

        for (size_t i = 0; i < samples.size(); ++i)
        {
            if (std::abs (samples[i]) > threshold)
            {
                if (quiet >= gap)
                    found.push_back (i);

                quiet = 0;
            }
            else
            {
                ++quiet;
            }
        }

        return found;
    }

    /** The clip's own level (after loading levelled it). */
    float clipLevel() const         { return std::abs (player->clip.samples.getSample (0, 1000)); }

    juce::File folder;
    CustomPlayHead head;
    juce::uint32 now = 100000;
    int numClips = 0;

    // A deck a test may link the player to; it outlives the player, which forgets itself there.
    TestDeck deck;
    std::unique_ptr<SamplePlayer> player { std::make_unique<SamplePlayer>() };
};
