#include "HeadlessChecks.h"

#include "deck/QL_Varazoviva_AP.h"
#include "support/LoopbackOnlyNetwork.h"
#include "support/MessagePump.h"
#include "support/ServiceSwitchedOff.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int editorOpenings = 3;
    constexpr int blocksToProcess = 200;

    // A host's idle loop runs between opening and closing a view: the editor's timers tick.
    constexpr int editorOpenMs = 250;

    // The processor applies a restored state on its load job, a matter of milliseconds.
    constexpr int restoreTimeoutMs = 5000;

    /** A host on a machine without a display: how it makes the processor, and its name. */
    struct HeadlessHost
    {
        const char* name;
        std::function<std::unique_ptr<juce::AudioProcessor>()> makeProcessor;
    };

    void PrintTo (const HeadlessHost& host, std::ostream* os)   { *os << host.name; }

    std::unique_ptr<juce::AudioProcessor> inProcess()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        auto processor = std::make_unique<QL_Varazoviva_AP>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }

    /** The shipped bundle through the framework's VST3 host, as a host's scanner loads it. */
    std::unique_ptr<juce::AudioProcessor> shippedBundle()
    {
        LoopbackOnlyNetwork::expectAnnouncementsOfLoadedModules();
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
        format.findAllTypesForFile (descriptions, QUORLANE_VST3_BUNDLE);

        if (descriptions.size() != 1)
            return {};

        juce::String error;
        auto instance = format.createInstanceFromDescription (*descriptions[0], rate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    juce::MemoryBlock savedState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    /** Blocks of a steady tone on both channels; false at the first sample that is not finite. */
    bool processBlocksStayFinite (juce::AudioProcessor& processor, int blocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < blocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin (0.03f * (float) (block * blockSize + i)));

            midi.clear();
            processor.processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        return false;
        }

        return true;
    }

    class HeadlessHostTest  : public testing::TestWithParam<HeadlessHost>
    {
    protected:
        const ServiceSwitchedOff serviceOff;    // the processor's editor announces its session
    };
}

TEST_P (HeadlessHostTest, EditorComesAndGoesThreeTimesThenProcessingAndTheStateRoundTripHold)
{
    ASSERT_TRUE (noDisplay());

    auto processor = GetParam().makeProcessor();
    ASSERT_NE (processor, nullptr);
    processor->prepareToPlay (rate, blockSize);

    // Hosts ask while they scan and load, display or not.
    EXPECT_TRUE (processor->hasEditor());

    for (int opening = 0; opening < editorOpenings; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr) << "opening " << opening;
        pumpMessages (editorOpenMs);
        editor.reset();
    }

    EXPECT_EQ (processor->getActiveEditor(), nullptr);
    EXPECT_TRUE (processBlocksStayFinite (*processor, blocksToProcess));

    const auto saved = savedState (*processor);
    ASSERT_GT (saved.getSize(), 0u);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());

    // Once the restore has been applied the processor gives back the very bytes it was given.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return savedState (*processor) == saved; }, restoreTimeoutMs));
    pumpMessages (editorOpenMs);
    EXPECT_EQ (savedState (*processor), saved);

    processor->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Hosts, HeadlessHostTest,
                          testing::Values (HeadlessHost { "InProcess", inProcess },
                                           HeadlessHost { "ShippedVst3Bundle", shippedBundle }),
                          [] (const testing::TestParamInfo<HeadlessHost>& info) { return std::string (info.param.name); });
