/*
 * Runs single blocks through a test processor and checks what the frame around the subclass's
 * processing does to audio, MIDI, meters, transport and parameters. A test prepares the processor
 * as root or non-root, may put a lambda in onProcess to stand for the subclass, then processes
 * constant blocks and reads the result. Root processors add the wet/dry mix, the output node, the
 * silencing of bad channels and the preset calls, so their tests often run extra blocks until
 * gains settle. Preset calls arrive through the message loop, which must be pumped before they are
 * counted.
 */
#include "support/MessagePump.h"
#include "TestProcessor.h"

namespace
{
    using ProcessingFrameTest = ProcessorFixture;

    // This is -3 dB, 10^(-3/20), so a settled root output of 1.0 leaves as about 0.708.
    constexpr float centreGain = 0.7079458f;   // the output node at Pan 0, 0 dB

    void fillChannel (juce::AudioBuffer<float>& buffer, int channel, float value)
    {
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, buffer.getNumSamples());
    }
}

TEST_F (ProcessingFrameTest, WithoutASampleRateNothingIsTouched)
{
    auto block = constantBlock (0.5f);
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);

    // The block keeps its 0.5 instead of being cleared, and the meter stays at zero, so an
    // unprepared processor returns before both metering and processing.
    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.5f);
    EXPECT_EQ (processor->meterNode.inputRms[0], 0.0f);
}

TEST_F (ProcessingFrameTest, WithoutAPlayHeadTheOutputIsSilent)
{
    TestProcessor lonely;
    lonely.prepareToPlay (sampleRate, blockSize);

    auto block = constantBlock (0.5f);
    juce::MidiBuffer midi;
    lonely.processBlock (block, midi);

    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
    // The input is still measured when no play head is set; only the output is silenced.
    EXPECT_FLOAT_EQ (lonely.meterNode.inputRms[0], 0.5f);
}

TEST_F (ProcessingFrameTest, NonRootOutputIsExactlyWhatTheSubclassWrote)
{
    prepare (false);
    processor->onProcess = [] (auto& buffer, auto&)
    {
        // A value of 25 is silenced in a root processor, so its survival here shows that a
        // non-root output gets neither that check nor the node's gain.
        fillChannel (buffer, 0, 25.0f);
        fillChannel (buffer, 1, -0.3f);
    };

    const auto block = run (0.1f);
    EXPECT_EQ (block.getSample (0, 0), 25.0f);
    EXPECT_EQ (block.getSample (1, blockSize - 1), -0.3f);
    EXPECT_EQ (processor->preparations, 1);
}

TEST_F (ProcessingFrameTest, WhileLoadingThePresetTheBlockIsSilentWithoutMidi)
{
    prepare (false);
    // The flag is set by hand, so no load thread takes part and the result depends on the flag
    // alone.
    processor->isLoadingPreset = true;
    bool called = false;
    processor->onProcess = [&] (auto&, auto&) { called = true; };

    auto block = constantBlock (0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);
    processor->processBlock (block, midi);

    EXPECT_FALSE (called);
    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
    // The note must vanish with the audio, or whatever follows would receive a note from a block
    // that was never processed.
    EXPECT_TRUE (midi.isEmpty());
}

//==============================================================================
TEST_F (ProcessingFrameTest, RootSilencesRunawayChannelsOnly)
{
    // The last two values enclose the limit: 25 is silenced and 19.9 is let through. NaN needs a
    // case of its own because every ordered comparison with it is false, so a plain "greater than
    // limit" test would miss it.
    const struct { float value; bool passes; } cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), false },
        { std::numeric_limits<float>::infinity(),  false },
        { 25.0f,                                   false },
        { 19.9f,                                   true },
    };

    for (const auto& c : cases)
    {
        // Each case gets a new processor, so that gains and meter readings left by one bad value
        // cannot affect the next.
        TestProcessor root;
        root.setPlayHead (&hostPlayHead);
        root.setRootProcessor();
        // Becoming root can start a load, and a block processed during a load is silent, which
        // would look like a silenced channel.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! root.isBusyLoading(); }));
        root.prepareToPlay (sampleRate, blockSize);
        root.onProcess = [&] (auto& buffer, auto&)
        {
            fillChannel (buffer, 0, 0.5f);
            buffer.setSample (0, 100, c.value);
            fillChannel (buffer, 1, 0.5f);
        };

        for (int i = 0; i < 3; ++i)   // until the mix and the node gains stand
        {
            // The input is zero, so whatever comes out stems from the subclass's signal and not
            // from the dry path.
            auto block = constantBlock (0.0f);
            juce::MidiBuffer midi;
            root.processBlock (block, midi);

            if (i < 2)
                continue;

            SCOPED_TRACE (c.value);
            // Channel 1 stays at 0.5 * 0.708 = 0.354 in every case, so one bad channel does not
            // silence its neighbour.
            EXPECT_FLOAT_EQ (block.getSample (1, 100), 0.5f * centreGain);
            EXPECT_TRUE (std::isfinite (block.getSample (0, 100)));

            // 19.9 leaves as about 14.09. For the other values the whole channel must be zero, not
            // just sample 100.
            if (c.passes)
                EXPECT_NEAR (block.getSample (0, 100), c.value * centreGain, 1.0e-4f);
            else
                EXPECT_EQ (block.getMagnitude (0, 0, blockSize), 0.0f);

            // Both comparisons are false for NaN, so this also proves that the meters took no NaN.
            // With 19.9 the output peak is far above 1, yet the reading must stay within 0 to 1.
            for (auto reading : { root.meterNode.outputRms[0], root.meterNode.outputPeak[0] })
                EXPECT_TRUE (reading >= 0.0f && reading <= 1.0f);
        }
    }
}

TEST_F (ProcessingFrameTest, RootHandsANaNInputChannelOnAsZeros)
{
    prepare (true);
    // Starting at -1 tells "the subclass saw zeros" apart from "the subclass was never called".
    float seen = -1.0f;
    processor->onProcess = [&] (auto& buffer, auto&) { seen = buffer.getMagnitude (0, 0, blockSize); };

    auto block = constantBlock (0.2f);
    // One NaN at sample 7 costs the whole channel: the magnitude seen below covers all its
    // samples, and the others held 0.2.
    block.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);

    EXPECT_EQ (seen, 0.0f);
}

TEST_F (ProcessingFrameTest, RootOutputRampsUpThroughTheNodeFromSilence)
{
    prepare (true);   // pass-through: wet equals dry, so only the node shapes the output

    const auto block = run (1.0f);
    const auto rampLength = (int) std::floor (0.01 * sampleRate);

    // The gain grows linearly over the whole 512-sample block: at sample 100 it is 0.708 * 100 /
    // 512 = 0.138. A ramp of 10 ms, or 480 samples, would already be full at sample 500, where
    // 0.691 is expected.
    for (int k : { 0, 100, 300, 500 })
        EXPECT_NEAR (block.getSample (0, k), centreGain * (float) k / (float) blockSize, 1.0e-5f) << k;

    const auto next = run (1.0f);
    EXPECT_EQ (rampLength, 480);
    // From the second block on, the gain stands at its target from the first sample to the last.
    EXPECT_FLOAT_EQ (next.getSample (1, 0), centreGain);
    EXPECT_FLOAT_EQ (next.getSample (1, blockSize - 1), centreGain);
}

TEST_F (ProcessingFrameTest, RootMixesWetAndDryThenAppliesTheNode)
{
    prepare (true);
    // The mix takes its unit value in percent, so 50 means half wet and half dry.
    processor->mixParam.setUnitValue (50.0f);
    processor->onProcess = [] (auto& buffer, auto&) { fillChannel (buffer, 0, 0.8f); fillChannel (buffer, 1, 0.8f); };

    // This first block lets the mix and the node gain settle; only the second is compared.
    run (0.2f);
    const auto block = run (0.2f);

    // Half of 0.8 plus half of 0.2 is 0.5, and the node brings that to about 0.354. The dry part
    // is the block's input, which has to be kept from before the subclass overwrote the buffer.
    EXPECT_NEAR (block.getSample (0, 200), (0.5f * 0.8f + 0.5f * 0.2f) * centreGain, 1.0e-6f);
}

TEST_F (ProcessingFrameTest, SwitchingTheRootOffFadesToDryOverOneBlock)
{
    prepare (true);
    processor->onProcess = [] (auto& buffer, auto&) { fillChannel (buffer, 0, 0.8f); fillChannel (buffer, 1, 0.8f); };
    run (0.2f);
    run (0.2f);

    processor->enabledParam.setUnitValue (0.0f);
    // The fade starts in the very block that first sees the switch, and it still needs the
    // subclass's signal as its wet side.
    const auto fading = run (0.2f);

    for (int k : { 0, 128, 256, 511 })
    {
        // At sample 128 the wet share is 0.75, so the mix is 0.75 * 0.8 + 0.25 * 0.2 = 0.65 and
        // the output about 0.460.
        const auto wet = 1.0f - (float) k / (float) blockSize;
        EXPECT_NEAR (fading.getSample (0, k), (wet * 0.8f + (1.0f - wet) * 0.2f) * centreGain, 1.0e-5f) << k;
    }

    const auto dry = run (0.2f);
    // Switched off, the root passes its input on, but still through the output node, hence 0.2 *
    // 0.708 and not 0.2.
    EXPECT_FLOAT_EQ (dry.getSample (1, 0), 0.2f * centreGain);
    EXPECT_FLOAT_EQ (dry.getSample (1, blockSize - 1), 0.2f * centreGain);
}

TEST_F (ProcessingFrameTest, MetersReadTheInputAndTheOutput)
{
    prepare (false);
    processor->onProcess = [] (auto& buffer, auto&) { buffer.applyGain (0.5f); };

    run (0.5f);
    // The RMS of a constant signal is its own level, so the input reads 0.5, and the halved output
    // peaks at 0.25.
    EXPECT_FLOAT_EQ (processor->meterNode.inputRms[0], 0.5f);
    EXPECT_FLOAT_EQ (processor->meterNode.outputPeak[1], 0.25f);

    run (0.0f);
    // A peak does not drop to zero with the signal: one silent block takes it down by 5 %, from
    // 0.5 to 0.475.
    EXPECT_FLOAT_EQ (processor->meterNode.inputPeak[0], 0.5f * 0.95f);
}

//==============================================================================
TEST_F (ProcessingFrameTest, OnlyEventsInsideTheBlockLeaveIt)
{
    prepare (false);
    processor->onProcess = [] (auto&, auto& midi)
    {
        // Positions count from 0 to blockSize - 1, so blockSize is already one past the end. These
        // two are added by the subclass, which means the filter has to run after it.
        midi.addEvent (juce::MidiMessage::noteOn (1, 62, 1.0f), blockSize);
        midi.addEvent (juce::MidiMessage::noteOn (1, 63, 1.0f), -5);
    };

    auto block = constantBlock (0.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 61, 1.0f), blockSize - 1);
    // Thirteen bytes, longer than the three of a note message, so the filter must also carry long
    // messages over whole.
    const juce::uint8 sysex[] = { 0xf0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xf7 };
    midi.addEvent (sysex, (int) sizeof (sysex), 3);
    processor->processBlock (block, midi);

    juce::Array<int> positions;

    for (const auto metadata : midi)
        positions.add (metadata.samplePosition);

    // MidiBuffer keeps its events ordered by position, so the sysex at 3 comes second although it
    // was added last.
    EXPECT_EQ (positions, (juce::Array<int> { 0, 3, blockSize - 1 }));
}

TEST_F (ProcessingFrameTest, MidiActivityFollowsTheRule)
{
    prepare (false);

    const auto runWith = [this] (std::initializer_list<juce::MidiMessage> messages)
    {
        auto block = constantBlock (0.0f);
        juce::MidiBuffer midi;

        for (const auto& message : messages)
            midi.addEvent (message, 0);

        processor->processBlock (block, midi);
        return processor->midiInActivity.load();
    };

    // 16383 is the largest 14-bit wheel value and 16129 is 127 * 127, so the level can exceed 1:
    // here it is about 1.0157. The subclass passes MIDI through, so the output shows the same
    // level.
    EXPECT_NEAR (runWith ({ juce::MidiMessage::pitchWheel (1, 16383) }), 16383.0f / 16129.0f, 1.0e-6f);
    EXPECT_NEAR (processor->midiOutActivity.load(), 1.0157f, 1.0e-4f);

    const auto before = runWith ({ juce::MidiMessage::controllerEvent (1, 7, 40) });
    // A note-off adds no level of its own but scales the previous one by 0.9.
    EXPECT_NEAR (runWith ({ juce::MidiMessage::noteOff (1, 60) }), before * 0.9f, 1.0e-6f);

    // Only note-offs keep blending towards 0 until the level drops below 0.05.
    float level = 1.0f;

    // The starting 1.0 only lets the loop begin. Even from 1.0157 the level falls below 0.05 after
    // 29 steps of 0.9, so 60 rounds are ample, and the bound keeps a level that never reaches 0
    // from looping forever.
    for (int i = 0; i < 60 && level > 0.0f; ++i)
        level = runWith ({ juce::MidiMessage::noteOff (1, 60) });

    EXPECT_EQ (level, 0.0f);

    runWith ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127) });
    EXPECT_NEAR (runWith ({}), 0.9f, 1.0e-6f);

    // With the call above this makes 22 empty blocks. Scaling by 0.9 alone would leave about
    // 0.098, still over the 0.05 at which note-offs end, so empty blocks reach zero sooner than
    // note-offs do.
    for (int i = 0; i < 21; ++i)
        level = runWith ({});

    EXPECT_EQ (level, 0.0f);
}

TEST_F (ProcessingFrameTest, RootProgramChangesStepThePresetsByAtMostTen)
{
    prepare (true);
    // With a name set, the root does not ask for the default preset, which would add an entry to
    // presetCalls.
    processor->presetInfo.setProperty ("name", "Current", nullptr);

    // The first number gives only a starting point. 5 to 6 steps forward, 6 to 20 is a jump of 14
    // and is ignored, and 20 to 19 steps back.
    for (int program : { 5, 6, 20, 19 })
    {
        auto block = constantBlock (0.0f);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (1, program), 0);
        processor->processBlock (block, midi);
    }

    // The number is stored even when the jump is ignored; otherwise 19 would be compared with 6
    // and "previous" would never be called.
    EXPECT_EQ (processor->lastProgramNumber, 19);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor->presetCalls.size() >= 2; }));
    // Pumping on after the second call gives an unwanted third one time to show up.
    pumpMessages (20);
    EXPECT_EQ (processor->presetCalls, (juce::StringArray { "next", "previous" }));
}

TEST_F (ProcessingFrameTest, RootWithoutAPresetAsksForTheDefaultOnce)
{
    prepare (true);
    run();
    // The second block still finds no preset name, as nothing has been loaded, so only the request
    // flag stops it from asking again.
    run();

    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! processor->presetCalls.isEmpty(); }));
    pumpMessages (20);
    EXPECT_EQ (processor->presetCalls, juce::StringArray { "load Default" });
    EXPECT_TRUE (processor->defaultPresetRequested.load());
}

TEST_F (ProcessingFrameTest, PostedPresetCallsDieWithTheProcessor)
{
    prepare (true);
    run();
    // The processor goes before the message loop is pumped again, so a posted call can still be
    // waiting in the queue.
    processor.reset();

    pumpMessages (50);   // a call reaching the deleted processor would crash here
    SUCCEED();
}

TEST_F (ProcessingFrameTest, RootRecordsEveryMessageInTheSharedHistory)
{
    prepare (true);
    auto& history = processor->shared->recentMidiMessages;
    const auto start = history.getWriteIndex();
    // Five more messages than the ring holds, so the write index has to wrap at least once and
    // ends five places past its start.
    constexpr int count = RecentMidiRing::size + 5;

    for (int i = 0; i < count; ++i)
    {
        auto block = constantBlock (0.0f);
        juce::MidiBuffer midi;
        // The loop count travels as the controller value, which has seven bits, so count must not
        // exceed 128 for the last comparison to hold.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, i), 0);
        processor->processBlock (block, midi);
    }

    const auto index = history.getWriteIndex();
    EXPECT_EQ (index, (start + count) % RecentMidiRing::size);

    // Adding size before taking 1 away keeps the index from going negative when the write index is
    // 0.
    const auto newest = history.getMessage ((index + RecentMidiRing::size - 1) % RecentMidiRing::size);
    EXPECT_EQ (newest.getControllerValue(), count - 1);
}

TEST_F (ProcessingFrameTest, ShortBlocksDoNotMeasureTheLoad)
{
    prepare (false);

    // Every block takes a measurable time: the clock counts microseconds, and an empty block can
    // take less.
    processor->onProcess = [] (auto&, auto&) { juce::Thread::sleep (1); };

    for (int i = 0; i < 4; ++i)
    {
        // These blocks hold 64 samples, and four of them leave the load at zero despite the sleep;
        // the full-size block further down is measured.
        auto block = constantBlock (0.0f, 64);
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
    }

    EXPECT_EQ (processor->cpuLoad.load(), 0.0f);

    run();
    EXPECT_GT (processor->cpuLoad.load(), 0.0f);
}

//==============================================================================
TEST_F (ProcessingFrameTest, OwnClockAdvancesTheSharedTransport)
{
    prepare (true);
    // Without host sync the transport advances by itself: at 120 beats per minute, or 2 per
    // second, 512 samples at 48 kHz are 0.02133 quarter notes.
    processor->syncToHost = false;
    auto& transport = processor->shared->playHead;
    // Taken before any block has run, so the position may have no values yet; the fallbacks to 0
    // below allow for that.
    const auto before = *transport.getPosition();

    run();

    const auto after = *transport.getPosition();
    EXPECT_NEAR (*after.getPpqPosition() - before.getPpqPosition().orFallback (0.0), 512.0 * 2.0 / 48000.0, 1.0e-9);
    EXPECT_NEAR (*after.getPpqPosition() - before.getPpqPosition().orFallback (0.0), 0.0213333, 1.0e-6);
    EXPECT_EQ (*after.getTimeInSamples() - before.getTimeInSamples().orFallback (0), 512);
    EXPECT_TRUE (after.getIsPlaying());
    // The previous position is where this block began, not where the transport now stands.
    EXPECT_DOUBLE_EQ (transport.getPreviousPpq(), before.getPpqPosition().orFallback (0.0));
}

TEST_F (ProcessingFrameTest, HostTransportWithoutTempoOrPositionKeepsTheStoredOnes)
{
    prepare (true);
    processor->syncToHost = false;
    // One block on the own clock stores a tempo and a position for the host block to fall back on.
    run();

    auto& transport = processor->shared->playHead;
    // Read before the host block, since that block updates it.
    const auto previous = transport.getPreviousPpq();
    const auto tempo = transport.getBpmOrDefault();

    processor->syncToHost = true;
    juce::AudioPlayHead::PositionInfo host;
    host.setIsPlaying (true);
    host.setTimeInSamples (1000);
    hostPlayHead.position = host;
    run();

    const auto after = *transport.getPosition();
    EXPECT_EQ (*after.getBpm(), tempo);
    EXPECT_EQ (tempo, 120.0);
    // A host without a position sets the transport to the stored previous value, not to the point
    // the own clock had moved on to.
    EXPECT_EQ (*after.getPpqPosition(), previous);
    EXPECT_EQ (*after.getPpqPositionOfLastBarStart(), 0.0);
    EXPECT_EQ (*after.getTimeInSamples(), 1000);
    EXPECT_FALSE (after.getTimeSignature().hasValue());

    juce::AudioPlayHead::PositionInfo withTempo;
    withTempo.setBpm (97.0);
    withTempo.setPpqPosition (12.5);
    hostPlayHead.position = withTempo;
    run();

    EXPECT_EQ (*transport.getPosition()->getBpm(), 97.0);
    EXPECT_EQ (*transport.getPosition()->getPpqPosition(), 12.5);
    // When the host does send a position, the previous one is that same value.
    EXPECT_EQ (transport.getPreviousPpq(), 12.5);
}

TEST_F (ProcessingFrameTest, AMappedControllerInTheBlockMovesItsParameter)
{
    auto* parameter = processor->addTestParameter ("Amount");
    // The entry is made from controller 7 with value 0; the event below has the same channel and
    // number but value 127, so the value is not part of the match.
    parameter->addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 7, 0)));
    prepare (false);

    auto block = constantBlock (0.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 10);
    processor->processBlock (block, midi);

    EXPECT_FLOAT_EQ (parameter->getValue(), 1.0f);
}

TEST_F (ProcessingFrameTest, EachBlockAdvancesTheEnabledAutomationsOnly)
{
    auto* automated = processor->addTestParameter ("Automated");
    auto* resting = processor->addTestParameter ("Resting");

    for (auto* parameter : { automated, resting })
    {
        parameter->setUnitValue (0.5f);

        auto& automator = parameter->getOrCreateAutomator();
        automator.getRange().setValue (100.0f);
        automator.setBaseValue (0.5f);
    }

    // Preparing hands the parameters the device rate and the shared play head.
    prepare (false);
    // Enabled only after preparing, so that the wave starts from rest; 25 blocks of 512 samples
    // then last about 0.267 s.
    automated->getAutomator()->setEnabled (true);

    // A quarter of a second into a two-second cycle the wave is near its top.
    for (int i = 0; i < 25; ++i)
        run();

    EXPECT_GT (automated->getUnitValue(), 0.8f);
    // The same set-up without the enabling, so its value shows that a range and a base value alone
    // move nothing.
    EXPECT_FLOAT_EQ (resting->getUnitValue(), 0.5f);
    // The automation changes what getUnitValue gives while getValue keeps the 0.5 that was set, so
    // the two must not be used interchangeably.
    EXPECT_FLOAT_EQ (automated->getValue(), 0.5f);
}
