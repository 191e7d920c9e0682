#include "deck/QL_Varazoviva_AP.h"
#include "deck/TranslationTone.h"
#include "platform/aax/AaxProcessorAdapter.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"
#include "support/aax/AaxChunkTransfer.h"
#include "support/aax/StereoBlock.h"
#include "support/deck/ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    /** The program's processor under the AAX adapter in this process, so that the test's message
        loop also serves the processor's load job.
    */
    class AaxDeckRenderTest  : public testing::Test
    {
    protected:
        AaxDeckRenderTest()
        {
            for (auto& channel : block.inputs)      // no record on the input: the deck runs at speed 1
                std::fill (channel.begin(), channel.end(), 0.0f);
        }

        /** The tone's measured frequency over the given time, rendered block by block. */
        double toneFrequencyOver (double seconds)
        {
            left.clear();
            right.clear();

            for (int done = 0; done < (int) (seconds * rate); done += blockSize)
            {
                adapter->render (block.context());
                left.insert (left.end(), block.outputs[0].begin(), block.outputs[0].end());
                right.insert (right.end(), block.outputs[1].begin(), block.outputs[1].end());
            }

            return quadratureFrequency (left.data(), right.data(), left.size(), rate);
        }

        /** The adapter's own state with the tone of the given timecode type switched on. */
        juce::MemoryBlock stateWithTone (int timecodeType)
        {
            const auto saved = AaxChunkTransfer::save (*adapter, AaxProcessorAdapter::stateChunkId);
            auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());

            if (xml == nullptr)
                return {};

            xml->setAttribute (QL_Varazoviva_AP::outputModeKey, QL_Varazoviva_AP::toneOutput);
            xml->setAttribute (QL_Varazoviva_AP::outputTimecodeKey, timecodeType);
            juce::MemoryBlock state;
            juce::AudioProcessor::copyXmlToBinary (*xml, state);
            return state;
        }

        TemporaryAppData appData;
        AcfPtr<AaxProcessorAdapter> adapter { new AaxProcessorAdapter (std::make_unique<QL_Varazoviva_AP>()) };
        StereoBlock block { blockSize };
        std::vector<float> left, right;
    };
}

TEST_F (AaxDeckRenderTest, RestoredToneOfEveryTypeMeasuresItsCarrier)
{
    // The adapter is the processor's play head: without one, the processor silences its blocks.
    constexpr double tolerance = 1.0e-4;   // 0.01 %
    ASSERT_EQ (adapter->initialise (rate, AaxStemFormat::stereo, AaxStemFormat::stereo), AaxResults::success);

    for (int type = 1; type <= 7; ++type)
    {
        const auto state = stateWithTone (type);
        ASSERT_GT (state.getSize(), 0u);
        ASSERT_EQ (AaxChunkTransfer::restore (*adapter, AaxProcessorAdapter::stateChunkId, state), AaxResults::success);

        const auto expected = (double) TranslationTone::frequencyForType (type);

        // The state is applied by the processor's load job; the tone follows once it has run.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return std::abs (toneFrequencyOver (0.05) / expected - 1.0) < 1.0e-2; }))
            << "type " << type;

        toneFrequencyOver (1.0);   // settles the deck's smoothing
        const auto measured = toneFrequencyOver (1.0);
        EXPECT_NEAR (measured / expected, 1.0, tolerance) << "type " << type << ": " << measured << " Hz";
    }
}
