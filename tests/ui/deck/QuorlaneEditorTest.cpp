/*
 * Drives the engine panel through its own widgets and checks what reaches the processor and its
 * deck, then changes the processor and checks what the panel shows. Each test gets a new processor
 * with one editor on it. Button clicks are posted to the message queue, so messages must be pumped
 * before their effect can be read, while list choices sent synchronously act at once. Layout and
 * painting are checked by bounds and pixels at the default size, and the later tests use a real
 * window with simulated mouse input.
 */
#include "ui/widgets/DisplayWindow.h"
#include "deck/QL_Varazoviva_AP.h"
#include "deck/input/TurntableMidiAdaptor.h"
#include "deck/input/VinylAdaptor.h"
#include "ui/deck/QuorlaneEditor.h"

#include "DeckUiTestSupport.h"
#include "support/FakeAudioDeviceType.h"
#include "support/DrawnTextCheck.h"
#include "support/TextFitWalk.h"
#include "support/UserInput.h"

namespace
{
    // Builds a left press by hand so that a test can call the editor's mouse callbacks directly,
    // with the given child as the event's component. No window or real pointer is needed.
    juce::MouseEvent pressOn (juce::Component& target, juce::Component& originator)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &originator,
                 now, {}, now, 1, false };
    }

    // Copies the bytes out, so that messages can be compared by content with a plain list of
    // values.
    std::vector<juce::uint8> bytesOf (const juce::MidiMessage& m)
    {
        return { m.getRawData(), m.getRawData() + m.getRawDataSize() };
    }
}

class EngineEditor  : public DeckUiFixture
{
protected:
    void SetUp() override
    {
        DeckUiFixture::SetUp();
        editor = std::make_unique<QuorlaneEditor> (processor);
    }

    void TearDown() override
    {
        // The editor holds on to the processor and is deleted while that and the base fixture's
        // set-up still exist.
        editor.reset();
        DeckUiFixture::TearDown();
    }

    // Constructed with the fixture object, so it exists before SetUp runs.
    QL_Varazoviva_AP processor;
    std::unique_ptr<QuorlaneEditor> editor;
};

TEST_F (EngineEditor, LaysOutItsThreeColumnsFromItsSize)
{
    auto& e = *editor;
    // Bounds at the size the editor gives itself, with no setSize call before them.
    const std::pair<juce::Component*, juce::Rectangle<int>> at550[]
    {
        { &e.disc, { 178, 50, 193, 193 } }, { &e.speedGraph, { 193, 251, 163, 81 } },
        { &e.playSpeed, { 326, 230, 30, 100 } }, { &e.playButton, { 301, 305, 25, 25 } },
        { &e.inputTimecodeList, { 10, 88, 163, 20 } }, { &e.curveDisplay, { 376, 156, 146, 124 } },
        { &e.rangeSlider, { 376, 284, 54, 50 } }, { &e.symmetricButton, { 484, 304, 54, 20 } },
    };

    for (const auto& [child, bounds] : at550)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName();

    // The 150 extra pixels are shared equally by the three columns: the disc moves right by 50 and
    // grows from 193 to 243, and the curve moves by 100. The 80 extra pixels in height go to the
    // curve (124 to 204), and the graph's bottom edge moves from 332 to 412.
    e.setSize (700, 420);
    const std::pair<juce::Component*, juce::Rectangle<int>> at700[]
    {
        { &e.disc, { 228, 50, 243, 243 } }, { &e.speedGraph, { 243, 301, 213, 111 } },
        { &e.inputTimecodeList, { 10, 88, 213, 20 } }, { &e.curveDisplay, { 476, 156, 196, 204 } },
    };

    for (const auto& [child, bounds] : at700)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName();
}

TEST_F (EngineEditor, ShowsTheControlsOfTheChosenInputAndOutput)
{
    auto& e = *editor;
    EXPECT_TRUE (e.inputMidiButton.getToggleState());
    EXPECT_TRUE (e.outputAudioButton.getToggleState());
    // Until a type is chosen the lists show a prompt instead of claiming the decoder's current
    // type.
    for (auto* list : { &e.inputTimecodeList, &e.outputTimecodeList })
    {
        EXPECT_EQ (list->getSelectedId(), 0);
        EXPECT_EQ (list->getTextWhenNothingSelected(), "timecode type");
    }
    EXPECT_EQ (e.positionButton.getToggleState(), processor.getOutputDeck().getMidiAdaptor().getMode() == 1);

    struct VisibilityCase { bool audioIn, position; bool timecode, modes, scratch, ticks; };
    // Audio input shows the timecode controls whatever the mode. MIDI input shows the mode
    // buttons, with the tick buttons in position mode and the scratch slider in velocity mode.
    const VisibilityCase cases[]
    {
        { true, true, true, false, false, false }, { true, false, true, false, false, false },
        { false, true, false, true, false, true }, { false, false, false, true, true, false },
    };

    for (const auto& c : cases)
    {
        (c.position ? e.positionButton : e.velocityButton).triggerClick();
        (c.audioIn ? e.inputAudioButton : e.inputMidiButton).triggerClick();
        pumpMessages (20);
        // Checked for audio input too: the mode follows its button even when the mode controls are
        // hidden.
        EXPECT_EQ (processor.getOutputDeck().getMidiAdaptor().getMode(), c.position ? 1 : 0);
        EXPECT_EQ (e.inputTimecodeList.isVisible(), c.timecode);
        EXPECT_EQ (e.inputMeter.isVisible(), c.timecode);
        EXPECT_EQ (e.positionButton.isVisible(), c.modes);
        EXPECT_EQ (e.frictionSlider.isVisible(), c.modes);
        EXPECT_EQ (e.scratchSlider.isVisible(), c.scratch);
        EXPECT_EQ (e.tickForwardButton.isVisible(), c.ticks);
        EXPECT_EQ (e.tickBackLearnButton.isVisible(), c.ticks);
    }

    e.outputMidiButton.triggerClick();
    pumpMessages (20);
    EXPECT_EQ (processor.getOutputMode(), 2);
    EXPECT_FALSE (e.outputTimecodeList.isVisible());
    EXPECT_TRUE (e.channelList.isVisible());
    EXPECT_TRUE (e.curveDisplay.isVisible());

    e.outputAudioButton.triggerClick();
    pumpMessages (20);
    EXPECT_EQ (processor.getOutputMode(), 0);
    EXPECT_FALSE (e.symmetricButton.isVisible());

    // A processor already sending MIDI opens the panel on "Midi".
    processor.setOutputMode (2);
    QuorlaneEditor reopened (processor);
    EXPECT_TRUE (reopened.outputMidiButton.getToggleState());
}

TEST_F (EngineEditor, ListsDriveTheAdaptorAndTheProcessor)
{
    auto& e = *editor;
    EXPECT_EQ (e.inputTimecodeList.getNumItems(), 8);
    EXPECT_EQ (e.inputTimecodeList.getItemText (7), "mixvibes CDJ");

    // Item ids start at 1 because a combo box uses 0 for "nothing selected", while types start at
    // 0. So id 8 selects type 7, and id 1 selects type 0.
    e.inputTimecodeList.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (processor.getOutputDeck().getVinylAdaptor().getDecoder().getTimecodeType(), 7);
    e.inputTimecodeList.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (processor.getOutputDeck().getVinylAdaptor().getDecoder().getTimecodeType(), 0);

    e.outputTimecodeList.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (processor.getOutputTimecode(), 5);
    // Choosing the output type also sets the tone, and its sign is checked along with its size.
    EXPECT_NEAR (processor.getToneFrequency(), -1539.025f, 0.01f);

    e.symmetricButton.triggerClick();
    pumpMessages (20);
    EXPECT_TRUE (processor.isSymmetric());

    // The default message B0 04 3F reads back as channel 1, controller 4, and stays as it is.
    pumpMessages (20);
    EXPECT_EQ (e.channelList.getText(), "1");
    // Ids are the controller number plus one, so controller 4 is id 5.
    EXPECT_EQ (e.controllerList.getSelectedId(), 5);
    // The last byte shows that filling the lists wrote nothing back: a message rebuilt from them
    // would end in 01, not 3F.
    EXPECT_EQ (bytesOf (processor.getScratchOutMessage()), (std::vector<juce::uint8> { 0xb0, 0x04, 0x3f }));
}

TEST_F (EngineEditor, TheScratchOutMessageRoundTripsThroughTheLists)
{
    // The channel counts from 1, so 10 gives status E9. The wheel is sent at its centre, 8192,
    // which as two 7-bit values, low one first, is 00 40.
    EXPECT_EQ (bytesOf (QuorlaneEditor::scratchOutMessage (10, QuorlaneEditor::pitchWheelId)),
               (std::vector<juce::uint8> { 0xe9, 0x00, 0x40 }));
    // Channel 0, which is what an empty selection gives, falls back to channel 1. Id 8 is
    // controller 7.
    EXPECT_EQ (bytesOf (QuorlaneEditor::scratchOutMessage (0, 8)), (std::vector<juce::uint8> { 0xb0, 7, 0x01 }));
    EXPECT_EQ (bytesOf (QuorlaneEditor::scratchOutMessage (16, 128)), (std::vector<juce::uint8> { 0xbf, 127, 0x01 }));

    // Covers all 128 controllers; the pitch wheel has an id of its own and is checked separately
    // below.
    for (int id = 1; id <= 128; ++id)
        EXPECT_EQ (QuorlaneEditor::controllerIdFor (QuorlaneEditor::scratchOutMessage (3, id)), id);

    EXPECT_EQ (QuorlaneEditor::controllerIdFor (QuorlaneEditor::scratchOutMessage (3, QuorlaneEditor::pitchWheelId)),
               QuorlaneEditor::pitchWheelId);
    EXPECT_EQ (editor->controllerList.getItemText (editor->controllerList.indexOfItemId (2)),
               juce::String (juce::MidiMessage::getControllerName (1)));

    auto& e = *editor;
    // The channel chosen first has to survive the later choice of the wheel, so the message ends
    // up as E9 and not E0.
    e.channelList.setSelectedId (10, juce::sendNotificationSync);
    e.controllerList.setSelectedId (QuorlaneEditor::pitchWheelId, juce::sendNotificationSync);
    EXPECT_EQ (bytesOf (processor.getScratchOutMessage()), (std::vector<juce::uint8> { 0xe9, 0x00, 0x40 }));
}

TEST_F (EngineEditor, HoldingTheScratchSliderTouchesTheDeck)
{
    auto& e = *editor;
    auto& played = processor.getOutputDeck();

    e.mouseDown (pressOn (e.scratchSlider, e.scratchSlider));
    EXPECT_EQ (played.valueOf (Turntable::touchIndex), 1.0f);
    e.mouseUp (pressOn (e.scratchSlider, e.scratchSlider));
    EXPECT_EQ (played.valueOf (Turntable::touchIndex), 0.0f);

    // Only the scratch slider counts as a hand on the record; pressing another slider leaves touch
    // at 0.
    e.mouseDown (pressOn (e.frictionSlider, e.frictionSlider));
    EXPECT_EQ (played.valueOf (Turntable::touchIndex), 0.0f);

    // The processor hands out the panel, and its editor shows it.
    std::unique_ptr<juce::Component> panel (processor.createPanel());
    EXPECT_NE (dynamic_cast<QuorlaneEditor*> (panel.get()), nullptr);
}

TEST_F (EngineEditor, PaintsHeadingsDividersAndTheMidiModeRule)
{
    auto& e = *editor;
    // A colour that stands out, so that a divider can be recognised by its pixels alone.
    e.setColour (StyleSheet::schemeRaisedId, juce::Colours::red);
    e.inputMidiButton.triggerClick();
    pumpMessages (20);

    auto image = renderOf (e);
    const auto isRed = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; };
    EXPECT_TRUE (isRed (image.getPixelAt (188, 200)));
    EXPECT_TRUE (isRed (image.getPixelAt (361, 200)));
    // The divider found at y 200 does not reach down to y 334.
    EXPECT_FALSE (isRed (image.getPixelAt (188, 334)));

    // Integer division gives 113 - 4 = 109. That is just below the timecode list, which covers
    // rows 88 to 107, so the list appearing with audio input cannot cause the difference on its
    // own.
    const auto ruleY = 340 / 3 - 4;
    const auto withMode = image.getPixelAt (100, ruleY);
    e.inputAudioButton.triggerClick();
    pumpMessages (20);
    image = renderOf (e);
    EXPECT_NE (image.getPixelAt (100, ruleY), withMode) << "no \"Midi Mode\" rule without the mode buttons";

    writePng (e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f), screenshotFile ("engine-editor"));
}

TEST_F (EngineEditor, LearnButtonsStartLearningAndSayTheyWait)
{
    auto& e = *editor;
    auto& played = processor.getOutputDeck();
    const NoticeCapture notices;

    e.touchLearnButton.triggerClick();
    pumpMessages (20);
    // Learning only waits for a controller; no mapping may exist until one arrives.
    EXPECT_TRUE (played.param (Turntable::touchIndex)->isLearning());
    EXPECT_EQ (played.param (Turntable::touchIndex)->getNumMappings(), 0);

    e.scratchLearnButton.triggerClick();
    pumpMessages (20);
    EXPECT_TRUE (played.param (Turntable::scratchIndex)->isLearning());

    e.tickForwardLearnButton.triggerClick();
    pumpMessages (20);
    // Tick learning is a state of the MIDI adaptor, whereas touch and scratch learn in their own
    // parameters.
    EXPECT_TRUE (played.getMidiAdaptor().isLearning());
    // Searches the top-level windows on the desktop, since the notice is a window of its own and
    // not a child of the editor.
    const auto shown = [] (const juce::String& text)
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* window = dynamic_cast<DisplayWindow*> (juce::Desktop::getInstance().getComponent (i)))
                if (window->getText() == text)
                    return true;
        return false;
    };
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shown ("Waiting for Midi"); }, 1000));
}

namespace
{
    /** A device with six inputs, the pair 3 & 4 switched off. */
    struct SixInputDevice  : public FakeAudioDevice
    {
        SixInputDevice() : FakeAudioDevice ("Six")
        {
            // Bits 0, 1, 4 and 5 are set, so the second pair is missing from the middle and a
            // pair's place in the list no longer gives its channel.
            juce::BigInteger ins;
            ins.setRange (0, 2, true);
            ins.setRange (4, 2, true);
            open (ins, 3, 48000.0, 512);
        }

        juce::StringArray getInputChannelNames() override { return { "In 1", "In 2", "In 3", "In 4", "In 5", "In 6" }; }
    };

    /** Runs the scope as the standalone program does. */
    struct ScopedStandalone
    {
        ScopedStandalone()  { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone; }
        ~ScopedStandalone() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }

        // Initialised before the constructor's body runs, so it keeps the old type and not the one
        // just set.
        const juce::AudioProcessor::WrapperType previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    };

    // Three active inputs (7 is binary 111), so the second pair has just one channel.
    struct OddInputDevice  : public FakeAudioDevice
    {
        OddInputDevice() : FakeAudioDevice ("Odd")  { open (7, 3, 48000.0, 512); }
        juce::StringArray getInputChannelNames() override { return { "A", "B", "C" }; }
    };
}

TEST_F (EngineEditor, OffersTheActiveInputPairsAndKeepsTheChosenOne)
{
    auto& e = *editor;
    EXPECT_EQ (e.inputChannelList.getNumItems(), 0) << "a plug-in lists no input pairs";

    // Set before the lists are filled, because the same call lists pairs for the standalone
    // program only.
    const ScopedStandalone standalone;
    auto& adaptor = processor.getOutputDeck().getVinylAdaptor();
    SixInputDevice device;

    e.updateInputChannels (&device);
    ASSERT_EQ (e.inputChannelList.getNumItems(), 2);
    EXPECT_EQ (e.inputChannelList.getItemText (0), "In 1 & In 2");
    EXPECT_EQ (e.inputChannelList.getItemText (1), "In 5 & In 6");

    // The second entry stands for channels 4 and 5 counted from 0, so the adaptor must get 4;
    // twice the list index would give 2.
    e.inputChannelList.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (adaptor.getInputChannel(), 4) << "the pair's real first channel";

    // Refilling the list for the same device must not reset the choice. Messages are pumped so
    // that a late change notification would show up as well.
    e.updateInputChannels (&device);
    pumpMessages (20);
    EXPECT_EQ (adaptor.getInputChannel(), 4);
    EXPECT_EQ (e.inputChannelList.getSelectedItemIndex(), 1);

    OddInputDevice odd;
    e.updateInputChannels (&odd);
    // The missing partner leaves an empty name after the ampersand.
    EXPECT_EQ (e.inputChannelList.getItemText (1), "C & ");

    e.updateInputChannels (nullptr);
    EXPECT_EQ (e.inputChannelList.getNumItems(), 0);
    pumpMessages (20);
    EXPECT_EQ (adaptor.getInputChannel(), 4) << "an emptied list leaves the adaptor's channel";
}

TEST_F (EngineEditor, ATickLearnMapsTheNextControllerOfTheBlock)
{
    auto& played = processor.getOutputDeck();
    const NoticeCapture notices;
    played.prepareToPlay (48000.0, 512);
    // Starts from no mappings, so that the one counted below can come only from this learning.
    played.param (Turntable::tickForwardIndex)->clearMappings();

    editor->tickForwardLearnButton.triggerClick();
    pumpMessages (20);

    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    juce::MidiBuffer midi;
    // Controller 20 on channel 1, placed at the first sample of a silent block and fed through the
    // input manager as a running deck would receive it.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 70), 0);
    processor.getManager().processInputs (block, midi);

    // The mapping is not expected straight after the block, so messages are pumped for up to a
    // second.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return played.param (Turntable::tickForwardIndex)->getNumMappings() > 0; }, 1000));
    // One controller ends the learning; a second one would not be mapped as well.
    EXPECT_FALSE (played.getMidiAdaptor().isLearning());
}

TEST_F (EngineEditor, PaintsArrowsHeadingsAndTheMidiCaptionsOnlyForMidi)
{
    auto& e = *editor;
    e.setColour (StyleSheet::schemeRaisedId, juce::Colours::red);
    // Pure green text against red lines lets the two be told apart by channel.
    e.setColour (StyleSheet::schemeTextId, juce::Colour (0xff00ff00));

    // True at the first greenish pixel. The low limit of 60 also accepts the soft edges of small
    // text, and the limit on red keeps the arrows out.
    const auto greenIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getGreen() > 60 && image.getPixelAt (x, y).getRed() < 40)
                    return true;
        return false;
    };

    e.outputAudioButton.triggerClick();
    pumpMessages (20);
    auto image = renderOf (e);

    for (const auto x : { 5, 250, 400, 535 })
        EXPECT_GT (image.getPixelAt (x, 20).getRed(), 120) << "an arrow along y 20 at " << x;

    EXPECT_TRUE (greenIn (image, { 4, 8, 183, 24 })) << "INPUT";
    EXPECT_TRUE (greenIn (image, { 370, 8, 183, 24 })) << "OUTPUT";
    EXPECT_FALSE (greenIn (image, { 376, 108, 70, 20 })) << "no \"Chan\" with audio output";
    EXPECT_FALSE (greenIn (image, { 376, 132, 70, 20 })) << "no \"Num\" with audio output";

    e.outputMidiButton.triggerClick();
    pumpMessages (20);
    image = renderOf (e);
    // The captions must fall within the first 50 pixels, while their absence above was checked
    // over 70.
    EXPECT_TRUE (greenIn (image, { 376, 108, 50, 20 }));
    EXPECT_TRUE (greenIn (image, { 376, 132, 50, 20 }));
}

TEST_F (EngineEditor, ShowsTheSettingsInEffectWhenOpenedAndAfterARestoredState)
{
    // What a restored state brings: the fourth output type and MIDI output; the sixth input type
    // comes with the user's settings, read before the state.
    QL_Varazoviva_AP source;
    // A second processor supplies the state, so nothing has been set on the one under test.
    source.setOutputTimecode (3);
    source.setOutputMode (QL_Varazoviva_AP::relativeMidiOutput);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    // The open panel still shows no type, so the texts below must come from the restore.
    EXPECT_EQ (editor->inputTimecodeList.getSelectedId(), 0);
    EXPECT_EQ (editor->inputTimecodeList.getText(), "");

    // Set before the state is loaded, so that the announcement at its end finds both values in
    // place. Type 5 is the sixth entry, "serato".
    processor.getOutputDeck().getVinylAdaptor().setTimecodeType (5);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // The rest of a state follows on the processor's load-save thread, which announces it.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return editor->inputTimecodeList.getText() == "serato"
                                                 && editor->outputTimecodeList.getText() == "traktor MKII"; }, 5000));
    EXPECT_EQ (editor->outputTimecodeList.getText(), "traktor MKII");
    EXPECT_TRUE (editor->outputMidiButton.getToggleState());
    EXPECT_FALSE (editor->outputAudioButton.getToggleState());
    EXPECT_TRUE (editor->channelList.isVisible());

    // A panel opened afterwards shows the same.
    QuorlaneEditor reopened (processor);
    EXPECT_EQ (reopened.inputTimecodeList.getText(), "serato");
    EXPECT_EQ (reopened.outputTimecodeList.getText(), "traktor MKII");
    EXPECT_TRUE (reopened.outputMidiButton.getToggleState());

    // A panel of its own size would do for the checks; the screenshot gets fixed bounds.
    reopened.setBounds (0, 0, 550, 340);
    UserInput::saveScreenshot (reopened, "engine-editor-restored-state");
}

TEST_F (EngineEditor, TheChosenControllerShowsWholeOnHoverWhereTheBoxShortensIt)
{
    editor->outputMidiButton.triggerClick();
    pumpMessages (20);

    // Chosen in the list, and read back from a restored message.
    editor->controllerList.setSelectedId (99 + 1);
    pumpMessages (20);
    EXPECT_EQ (editor->controllerList.getText(), "Non-registered Parameter (coarse)");
    EXPECT_EQ (editor->controllerList.getTooltip(), editor->controllerList.getText());

    processor.setScratchOutMessage (juce::MidiMessage::controllerEvent (1, 1, 1));
    // Going to audio and back to MIDI makes the panel show the message set on the processor, and
    // the tooltip must follow it.
    editor->outputAudioButton.triggerClick();
    pumpMessages (20);
    editor->outputMidiButton.triggerClick();
    pumpMessages (20);
    EXPECT_EQ (editor->controllerList.getTooltip(), "Modulation Wheel (coarse)");
}

TEST_F (EngineEditor, EveryTextFitsInAReadableFontWithEitherInputAndOutput)
{
    editor->setVisible (true);
    // Changes just the text shown; without a notification the processor's message is left alone.
    editor->controllerList.setSelectedId (5, juce::dontSendNotification);    // "Foot Pedal (coarse)"

    for (const auto audioInput : { true, false })
        for (const auto audioOutput : { true, false })
        {
            (audioInput ? editor->inputAudioButton : editor->inputMidiButton).triggerClick();
            (audioOutput ? editor->outputAudioButton : editor->outputMidiButton).triggerClick();
            // The returned count guards against an empty pass: a walk that found hardly any text
            // would fail here.
            EXPECT_GT (expectEveryTextFits (*editor, juce::String ("input ") + (audioInput ? "Audio" : "Midi")
                                                       + ", output " + (audioOutput ? "Audio" : "Midi")), 10);
        }

    editor->setBounds (0, 0, 550, 340);
    UserInput::saveScreenshot (*editor, "engine-editor-labels");
}

TEST_F (EngineEditor, EveryTextDrawnIsWholeAndReadableWithTheValueOfAHeldFader)
{
    // Drawn text and mouse input are checked in a real window, so the test stops here if it cannot
    // be shown.
    ASSERT_TRUE (UserInput::showInWindow (*editor, { 100, 100, 550, 340 }));
    editor->inputMidiButton.triggerClick();
    editor->outputMidiButton.triggerClick();
    UserInput::settle();
    EXPECT_GT (expectEveryDrawnTextReadable (*editor, "the engine panel"), 10);

    // The pitch fader held and moved up by three semitones: its value shows while it is held.
    const auto centre = editor->playSpeed.getLocalBounds().getCentre();
    // The last argument leaves the button down, so the texts are collected while the fader is
    // held.
    UserInput::drag (editor->playSpeed, centre, centre.translated (0, -12), false);
    const auto texts = drawnTextsOf (*editor);
    const auto value = std::find_if (texts.begin(), texts.end(), [] (const DrawnText& t) { return t.text.contains ("semi"); });
    EXPECT_NE (value, texts.end()) << "the held fader shows its value with its unit";
    EXPECT_GT (expectEveryDrawnTextReadable (*editor, "the engine panel, pitch fader held"), 10);
    UserInput::saveScreenshot (*editor, "engine-editor-pitch-fader-held");

    // Ends the press at the point where the drag stopped, so the mouse is not left held.
    UserInput::release (editor->playSpeed, centre.translated (0, -12));
}

TEST_F (EngineEditor, TheScratchBarHeldWithTheMouseScratchesTheDeckAtItsValue)
{
    auto& played = processor.getOutputDeck();
    played.prepareToPlay (48000.0, 512);
    ASSERT_TRUE (UserInput::showInWindow (*editor, { 100, 100, 550, 340 }));
    editor->inputMidiButton.triggerClick();
    UserInput::settle();
    // The bar shows for MIDI input in velocity mode, so this also requires a new processor to
    // start in that mode.
    ASSERT_TRUE (editor->scratchSlider.isShowing());

    // Runs 200 blocks of 512 samples, about 2.1 seconds at 48 kHz, so that a gradual change of
    // speed has finished, and returns the last speed of the last block.
    const auto settledSpeed = [&played]
    {
        for (int block = 0; block < 200; ++block)
            played.updateSpeed (512);

        return (double) played.getSpeeds().back();
    };

    ASSERT_NEAR (settledSpeed(), 1.0, 0.01) << "playing at its play speed";

    // Held and dragged to the left: the deck turns at the bar's value, scaled by "Sensitivity".
    auto& bar = editor->scratchSlider;
    const auto from = bar.getLocalBounds().getCentre();
    // Ends 2 pixels from the left edge with the button still down, because releasing it would end
    // the touch.
    UserInput::drag (bar, from, { 2, from.y }, false);
    const auto scratch = (double) played.valueOf (Turntable::scratchIndex);
    ASSERT_LT (scratch, 0.0) << "the bar moved backwards";
    // With a sensitivity of 100 and a bar at -1.0, for instance, the deck would turn at -0.5. Both
    // values are read from the deck, so the test does not depend on where exactly the drag ended.
    const auto expected = (double) played.valueOf (Turntable::sensitivityIndex) / 200.0 * scratch;
    EXPECT_NEAR (settledSpeed(), expected, 0.01) << "a held bar scratches";
    EXPECT_EQ (played.valueOf (Turntable::touchIndex), 1.0f);

    UserInput::release (bar, { 2, from.y });
    EXPECT_EQ (played.valueOf (Turntable::touchIndex), 0.0f);
    EXPECT_NEAR (settledSpeed(), 1.0, 0.01) << "released, the deck runs back to its play speed";

    // "Touch" answers the MIDI turntable alone, and says so on hover.
    EXPECT_TRUE (editor->touchButton.getTooltip().contains ("MIDI turntable"));
}
