/*
 * Exercises the processor from the outside: its names and bus layouts, its parameters, the editor
 * it creates, the MIDI and sound of a block, and what survives saving and loading. The aliases of
 * ProcessorFixture only group the tests by subject; processor, buffer, midi and runBlock all come
 * from that fixture. Output tests choose a mode or timecode first, run blocks, then read the
 * shared buffers. State tests go either through the binary block a host stores or straight into
 * restoreExtraState with a tree built by hand.
 */
#include "ui/editor/AP_Editor.h"
#include "base/style/StyleSheet.h"
#include "support/deck/ProcessorFixture.h"

namespace
{
    using Layout = juce::AudioProcessor::BusesLayout;

    // Gives exactly one bus each way, so a test varies nothing but the channel sets. The input
    // comes first: layout (stereo, mono) is stereo in and mono out.
    Layout layout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        Layout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    }

    // Goes through the same binary form a host would store. getXmlFromBinary returns null when the
    // block holds no XML, so a caller has to check the pointer before using it.
    std::unique_ptr<juce::XmlElement> stateOf (QL_Varazoviva_AP& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    // Returns an engaged Optional around an empty PositionInfo: a reader does get a position, but
    // its optional fields, such as tempo and time, are unset.
    struct NullPlayHead  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override    { return PositionInfo(); }
    };
}

using ProcessorSurfaceTest = ProcessorFixture;

TEST_F (ProcessorSurfaceTest, NamesBusesAndChannels)
{
    EXPECT_EQ (processor->getName(), "Quorlane");
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Vinyl In");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Out");

    // Indices 4 and 5 lie past the four named inputs and expect the fallback text, not an empty
    // name.
    const char* inputs[] = { "Vinyl L", "Vinyl R", "REC L", "REC R", "none", "none" };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (processor->getInputChannelName (i), inputs[i]);

    EXPECT_EQ (processor->getOutputChannelName (0), "1");
    EXPECT_EQ (processor->getOutputChannelName (1), "2");

    juce::PluginDescription description;
    processor->fillInPluginDescription (description);
    EXPECT_EQ (description.uniqueId, 22);
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_EQ (processor->getTailLengthSeconds(), 1.0);
}

TEST_F (ProcessorSurfaceTest, OnlyStereoInAndOut)
{
    const auto stereo = juce::AudioChannelSet::stereo(), mono = juce::AudioChannelSet::mono();
    EXPECT_TRUE (processor->isBusesLayoutSupported (layout (stereo, stereo)));
    EXPECT_FALSE (processor->isBusesLayoutSupported (layout (mono, mono)));
    EXPECT_FALSE (processor->isBusesLayoutSupported (layout (stereo, mono)));
    EXPECT_FALSE (processor->isBusesLayoutSupported (layout (mono, stereo)));
    EXPECT_FALSE (processor->isBusesLayoutSupported (layout (juce::AudioChannelSet::quadraphonic(), stereo)));
}

TEST_F (ProcessorSurfaceTest, RangeSkewAndGain)
{
    auto& range = processor->range;
    EXPECT_EQ (range.getName (100), "Range");
    EXPECT_EQ (range.getNormalisableRange().start, 5.0f);
    EXPECT_EQ (range.getNormalisableRange().end, 100.0f);
    EXPECT_EQ (range.getUnits(), "%");
    EXPECT_EQ (range.getUnitValue(), 50.0f);

    auto& skew = processor->skew;
    EXPECT_EQ (skew.getName (100), "Skew");
    EXPECT_EQ (skew.getNormalisableRange().start, 0.2f);
    EXPECT_EQ (skew.getNormalisableRange().end, 5.0f);
    // On a linear range the position 0.5 would give 2.6. Expecting 1.0 shows that the range is
    // skewed to put 1 midway between 0.2 and its reciprocal 5.
    EXPECT_NEAR (skew.getNormalisableRange().convertFrom0to1 (0.5f), 1.0f, 1.0e-5f);
    EXPECT_NEAR (skew.getUnitValue(), 1.0f, 1.0e-5f);
    EXPECT_TRUE (skew.getUnits().isEmpty());

    // The qualified call picks the list of the ObjectWithParamArray base, since
    // juce::AudioProcessor has members of the same names. The checks below want the same Gain
    // object to be the only entry in the host's list, so range and skew are not offered to the
    // host.
    ASSERT_EQ (processor->ObjectWithParamArray::getNumParameters(), 1);
    auto* gain = processor->ObjectWithParamArray::getParameter (0);
    EXPECT_EQ (gain->getName (100), "Gain");
    EXPECT_EQ (gain->getUnitValue(), 0.0f);
    EXPECT_EQ (gain->getNormalisableRange().end, 1.0f);
    ASSERT_EQ (processor->getParameters().size(), 1);
    EXPECT_EQ (processor->getParameters()[0], gain);
}

TEST_F (ProcessorSurfaceTest, StoresANullPlayHeadAndPassesItOn)
{
    NullPlayHead head;
    processor->setPlayHead (&head);
    EXPECT_EQ (processor->getPlayHead(), &head);

    // The processor keeps the bare pointer, so the head has to be detached before this local goes
    // out of scope.
    processor->setPlayHead (nullptr);
    EXPECT_EQ (processor->getPlayHead(), nullptr);

    // Without a play head the block is silenced rather than read through a dangling one.
    processor->setOutputTimecode (1);
    runBlock();
    EXPECT_EQ (buffer.getMagnitude (0, 0, blockSize), 0.0f);
}

TEST_F (ProcessorSurfaceTest, TheEditorIsTheProgramsOwnOnTheGoldDefault)
{
    auto& style = StyleSheet::getInstalled();
    // Starts from a scheme that is not gold, so the last check can only pass if creating the
    // editor has put the seed back.
    style.setSeedColour (juce::Colours::red, 0.3f, 0.5f);

    // The caller owns what createEditor returns. As a local it is deleted before the fixture's
    // processor, which an editor must not outlive.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    auto* programEditor = dynamic_cast<AP_Editor*> (editor.get());
    ASSERT_NE (programEditor, nullptr);
    EXPECT_EQ (programEditor->getLayout().getDeckView().getBounds().getWidth(), 550);
    EXPECT_EQ (programEditor->getLayout().getDeckView().getBounds().getHeight(), 340);

    // The red scheme is gone: the seed is gold's again (with no saved colours of the user's).
    EXPECT_EQ (style.findColour (StyleSheet::schemeSeedId).getARGB(), StyleSheet::getGoldSeed().getARGB());
}

//==============================================================================
using ProcessorMidiTest = ProcessorFixture;

TEST_F (ProcessorMidiTest, AbsoluteMessageJoinsTheBlocksMidi)
{
    processor->setOutputMode (QL_Varazoviva_AP::absoluteMidiOutput);
    ASSERT_FALSE (processor->getMidiSender().isOpen());   // no MIDI devices here

    // The messages of this first block are thrown away, so the checks see only what the second
    // block holds. That one calls processBlock directly, with a note at sample 100 as the incoming
    // MIDI.
    runBlock();
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 100);
    buffer.clear();
    processor->processBlock (buffer, midi);

    // The flags are needed because the expectations inside the loop never run when no message
    // matches; without them an empty buffer would pass.
    auto found = false, incomingKept = false;

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (message.isController() && message.getControllerNumber() == 4)
        {
            found = true;
            EXPECT_EQ (metadata.samplePosition, 2);
            EXPECT_EQ (message.getControllerValue(), 63);
            EXPECT_EQ (message.getChannel(), 1);
        }

        incomingKept = incomingKept || message.isNoteOn();
    }

    EXPECT_TRUE (found);
    EXPECT_TRUE (incomingKept);
}

TEST_F (ProcessorMidiTest, RelativeTicksFollowTheDeck)
{
    processor->setOutputMode (QL_Varazoviva_AP::relativeMidiOutput);
    auto ticks = 0;

    for (int block = 0; block < 20; ++block)
    {
        runBlock();

        for (const auto metadata : midi)
        {
            EXPECT_LT (metadata.samplePosition, blockSize);
            ticks += metadata.getMessage().isController() ? 1 : 0;
        }
    }

    // One tick per 500 samples over the whole run, so a block's remainder has to carry into the
    // next. With blocks of 256, for instance, no single block reaches 500, yet 20 of them give
    // 5120 / 500 = 10 ticks. Multiplying before dividing keeps that; 256 / 500 alone would be 0.
    EXPECT_EQ (ticks, 20 * blockSize / 500);
}

//==============================================================================
using ProcessorStateTest = ProcessorFixture;

TEST_F (ProcessorStateTest, EveryStateCarriesQuorlaneAndTheOutputSetUp)
{
    processor->setOutputMode (2);
    processor->setOutputTimecode (5);
    processor->setSymmetric (true);
    processor->setScratchOutMessage (juce::MidiMessage::controllerEvent (3, 21, 0));

    const auto xml = stateOf (*processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getChildByName ("Quorlane"), nullptr);
    // The child has to be there but bare, so the output set-up restored below is not carried in
    // its attributes.
    EXPECT_EQ (xml->getChildByName ("Quorlane")->getNumAttributes(), 0);
    EXPECT_NE (xml->getChildByName ("Turntable0"), nullptr);
    EXPECT_NE (xml->getChildByName ("Turntable1"), nullptr);

    juce::MemoryBlock block;
    processor->getStateInformation (block);

    QL_Varazoviva_AP other;
    other.setStateInformation (block.getData(), (int) block.getSize());
    // The restore may still be running when setStateInformation returns, so messages are pumped
    // until the mode has arrived and loading has ended. The values below are read only after both.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return other.getOutputMode() == 2 && ! other.isBusyLoading(); }));

    EXPECT_EQ (other.getOutputTimecode(), 5);
    // Nothing here sets the frequency; it has to follow from the restored set-up.
    EXPECT_NEAR (other.getToneFrequency(), -1539.025f, 1.0e-3f);
    EXPECT_TRUE (other.isSymmetric());
    EXPECT_EQ (other.getScratchOutMessage().getChannel(), 3);
    EXPECT_EQ (other.getScratchOutMessage().getControllerNumber(), 21);
}

TEST_F (ProcessorStateTest, LoadingCreatesTheMissingChildAndKeepsTheSetUpOfMissingKeys)
{
    processor->setOutputTimecode (6);
    juce::ValueTree state ("Quorlane");
    processor->restoreExtraState (state);

    // A ValueTree is a handle on shared data, so a child added during the restore shows up in the
    // caller's tree. The child has the same type name as the root it sits in.
    EXPECT_TRUE (state.getChildWithName ("Quorlane").isValid());
    EXPECT_EQ (processor->getOutputTimecode(), 6);
    EXPECT_EQ (processor->getOutputMode(), 0);
}

TEST_F (ProcessorStateTest, BadValuesGiveNoOutputOrZero)
{
    juce::ValueTree state ("Quorlane");
    state.setProperty ("outputMode", 7, nullptr);
    state.setProperty ("outputTimecode", 1, nullptr);
    state.setProperty ("scratchOutMessage", "zz", nullptr);
    processor->restoreExtraState (state);

    // An unknown mode is stored as it is, not clamped. The block that follows must then stay
    // silent and add no MIDI, even though a timecode is set.
    EXPECT_EQ (processor->getOutputMode(), 7);
    EXPECT_TRUE (processor->getScratchOutMessage().isController());
    runBlock();
    EXPECT_EQ (buffer.getMagnitude (0, 0, blockSize), 0.0f);
    EXPECT_TRUE (midi.isEmpty());

    // Text that is no number converts to 0. Unlike a missing key, which keeps the current value,
    // it overwrites: 7 and 1 both become 0.
    state.setProperty ("outputMode", "fast", nullptr);
    state.setProperty ("outputTimecode", "loud", nullptr);
    processor->restoreExtraState (state);
    EXPECT_EQ (processor->getOutputMode(), 0);
    EXPECT_EQ (processor->getOutputTimecode(), 0);
    runBlock();
    EXPECT_EQ (buffer.getMagnitude (0, 0, blockSize), 0.0f);
}

//==============================================================================
using ProcessorSettingsTest = ProcessorFixture;

TEST_F (ProcessorSettingsTest, TheDecksSettingsOutliveTheProcessor)
{
    processor->getManager().crossfadeCurve.setUnitValue (2.5f);
    processor->getManager().crossfade.setUnitValue (0.9f);
    processor->getOutputDeck().setValueOf (Turntable::frictionIndex, 0.7f);
    // The old processor has to be gone before the new one is built, because the new one reads the
    // settings the old one leaves behind. Assigning make_unique directly would construct the
    // second while the first was still alive.
    processor.reset();

    processor = std::make_unique<QL_Varazoviva_AP>();
    SetUp();

    auto& manager = processor->getManager();
    EXPECT_NEAR (manager.crossfadeCurve.getUnitValue(), 2.5f, 1.0e-4f);
    // The crossfade position is not carried over: it was 0.9 and comes back at its default, while
    // the curve and the friction return as set.
    EXPECT_EQ (manager.crossfade.getUnitValue(), 0.5f);
    EXPECT_NEAR (processor->getOutputDeck().valueOf (Turntable::frictionIndex), 0.7f, 1.0e-4f);
    EXPECT_TRUE (processor->settingsTree.getChildWithName ("qlManager").getChildWithName ("turntable1").isValid());
}
