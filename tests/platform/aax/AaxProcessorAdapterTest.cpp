/*
 * Plays the host's part towards an AaxProcessorAdapter wrapped around a TestGainProcessor, then
 * checks both the result codes the host gets and the counters and values the processor records.
 * Each test starts with a new, uninitialised adapter; initialiseStereo() makes the processor ready
 * and exposes its parameters, and blocks go in through render(). The fixture keeps a raw pointer
 * to the processor the adapter owns, so calls from both sides can be compared. Later tests move
 * state through chunks with AaxChunkTransfer and open the editor through AaxEditorView, which
 * shares ownership of the adapter.
 */
#include "platform/aax/AaxEditorView.h"
#include "platform/aax/AaxProcessorAdapter.h"
#include "support/AllocationCounter.h"
#include "support/aax/AaxChunkTransfer.h"
#include "support/aax/StereoBlock.h"
#include "wrappers/testplugin/TestGainProcessor.h"

#include <gtest/gtest.h>

namespace
{
    // The rate turns sample counts into the seconds expected below: 960 samples are 0.02 s and
    // 48000 samples are 1 s.
    constexpr double sampleRate = 48000.0;

    class AaxProcessorAdapterTest : public testing::Test
    {
    protected:
        // The raw pointer is set first and then handed to a unique_ptr, so the adapter owns the
        // processor. This relies on processor being declared before adapter, because members are
        // initialised in declaration order.
        AaxProcessorAdapterTest()
            : processor (new TestGainProcessor()),
              adapter (new AaxProcessorAdapter (std::unique_ptr<juce::AudioProcessor> (processor)))
        {
        }

        AcfResult initialiseStereo()      { return adapter->initialise (sampleRate, AaxStemFormat::stereo, AaxStemFormat::stereo); }

        // Builds the context anew for each call, so changes made to the block between renders,
        // such as a new transport, are picked up. Tests that need to alter or reuse a context call
        // the adapter directly.
        AcfResult render (StereoBlock& block)    { return adapter->render (block.context()); }

        // Compares floats exactly, so the gain has to be applied as one multiplication per sample.
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        void expectOutputsAre (const StereoBlock& block, float gainOfInput)
        {
            for (size_t ch = 0; ch < 2; ++ch)
                for (size_t i = 0; i < (size_t) block.numSamples; ++i)
                    ASSERT_EQ (block.outputs[ch][i], block.inputs[ch][i] * gainOfInput) << "channel " << ch << " sample " << i;
        }

        double hostValue (const char* id)
        {
            // Starts at -1, outside the 0 to 1 values used here, so a call that reports an error
            // without writing cannot look like a valid reading.
            double value = -1.0;
            EXPECT_EQ (adapter->getParameterValue (id, &value), AaxResults::success);
            return value;
        }

        // Not owned: it dangles once the last reference to the adapter is gone.
        TestGainProcessor* processor;
        // Holds one reference to the adapter. The view test releases it early to show that the
        // view holds another.
        AcfPtr<AaxProcessorAdapter> adapter;
    };
}

//==============================================================================
TEST_F (AaxProcessorAdapterTest, PreparesWithTheLargerOfLastAndLargestBlockSize)
{
    ASSERT_EQ (initialiseStereo(), AaxResults::success);
    EXPECT_EQ (processor->prepareCount, 1);
    // No block has been seen yet, so the adapter's own initial size is used.
    EXPECT_EQ (processor->preparedBlockSize, AaxProcessorAdapter::initialBlockSize);
    EXPECT_EQ (processor->preparedSampleRate, sampleRate);

    // 512 samples fit in the initial size, while 4096 go beyond it.
    StereoBlock shortBlock (512), longBlock (4096);
    render (shortBlock);
    EXPECT_EQ (processor->prepareCount, 1);

    // A longer block prepares again first, then is processed whole.
    render (longBlock);
    EXPECT_EQ (processor->prepareCount, 2);
    EXPECT_EQ (processor->preparedBlockSize, 4096);
    // One call received all 4096 samples, so the block was not split into pieces of the earlier
    // size.
    EXPECT_EQ (processor->lastNumSamples, 4096);
    expectOutputsAre (longBlock, TestGainProcessor::defaultGain);

    // A shorter block after a long one neither shrinks the prepared size nor prepares again.
    render (shortBlock);
    EXPECT_EQ (processor->prepareCount, 2);

    // Initialising again releases, then keeps the largest block seen.
    ASSERT_EQ (initialiseStereo(), AaxResults::success);
    // The count is 1 in total, so preparing for the longer block during render did not release;
    // only the second initialise did. The three prepares are the first initialise, the long block
    // and this initialise.
    EXPECT_EQ (processor->releaseCount, 1);
    EXPECT_EQ (processor->prepareCount, 3);
    EXPECT_EQ (processor->preparedBlockSize, 4096);
}

TEST_F (AaxProcessorAdapterTest, ProcessesAFreshCopyOfTheInputsAndSendsOnlyShortMidi)
{
    ASSERT_EQ (initialiseStereo(), AaxResults::success);

    StereoBlock block (256);
    // Sample offset 10, three bytes long.
    block.midiIn.push_back ({ 10, 3, { 0x90, 60, 100 } });
    block.midiIn.push_back ({ 9999, 3, { 0x80, 60, 0 } });      // late: clamped into the block
    ASSERT_EQ (render (block), AaxResults::success);

    // Reads the inputs after the render, so it relies on them still holding the samples the host
    // supplied.
    expectOutputsAre (block, TestGainProcessor::defaultGain);

    // The processor's six-byte system-exclusive message does not fit a packet and stays behind.
    ASSERT_EQ (block.sentPackets.size(), 2u);
    // An offset inside the block is kept as it is.
    EXPECT_EQ (block.sentPackets[0].timestamp, 10u);
    EXPECT_EQ (block.sentPackets[0].data[0], 0x90);
    // 9999 lies beyond the 256 samples, so it is held at the last valid offset, 256 - 1 = 255. The
    // message is moved, not dropped, because losing a note-off would leave a note sounding.
    EXPECT_EQ (block.sentPackets[1].timestamp, 255u);
    EXPECT_EQ (block.sentPackets[1].data[0], 0x80);
    EXPECT_EQ (block.sentPackets[1].length, 3u);
}

TEST_F (AaxProcessorAdapterTest, ProcessesInPlaceWhenOutputsAreTheInputs)
{
    ASSERT_EQ (initialiseStereo(), AaxResults::success);

    StereoBlock block (128);
    // Taken before the render, because the output replaces the samples in block.inputs.
    const auto original = block.inputs;
    auto context = block.context();
    // Points both output channels at the input buffers. The array must outlive the render call,
    // since the context refers to it.
    float* channels[] { block.inputs[0].data(), block.inputs[1].data() };
    context.outputs = channels;
    ASSERT_EQ (adapter->render (context), AaxResults::success);

    // expectOutputsAre() does not fit here: it reads block.outputs, which this render never
    // writes, and would scale inputs that are already processed.
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < 128; ++i)
            ASSERT_EQ (block.inputs[ch][i], original[ch][i] * TestGainProcessor::defaultGain);
}

TEST_F (AaxProcessorAdapterTest, BypassPassesTheInputAndSuspensionGivesSilence)
{
    ASSERT_EQ (initialiseStereo(), AaxResults::success);

    // Bypass is an ordinary host parameter to the caller, set by id like the gain.
    ASSERT_EQ (adapter->setParameterValue (AaxHostParameters::bypassId, 1.0), AaxResults::success);
    StereoBlock bypassed (300);
    render (bypassed);
    // Unity gain compared exactly: the samples must come through bit for bit in value, not merely
    // close.
    expectOutputsAre (bypassed, 1.0f);
    // The adapter passes the audio itself; the processor's callback is not run at all during
    // bypass.
    EXPECT_EQ (processor->processCount, 0);

    // Bypass has to be off again, or the block would pass through and the suspension could not be
    // observed.
    adapter->setParameterValue (AaxHostParameters::bypassId, 0.0);
    processor->suspendProcessing (true);
    StereoBlock suspended (300);
    // Gives the block a note that would come back if MIDI were still passed on, so the empty
    // packet list below means something.
    suspended.midiIn.push_back ({ 0, 3, { 0x90, 60, 100 } });
    render (suspended);
    // A gain of 0 demands silence whatever the input holds, and so shows that suspension differs
    // from bypass.
    expectOutputsAre (suspended, 0.0f);
    EXPECT_TRUE (suspended.sentPackets.empty());
    EXPECT_EQ (processor->processCount, 0);
}

TEST_F (AaxProcessorAdapterTest, IsTheProcessorsPlayHeadReportingTheHostsTransport)
{
    ASSERT_EQ (initialiseStereo(), AaxResults::success);
    // The play head is in place once initialise has succeeded, before the first block.
    ASSERT_NE (processor->getPlayHead(), nullptr);

    // Without a transport from the host: stopped, at the samples rendered so far.
    StereoBlock block (480);
    render (block);
    render (block);
    // Two blocks of 480 make 960 samples, and 960 / 48000 = 0.02 s. Asked after a render, the
    // count already includes that block.
    auto position = processor->getPlayHead()->getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_FALSE (position->getIsPlaying());
    EXPECT_EQ (position->getTimeInSamples().orFallback (-1), 960);
    EXPECT_DOUBLE_EQ (position->getTimeInSeconds().orFallback (-1.0), 0.02);
    // An unknown tempo is reported as absent, not as a made-up default.
    EXPECT_FALSE (position->getBpm().hasValue());

    // In order: playing, tempo, time signature 3/4, position in samples and position in quarter
    // notes.
    block.transport = AaxTransport { true, 98.0, 3, 4, 48000, 8.0 };
    render (block);
    position = processor->getPlayHead()->getPosition();
    ASSERT_TRUE (position.hasValue());
    EXPECT_TRUE (position->getIsPlaying());
    EXPECT_EQ (position->getBpm().orFallback (0.0), 98.0);
    // JUCE's default time signature is 4/4, so a 3 cannot come from the fallback.
    EXPECT_EQ (position->getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {}).numerator, 3);
    EXPECT_EQ (position->getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {}).denominator, 4);
    // The host's position replaces the running count, which would be 1440 by now, and is not moved
    // on by the 480 samples just rendered.
    EXPECT_EQ (position->getTimeInSamples().orFallback (-1), 48000);
    EXPECT_DOUBLE_EQ (position->getTimeInSeconds().orFallback (-1.0), 1.0);
    EXPECT_DOUBLE_EQ (position->getPpqPosition().orFallback (-1.0), 8.0);
}

TEST_F (AaxProcessorAdapterTest, OfflineRenderingSetsTheNonRealtimeFlag)
{
    // Works without initialise, so the flag can be set before the processor is prepared.
    adapter->setOfflineRendering (true);
    EXPECT_TRUE (processor->isNonRealtime());
    adapter->setOfflineRendering (false);
    EXPECT_FALSE (processor->isNonRealtime());
}

TEST_F (AaxProcessorAdapterTest, RefusedLayoutFailsAndLeavesTheProcessorUnprepared)
{
    // Only stereo in and out is accepted here. The list varies one or both sides, and the cast
    // passes a raw number that no named format is used for.
    const std::pair<AaxStemFormat, AaxStemFormat> refused[] {
        { AaxStemFormat::mono, AaxStemFormat::mono },
        { AaxStemFormat::stereo, AaxStemFormat::mono },
        { AaxStemFormat::surround51, AaxStemFormat::surround51 },
        { AaxStemFormat::none, AaxStemFormat::stereo },
        { static_cast<AaxStemFormat> (99), AaxStemFormat::stereo },
    };

    for (const auto& [input, output] : refused)
    {
        // Each round begins with a prepared processor, so the refusal has something to release.
        ASSERT_EQ (initialiseStereo(), AaxResults::success);
        // Read after the successful initialise, so that any release made by that call is not
        // counted as part of the refusal.
        const auto released = processor->releaseCount;

        EXPECT_EQ (adapter->initialise (sampleRate, input, output), AaxResults::unimplemented);
        // A refused layout does not leave the earlier setup running: the processor is released
        // exactly once and the parameters are gone.
        EXPECT_EQ (processor->releaseCount, released + 1);
        EXPECT_EQ (adapter->getNumParameters(), 0);

        // Rendering while unprepared is still allowed and must write silence, not leave the output
        // buffers untouched.
        StereoBlock block (64);
        render (block);
        expectOutputsAre (block, 0.0f);
    }

    // A valid layout with a zero sample rate is refused with the same result as a bad layout.
    EXPECT_EQ (adapter->initialise (0.0, AaxStemFormat::stereo, AaxStemFormat::stereo), AaxResults::unimplemented);
    // Covers the whole test: none of the five silent blocks reached the processor.
    EXPECT_EQ (processor->processCount, 0);
}

TEST_F (AaxProcessorAdapterTest, HostParametersAreTheBypassThenTheProcessorsOwn)
{
    // Parameters appear only through a successful initialise, and uninitialise at the end of the
    // test takes them away again.
    EXPECT_EQ (adapter->getNumParameters(), 0);
    ASSERT_EQ (initialiseStereo(), AaxResults::success);

    ASSERT_EQ (adapter->getNumParameters(), 2);
    // Spelled out instead of using the adapter's constant, so a changed id makes this fail.
    EXPECT_STREQ (adapter->getParameterId (0), "MasterBypassID");
    EXPECT_STREQ (adapter->getParameterName ("MasterBypassID"), "Master Bypass");
    EXPECT_STREQ (adapter->getParameterId (1), TestGainProcessor::gainId);
    EXPECT_STREQ (adapter->getParameterName (TestGainProcessor::gainId), "Gain");
    // Two parameters occupy indices 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ (adapter->getParameterId (2), nullptr);
    EXPECT_EQ (hostValue ("MasterBypassID"), 0.0);

    // From host to processor; the next pair goes the other way, so neither side may keep a stale
    // value of its own.
    ASSERT_EQ (adapter->setParameterValue (TestGainProcessor::gainId, 0.25), AaxResults::success);
    EXPECT_FLOAT_EQ (processor->gain.get(), 0.25f);

    processor->gain.setValueNotifyingHost (0.75f);
    EXPECT_FLOAT_EQ ((float) hostValue (TestGainProcessor::gainId), 0.75f);

    double value = 0.0;
    EXPECT_EQ (adapter->getParameterValue ("nope", &value), AaxResults::invalidParameterId);
    EXPECT_EQ (adapter->setParameterValue ("nope", 1.0), AaxResults::invalidParameterId);
    // A null id counts as an unknown id, while a null destination for the value, below, has its
    // own result code.
    EXPECT_EQ (adapter->setParameterValue (nullptr, 1.0), AaxResults::invalidParameterId);
    EXPECT_EQ (adapter->getParameterValue (TestGainProcessor::gainId, nullptr), AaxResults::nullObject);

    adapter->uninitialise();
    EXPECT_EQ (adapter->getNumParameters(), 0);
}

TEST_F (AaxProcessorAdapterTest, SteadyRenderAllocatesNothing)
{
    ASSERT_EQ (initialiseStereo(), AaxResults::success);

    StereoBlock block (512);
    block.midiIn.push_back ({ 3, 3, { 0x90, 60, 100 } });
    // Made once and reused, so building the context does not fall inside the counted part.
    const auto& context = block.context();
    // A first render with the same block and MIDI lets buffers reach their working size.
    // Allocation is accepted here, not afterwards.
    adapter->render (context);
    // Emptied before counting starts, so the second render does not have to grow the packet list
    // beyond what the first one needed.
    block.sentPackets.clear();

    const AllocationCounter counter;
    adapter->render (context);
    EXPECT_EQ (counter.getCount(), 0u);
}

//==============================================================================
TEST_F (AaxProcessorAdapterTest, OffersTheControlsAndTheStateChunks)
{
    std::uint32_t id = 0;
    // The chunks are listed without initialise. Controls come first and the state second, and the
    // host reaches them by index.
    ASSERT_EQ (adapter->getNumChunks(), 2);
    ASSERT_EQ (adapter->getChunkIdFromIndex (0, &id), AaxResults::success);
    EXPECT_EQ (id, 0x656c636bu);
    ASSERT_EQ (adapter->getChunkIdFromIndex (1, &id), AaxResults::success);
    EXPECT_EQ (id, 0x6a756365u);

    for (auto index : { 2, -1, 1000 })
        EXPECT_EQ (adapter->getChunkIdFromIndex (index, &id), AaxResults::invalidChunkIndex);

    // The index is valid, so only the missing destination can cause this result.
    EXPECT_EQ (adapter->getChunkIdFromIndex (0, nullptr), AaxResults::nullObject);

    std::uint32_t size = 0;
    AaxChunk chunk;
    EXPECT_EQ (adapter->getChunkSize (0x12345678, &size), AaxResults::invalidChunkId);
    EXPECT_EQ (adapter->getChunk (0x12345678, &chunk), AaxResults::invalidChunkId);
    EXPECT_EQ (adapter->getChunk (AaxProcessorAdapter::stateChunkId, nullptr), AaxResults::nullObject);
    // The id is right but the chunk has not been given the needed size. The host has to ask
    // getChunkSize() and provide the room first.
    EXPECT_EQ (adapter->getChunk (AaxProcessorAdapter::stateChunkId, &chunk), AaxResults::incorrectChunkSize);
}

TEST_F (AaxProcessorAdapterTest, StateChunkRoundTripsTheProcessorsBytesExactly)
{
    ASSERT_EQ (initialiseStereo(), AaxResults::success);
    processor->gain.setValueNotifyingHost (0.2f);
    // The length is passed explicitly because the data starts with a zero byte, which would end a
    // C string at once: 3 escaped bytes and 6 characters make 9.
    processor->extraState.append ("\x00\x01\xff state", 9);

    juce::MemoryBlock expected;
    processor->getStateInformation (expected);
    std::string chunkName;
    const auto saved = AaxChunkTransfer::save (*adapter, AaxProcessorAdapter::stateChunkId, &chunkName);
    // The chunk holds exactly what the processor writes, with no header or padding added by the
    // adapter.
    EXPECT_EQ (saved, expected);
    EXPECT_EQ (chunkName, "Processor State");

    // Owned by the second adapter from the next line on; the raw pointer is only for looking
    // inside.
    auto* otherProcessor = new TestGainProcessor();
    AcfPtr<AaxProcessorAdapter> other (new AaxProcessorAdapter (std::unique_ptr<juce::AudioProcessor> (otherProcessor)));
    ASSERT_EQ (other->initialise (sampleRate, AaxStemFormat::stereo, AaxStemFormat::stereo), AaxResults::success);
    ASSERT_EQ (AaxChunkTransfer::restore (*other, AaxProcessorAdapter::stateChunkId, saved), AaxResults::success);

    EXPECT_EQ (otherProcessor->extraState, processor->extraState);
    // Saving again gives the same bytes, so nothing is lost or added by a round trip.
    EXPECT_EQ (AaxChunkTransfer::save (*other, AaxProcessorAdapter::stateChunkId), saved);

    double gain = 0.0;
    // The restored gain is also visible to the host, not just inside the processor.
    ASSERT_EQ (other->getParameterValue (TestGainProcessor::gainId, &gain), AaxResults::success);
    EXPECT_FLOAT_EQ ((float) gain, 0.2f);

    // Bytes that are no state leave it as it was.
    const juce::MemoryBlock junk ("not a state", 11);
    // Success does not say that the bytes were understood; only saving again shows that nothing
    // changed.
    EXPECT_EQ (AaxChunkTransfer::restore (*other, AaxProcessorAdapter::stateChunkId, junk), AaxResults::success);
    EXPECT_EQ (AaxChunkTransfer::save (*other, AaxProcessorAdapter::stateChunkId), saved);
}

TEST_F (AaxProcessorAdapterTest, ControlsChunkRoundTripsTheHostValuesAndRejectsDamage)
{
    ASSERT_EQ (initialiseStereo(), AaxResults::success);
    adapter->setParameterValue (TestGainProcessor::gainId, 0.3);
    adapter->setParameterValue (AaxHostParameters::bypassId, 1.0);
    std::string chunkName;
    const auto saved = AaxChunkTransfer::save (*adapter, AaxProcessorAdapter::controlsChunkId, &chunkName);
    EXPECT_EQ (chunkName, "Complete Controls State");

    // Both values now differ from the saved ones, so a restore that applied even a part of the
    // chunk would show.
    adapter->setParameterValue (TestGainProcessor::gainId, 0.9);
    adapter->setParameterValue (AaxHostParameters::bypassId, 0.0);

    // Truncations and a count larger than the bytes change nothing.
    for (size_t length = 0; length < saved.getSize(); ++length)
        EXPECT_EQ (AaxChunkTransfer::restore (*adapter, AaxProcessorAdapter::controlsChunkId, juce::MemoryBlock (saved.getData(), length)),
                   AaxResults::incorrectChunkSize) << "length " << length;

    auto hugeCount = saved;
    // Raises the leading byte of the stored count. At either end of the number this gives a count
    // of at least 127, far more than the two parameters present.
    hugeCount[0] = (char) 0x7f;
    EXPECT_EQ (AaxChunkTransfer::restore (*adapter, AaxProcessorAdapter::controlsChunkId, hugeCount), AaxResults::incorrectChunkSize);
    // Still 0.9 and 0 after every refused chunk: the adapter has to check the whole chunk before
    // it applies the first value.
    EXPECT_FLOAT_EQ ((float) hostValue (TestGainProcessor::gainId), 0.9f);
    EXPECT_EQ (hostValue (AaxHostParameters::bypassId), 0.0);

    ASSERT_EQ (AaxChunkTransfer::restore (*adapter, AaxProcessorAdapter::controlsChunkId, saved), AaxResults::success);
    EXPECT_FLOAT_EQ ((float) hostValue (TestGainProcessor::gainId), 0.3f);
    // The restore reaches the processor's own parameter as well as the value the host reads.
    EXPECT_FLOAT_EQ (processor->gain.get(), 0.3f);
    EXPECT_EQ (hostValue (AaxHostParameters::bypassId), 1.0);

    AaxChunk mismatched;
    // The type inside the chunk must agree with the id passed beside it, or the bytes of one kind
    // could be read as the other.
    mismatched.type = AaxProcessorAdapter::stateChunkId;
    EXPECT_EQ (adapter->setChunk (AaxProcessorAdapter::controlsChunkId, &mismatched), AaxResults::invalidChunkId);
    EXPECT_EQ (adapter->setChunk (AaxProcessorAdapter::controlsChunkId, nullptr), AaxResults::nullObject);
}

//==============================================================================
TEST_F (AaxProcessorAdapterTest, ViewCreatesTheEditorOnceAndDeletesItOnClose)
{
    AcfPtr<AaxEffectGui> view (AaxEditorView::create (adapter.get()));
    ASSERT_NE (view, nullptr);

    ASSERT_EQ (view->openView (nullptr), AaxResults::success);
    // Opening a view that is already open succeeds and keeps the existing editor, so the count
    // stays at 1.
    ASSERT_EQ (view->openView (nullptr), AaxResults::success);
    EXPECT_EQ (processor->editorCount, 1);
    auto* editor = processor->getActiveEditor();
    ASSERT_NE (editor, nullptr);

    std::int32_t width = 0, height = 0;
    ASSERT_EQ (view->getViewSize (&width, &height), AaxResults::success);
    // The size is the editor's own multiplied by JUCE's global scale: an editor 400 wide at a
    // scale of 1.5 gives 600.
    EXPECT_EQ (width, juce::roundToInt (editor->getWidth() * juce::Desktop::getInstance().getGlobalScaleFactor()));
    EXPECT_GT (height, 0);

    // The view keeps its instance alive after the host lets go of it.
    adapter.reset();
    ASSERT_EQ (view->closeView(), AaxResults::success);
    // Reading through the raw pointer is valid here only because the view still holds the adapter,
    // and with it the processor.
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
    // A closed view has no editor to measure, so it gives an error and not the last known size.
    EXPECT_EQ (view->getViewSize (&width, &height), AaxResults::nullObject);

    ASSERT_EQ (view->openView (nullptr), AaxResults::success);
    // Reopening builds a new editor, since closing deleted the first one.
    EXPECT_EQ (processor->editorCount, 2);
}
