/*
 * Connects the panel's controls to the processor, the deck and its adaptors. A click or list
 * choice is written to the engine first; the update methods then read the engine back and set the
 * controls without notification, so that showing a state never counts as choosing it. The
 * Audio/Midi and Position/Velocity toggles also decide which controls are visible, so they must be
 * right before the visibility is worked out. A change announced by the processor takes the same
 * read-back path.
 */
#include "ui/deck/QuorlaneEditor.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "ui/widgets/DisplayWindow.h"
#include "ui/widgets/MidiLearnRequest.h"
#include "deck/QL_Varazoviva_AP.h"
#include "deck/input/TurntableMidiAdaptor.h"
#include "deck/input/VinylAdaptor.h"
#include "ui/deck/DeckParameter.h"

namespace
{
    const juce::Colour typeColour { 0xffffd700 }, modeColour { 0xff008080 }, symmetricColour { 0xff800080 };

    // The order is the stored meaning of a timecode type: position 0 is "none".
    const juce::StringArray timecodeNames { "none", "ms pinky", "traktor", "traktor MKII", "torq",
                                            "serato", "mixvibes", "mixvibes CDJ" };

    constexpr int numMidiChannels = 16, numControllers = 128;
    constexpr int positionMode = 1, velocityMode = 0;
    constexpr int audioOutput = QL_Varazoviva_AP::toneOutput, midiOutput = QL_Varazoviva_AP::relativeMidiOutput;

    constexpr juce::uint8 pitchWheelCentre = 0x40, controllerValue = 0x01;
    const juce::String waitingText { "Waiting for Midi" };

    // Clearing comes before the request, as the other order could wipe what the request sets up. A
    // control without a parameter is left alone.
    void learnAfresh (MidiParam* param)
    {
        if (param == nullptr)
            return;

        param->clearMappings();
        requestLearn (*param);
    }
}

// The controls are built from the constructor's argument, not from the processor and deck
// references: those members are declared after the controls and are not yet bound when the
// controls are constructed.
QuorlaneEditor::QuorlaneEditor (QL_Varazoviva_AP& owner)
    : disc (&owner.getOutputDeck()),
      cutoffSlider (&owner.getOutputDeck().getVinylAdaptor().getCutoffParam()),
      inputMeter (&owner.getOutputDeck().getVinylAdaptor()),
      gainSlider (&owner.getOutputDeck().getVinylAdaptor().getInputGainParam()),
      scratchSlider (deckParameter (&owner.getOutputDeck(), Turntable::scratchIndex)),
      frictionSlider (deckParameter (&owner.getOutputDeck(), Turntable::frictionIndex)),
      sensitivitySlider (deckParameter (&owner.getOutputDeck(), Turntable::sensitivityIndex)),
      tickForwardButton (deckParameter (&owner.getOutputDeck(), Turntable::tickForwardIndex)),
      tickBackButton (deckParameter (&owner.getOutputDeck(), Turntable::tickBackIndex)),
      touchButton (deckParameter (&owner.getOutputDeck(), Turntable::touchIndex)),
      midiOutIndicator (&owner),
      rangeSlider (&owner.range),
      skewSlider (&owner.skew),
      speedGraph (&owner.getOutputDeck()),
      curveDisplay (&owner),
      playButton (deckParameter (&owner.getOutputDeck(), Turntable::playIndex)),
      playSpeed (&owner.getOutputDeck()),
      processor (owner),
      deck (owner.getOutputDeck()),
      vinylAdaptor (owner.getOutputDeck().getVinylAdaptor())
{
    // The order here is also the initial stacking order, later ones in front. Layout afterwards
    // moves the speed graph to the back and the play speed and MIDI indicator to the front. The
    // controls that don't suit the chosen types are hidden further down.
    for (auto* c : std::initializer_list<juce::Component*> {
             &disc, &inputAudioButton, &inputMidiButton, &outputAudioButton, &outputMidiButton,
             &inputTimecodeList, &inputChannelList, &outputTimecodeList, &cutoffSlider, &inputMeter,
             &gainSlider, &scratchSlider, &frictionSlider, &sensitivitySlider, &positionButton,
             &velocityButton, &tickForwardButton, &tickBackButton, &touchButton, &touchLearnButton,
             &scratchLearnButton, &tickForwardLearnButton, &tickBackLearnButton, &channelList,
             &controllerList, &midiOutIndicator, &rangeSlider, &skewSlider, &symmetricButton,
             &speedGraph, &curveDisplay, &playButton, &playSpeed })
        addAndMakeVisible (c);

    // The symmetric button is missing here because it uses onClick. The touch, tick and play
    // buttons are bound to deck parameters instead.
    for (auto* b : { &inputAudioButton, &inputMidiButton, &outputAudioButton, &outputMidiButton, &positionButton,
                     &velocityButton, &touchLearnButton, &scratchLearnButton, &tickForwardLearnButton, &tickBackLearnButton })
        b->addListener (this);

    for (auto* box : { &inputTimecodeList, &inputChannelList, &outputTimecodeList, &channelList, &controllerList })
        box->addListener (this);

    inputTimecodeList.setTextWhenNothingSelected ("timecode type");
    inputChannelList.setTextWhenNothingSelected ("input channels");
    outputTimecodeList.setTextWhenNothingSelected ("timecode type");
    fillLists();
    styleButtons();

    gainSlider.setName ("Gain");
    gainSlider.updateNameLabel();
    scratchSlider.setName ("Scratch");
    scratchSlider.updateNameLabel();

    // In the smallest window the knobs' names fill the knobs' width at the smallest font that reads.
    for (auto* knob : { &frictionSlider, &sensitivitySlider, &gainSlider, &cutoffSlider, &rangeSlider, &skewSlider })
        if (auto* name = knob->getNameLabel())
            name->setMinimumHorizontalScale (narrowestTextScale);

    // The platter's touch comes from the turntable alone: a click lights the button and no more.
    touchButton.setTooltip (touchTooltip);
    // With no connected edges the pad's outline curves all four corners.
    playButton.setConnectedEdges (0);

    // The button flips its own state before onClick runs, so the handler reads the new state and
    // passes it straight on.
    symmetricButton.setClickingTogglesState (true);
    symmetricButton.setToggleState (processor.isSymmetric(), juce::dontSendNotification);
    symmetricButton.onClick = [this] { processor.setSymmetric (symmetricButton.getToggleState()); };

    inputMeter.setName ("In");
    inputMeter.attachSlider (&vinylAdaptor.getInputGainParam(), true);
    inputMeter.setSliderShown (false);

    setFocusContainerType (FocusContainerType::focusContainer);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    // Listening to the nested children as well is what brings presses on the scratch bar to this
    // panel's mouseDown and mouseUp.
    addMouseListener (this, true);

    // The input opens on the type in effect: "Audio" while the adaptor decodes a timecode type,
    // else "Midi", which leaves the deck to the MIDI platter, the mouse and its own buttons. The
    // output follows the processor (a restored state may send MIDI).
    selectInputType (vinylAdaptor.isEnabled() && vinylAdaptor.getDecoder().getTimecodeType() > 0);
    positionButton.setToggleState (true, juce::dontSendNotification);

    // This needs the input type selected above, since the visibility of the input controls follows
    // the Audio toggle. Setting the size afterwards runs the layout with real dimensions.
    showEngineSettings();
    setSize (editorWidth, editorHeight);

    // A state restored while the panel is open (the standalone program's at start, a host's)
    // arrives after it was built: the processor announces it.
    processor.addChangeListener (this);
}

QuorlaneEditor::~QuorlaneEditor()
{
    // The broadcaster keeps a bare pointer to its listener, so a panel that went away without this
    // would be called after its end.
    processor.removeChangeListener (this);
    removeMouseListener (this);
}

void QuorlaneEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    showEngineSettings();
}

// Safe to repeat at any time, as it only reads the engine and sets controls silently. The input's
// Audio/Midi toggles are not touched: they change through selectInputType.
void QuorlaneEditor::showEngineSettings()
{
    // The lists show the types in effect; with decoding off ("none") the input list keeps its
    // "timecode type" prompt.
    const auto inputType = vinylAdaptor.getDecoder().getTimecodeType();

    // A type equals its list position, not its item id: type 2, "traktor", is at index 2 with id
    // 3. Selecting id 0 means no selection, which brings the prompt back.
    if (inputType > 0)
        inputTimecodeList.setSelectedItemIndex (inputType, juce::dontSendNotification);
    else
        inputTimecodeList.setSelectedId (0, juce::dontSendNotification);

    if (const auto outputType = processor.getOutputTimecode(); outputType > 0)
        outputTimecodeList.setSelectedItemIndex (outputType, juce::dontSendNotification);
    else
        outputTimecodeList.setSelectedId (0, juce::dontSendNotification);

    // Both MIDI modes light the one "Midi" button, though clicking that button chooses the
    // relative mode.
    const auto sendsMidi = processor.getOutputMode() == QL_Varazoviva_AP::absoluteMidiOutput
                        || processor.getOutputMode() == QL_Varazoviva_AP::relativeMidiOutput;
    outputMidiButton.setToggleState (sendsMidi, juce::dontSendNotification);
    outputAudioButton.setToggleState (! sendsMidi, juce::dontSendNotification);
    symmetricButton.setToggleState (processor.isSymmetric(), juce::dontSendNotification);

    updateControls();
}

void QuorlaneEditor::fillLists()
{
    for (int i = 0; i < timecodeNames.size(); ++i)
    {
        // Ids start at 1 because a ComboBox keeps 0 for "nothing selected". The position, which is
        // i, is what gets passed on as the type.
        inputTimecodeList.addItem (timecodeNames[i], i + 1);
        outputTimecodeList.addItem (timecodeNames[i], i + 1);
    }

    for (int channel = 1; channel <= numMidiChannels; ++channel)
        channelList.addItem (juce::String (channel), channel);

    // The pitch wheel's id, 129, lies just above the controllers' 1 to 128, so the two can't
    // collide.
    controllerList.addItem ("Pitch Wheel", pitchWheelId);
    controllerList.addSeparator();

    // Item i stands for controller i - 1, so that label, sent message and read-back agree.
    for (int id = 1; id <= numControllers; ++id)
    {
        // JUCE returns null for a controller number without a standard name; such an entry shows
        // its number instead.
        const auto* name = juce::MidiMessage::getControllerName (id - 1);
        controllerList.addItem (name != nullptr ? juce::String (name) : "Controller " + juce::String (id - 1), id);
    }
}

void QuorlaneEditor::styleButtons()
{
    for (auto* b : { &inputAudioButton, &inputMidiButton, &outputAudioButton, &outputMidiButton })
        b->setColour (StyleSheet::schemeRaisedId, typeColour);

    for (auto* b : { &positionButton, &velocityButton })
        b->setColour (StyleSheet::schemeRaisedId, modeColour);

    symmetricButton.setColour (StyleSheet::schemeRaisedId, symmetricColour);
    // The Midi button is laid directly against the right side of the Audio button, so that side is
    // marked as joined.
    inputAudioButton.setConnectedEdges (juce::Button::ConnectedOnRight);
    outputAudioButton.setConnectedEdges (juce::Button::ConnectedOnRight);
}

//==============================================================================
void QuorlaneEditor::updateControls()
{
    // The mode is read back before the visibility update below, which goes by the Position toggle.
    // A mode other than 1 shows as velocity.
    const auto position = deck.getMidiAdaptor().getMode() == positionMode;
    positionButton.setToggleState (position, juce::dontSendNotification);
    velocityButton.setToggleState (! position, juce::dontSendNotification);

    if (InternalPlugin::runsStandalone())
        updateInputChannels (sharedData->getAudioDeviceManager().getCurrentAudioDevice());

    updateInputControls();
    updateOutputControls();
    resized();
}

void QuorlaneEditor::updateInputChannels (juce::AudioIODevice* device)
{
    // The list and inputPairs are emptied and filled together, as a list position is used as an
    // index into inputPairs. Without a device both stay empty.
    inputChannelList.clear (juce::dontSendNotification);
    inputPairs.clearQuick();

    if (device == nullptr)
        return;

    const auto names = device->getInputChannelNames();
    const auto active = device->getActiveInputChannels();

    for (int j = 0; j < names.size(); j += 2)
    {
        // Only the first channel of a pair is tested. Skipped pairs make list positions differ
        // from channel numbers: if only channels 2 and 3 are active, inputPairs is { 2 } and list
        // position 0 stands for channel 2.
        if (! active[j])
            continue;

        inputPairs.add (j);
        // The size after adding gives ids 1, 2, 3 and so on. With an odd number of channels the
        // last pair's second name is empty, because a StringArray returns an empty string past its
        // end.
        inputChannelList.addItem (names[j] + " & " + names[j + 1], inputPairs.size());
    }

    // The list keeps showing the pair the adaptor reads.
    const auto current = inputPairs.indexOf (vinylAdaptor.getInputChannel());

    // If the adaptor's pair is not on offer, the list stays without a selection and the adaptor
    // keeps its channel.
    if (current >= 0)
        inputChannelList.setSelectedItemIndex (current, juce::dontSendNotification);
}

void QuorlaneEditor::updateInputControls()
{
    // Audio input shows the timecode controls, MIDI input the turntable's. Within MIDI, velocity
    // mode shows the scratch bar and position mode the tick buttons; these two sets share a row in
    // the layout, so they must not be visible together.
    const auto audio = inputAudioButton.getToggleState();
    const auto position = positionButton.getToggleState();

    for (auto* c : std::initializer_list<juce::Component*> { &inputTimecodeList, &inputChannelList, &inputMeter, &gainSlider, &cutoffSlider })
        c->setVisible (audio);

    for (auto* c : std::initializer_list<juce::Component*> { &positionButton, &velocityButton, &touchButton, &touchLearnButton,
                                                              &frictionSlider, &sensitivitySlider })
        c->setVisible (! audio);

    for (auto* c : std::initializer_list<juce::Component*> { &scratchSlider, &scratchLearnButton })
        c->setVisible (! audio && ! position);

    for (auto* c : std::initializer_list<juce::Component*> { &tickForwardButton, &tickForwardLearnButton, &tickBackButton, &tickBackLearnButton })
        c->setVisible (! audio && position);

    // The panel itself paints the captions, and some depend on which controls are visible, so it
    // is repainted along with the change.
    repaint();
}

void QuorlaneEditor::updateOutputControls()
{
    // The toggle must already show the chosen output type; here it only decides between the
    // timecode list and the MIDI controls.
    const auto audio = outputAudioButton.getToggleState();
    outputTimecodeList.setVisible (audio);

    for (auto* c : std::initializer_list<juce::Component*> { &channelList, &controllerList, &curveDisplay, &midiOutIndicator,
                                                              &rangeSlider, &skewSlider, &symmetricButton })
        c->setVisible (! audio);

    // Reading the message back must not write it again: a rebuilt message would lose the
    // engine's own value byte although the user chose nothing.
    const auto message = processor.getScratchOutMessage();
    controllerList.setSelectedId (controllerIdFor (message), juce::dontSendNotification);
    showControllerName();

    // The low four bits of a channel message's status hold the channel from 0: 0xb2 selects
    // channel 3. System messages, from 0xf0 up, have no channel, and an empty message is treated
    // like them; both clear the selection.
    const auto status = message.getRawDataSize() > 0 ? message.getRawData()[0] : 0xf0;
    channelList.setSelectedId (status >= 0xf0 ? 0 : (status & 0x0f) + 1, juce::dontSendNotification);
}

void QuorlaneEditor::selectInputType (bool audio)
{
    // The timecode record moves the deck only while its input is chosen: a record that went
    // silent stops the deck, and choosing "Midi" hands the deck back at once.
    vinylAdaptor.setEnabled (audio);
    // A toggle that notified would reach buttonClicked, which calls this method again.
    inputAudioButton.setToggleState (audio, juce::dontSendNotification);
    inputMidiButton.setToggleState (! audio, juce::dontSendNotification);
}

//==============================================================================
juce::MidiMessage QuorlaneEditor::scratchOutMessage (int channelId, int controllerId)
{
    // List ids count from 1 and the status byte from 0, so id 3 becomes 2. With no channel chosen,
    // id 0 gives -1, which is raised to 0, the first channel.
    const auto channel = juce::jmax (0, juce::jmin (15, channelId - 1));

    // A pitch wheel message carries its low seven bits first: 0x00 then 0x40 is 8192, the wheel at
    // rest.
    if (controllerId == pitchWheelId)
        return juce::MidiMessage ((juce::uint8) (0xe0 | channel), (juce::uint8) 0x00, pitchWheelCentre);

    // Channel id 3 with controller id 8 gives the bytes 0xb2, 0x07, 0x01. The mask keeps the
    // controller number a valid data byte.
    return juce::MidiMessage ((juce::uint8) (0xb0 | channel), (juce::uint8) ((controllerId - 1) & 0x7f), controllerValue);
}

int QuorlaneEditor::controllerIdFor (const juce::MidiMessage& message)
{
    // The pitch wheel is tested first because its second byte is part of the position and would
    // otherwise be taken for a controller number.
    if (message.isPitchWheel())
        return pitchWheelId;

    // The inverse of the message builder: controller 7 selects id 8. A message under two bytes
    // gives 0, no selection.
    return message.getRawDataSize() >= 2 ? message.getRawData()[1] + 1 : 0;
}

void QuorlaneEditor::applyScratchOutMessage()
{
    // A list with nothing chosen leaves the message as it is.
    if (controllerList.getSelectedId() == 0)
        return;

    processor.setScratchOutMessage (scratchOutMessage (channelList.getSelectedId(), controllerList.getSelectedId()));
}

void QuorlaneEditor::comboBoxChanged (juce::ComboBox* box)
{
    // An index of -1 means nothing is selected and is not passed on. Index 0, "none", does pass
    // and sets type 0.
    if (box == &inputTimecodeList && box->getSelectedItemIndex() >= 0)
        vinylAdaptor.setTimecodeType (box->getSelectedItemIndex());
    else if (box == &outputTimecodeList && box->getSelectedItemIndex() >= 0)
        processor.setOutputTimecode (box->getSelectedItemIndex());
    else if (box == &inputChannelList && juce::isPositiveAndBelow (box->getSelectedItemIndex(), inputPairs.size()))
        vinylAdaptor.setInputChannel (inputPairs[box->getSelectedItemIndex()]);
    else if (box == &channelList || box == &controllerList)
    {
        // One message holds both the channel and the controller, so a change in either list
        // rebuilds it from both.
        applyScratchOutMessage();
        showControllerName();
    }
}

void QuorlaneEditor::showControllerName()
{
    // The box is narrower than the longest controller names, which it shortens; hovering shows
    // the chosen one whole.
    controllerList.setTooltip (controllerList.getText());
}

void QuorlaneEditor::buttonClicked (juce::Button* button)
{
    // Each branch stores the choice in the engine or in the toggles that the updates below read.
    // Position and Velocity need no toggling here, since updateControls takes them from the
    // adaptor's mode.
    auto& midiAdaptor = deck.getMidiAdaptor();

    if (button == &inputAudioButton || button == &inputMidiButton)
    {
        selectInputType (button == &inputAudioButton);
    }
    else if (button == &outputAudioButton || button == &outputMidiButton)
    {
        // The toggles are set by hand because updateControls does not derive them from the
        // processor's output mode; only showEngineSettings does.
        outputAudioButton.setToggleState (button == &outputAudioButton, juce::dontSendNotification);
        outputMidiButton.setToggleState (button == &outputMidiButton, juce::dontSendNotification);
        processor.setOutputMode (button == &outputAudioButton ? audioOutput : midiOutput);
    }
    else if (button == &positionButton || button == &velocityButton)
    {
        midiAdaptor.setMode (button == &positionButton ? positionMode : velocityMode);
    }
    else if (button == &touchLearnButton)
    {
        learnAfresh (touchButton.getMidiParam());
    }
    else if (button == &scratchLearnButton)
    {
        // The slider is asked for its parameter only once it is known to have one; learnAfresh
        // ignores the null passed otherwise.
        learnAfresh (scratchSlider.hasParameter() ? scratchSlider.getMidiParam() : nullptr);
    }
    else if (button == &tickForwardLearnButton || button == &tickBackLearnButton)
    {
        // The ticks are learned by the MIDI adaptor itself, not through a parameter's mappings
        // like touch and scratch.
        if (button == &tickForwardLearnButton)
            midiAdaptor.startLearningForward();
        else
            midiAdaptor.startLearningBack();

        showNotice (waitingText);
    }

    updateControls();
    resized();
}

//==============================================================================
void QuorlaneEditor::mouseDown (const juce::MouseEvent& e)
{
    // The bar held is a hand on the platter moving it at the bar's value, as the platter's own
    // drag is: the deck takes its speed from "Scratch" until the bar is let go.
    if (e.originalComponent == &scratchSlider)
        deck.setMouseTouch (true);
}

void QuorlaneEditor::mouseUp (const juce::MouseEvent& e)
{
    // JUCE sends the release to the component where the press began, even if the pointer has left
    // it, so the touch ends wherever the mouse is let go.
    if (e.originalComponent == &scratchSlider)
        deck.setMouseTouch (false);
}
