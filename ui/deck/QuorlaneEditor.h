#pragma once

#include "ui/widgets/MidiLevelIndicator.h"
#include "ui/deck/PlaySpeedControl.h"
#include "ui/deck/QL_DiscUI.h"
#include "ui/deck/QL_FreqGraph.h"
#include "ui/deck/QL_PlayPauseButton.h"
#include "ui/deck/RangeSelector.h"
#include "ui/deck/VinylInAudioLevel.h"

class QL_Varazoviva_AP;
class VinylAdaptor;

/**
    The deck engine's set-up panel, in three columns: INPUT (timecode on an input pair, or a MIDI
    turntable read by position or velocity, with its learn buttons), CONTROL (the first deck's
    platter, speed graph, play speed and play/pause) and OUTPUT (a timecode tone of a chosen type,
    or a MIDI scratch message with its channel, controller, range, skew and symmetry).

    It keeps nothing of its own: every choice lives in the processor, the first deck or its
    adaptors. Message thread.
*/
class QuorlaneEditor  : public ColorShiftingComponent,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::Value::Listener,
                        public juce::ComboBox::Listener,
                        public juce::ChangeListener
{
public:
    /** What the "Touch" button says on hover: it answers the MIDI turntable, not the mouse. */
    static constexpr const char* touchTooltip =
        "Lit while the MIDI turntable's platter is touched: it answers the turntable's touch message, set with \"Learn\"";

    explicit QuorlaneEditor (QL_Varazoviva_AP& processor);
    ~QuorlaneEditor() override;

    void updateControls();
    void updateInputControls();
    void updateOutputControls();

    /** Lists the device's input pairs whose first channel is active ("In 1 & In 2"); the list
        keeps showing the pair the vinyl adaptor reads. Empty without a device.
    */
    void updateInputChannels (juce::AudioIODevice* device);

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider*) override                {}
    void valueChanged (juce::Value&) override                       {}
    /** The processor announced a change (a restored state): the panel shows it. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Shows what is in effect: the timecode types, the output type and the symmetric curve. */
    void showEngineSettings();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The scratch-out message the channel and controller lists stand for. */
    static juce::MidiMessage scratchOutMessage (int channelId, int controllerId);

    /** The controller list's item for a scratch-out message. */
    static int controllerIdFor (const juce::MidiMessage& message);

    static constexpr int editorWidth = 550, editorHeight = 340;
    static constexpr int pitchWheelId = 129;

    //==============================================================================
    QL_DiscUI disc;
    juce::TextButton inputAudioButton { "Audio" }, inputMidiButton { "Midi" };
    juce::TextButton outputAudioButton { "Audio" }, outputMidiButton { "Midi" };
    juce::ComboBox inputTimecodeList, inputChannelList, outputTimecodeList;
    VL_Slider cutoffSlider;
    VinylInAudioLevel inputMeter;
    VL_Slider gainSlider, scratchSlider, frictionSlider, sensitivitySlider;
    juce::TextButton positionButton { "Position" }, velocityButton { "Velocity" };
    VL_Button tickForwardButton, tickBackButton, touchButton;
    juce::TextButton touchLearnButton { "Learn" }, scratchLearnButton { "Learn" };
    juce::TextButton tickForwardLearnButton { "Learn" }, tickBackLearnButton { "Learn" };
    juce::ComboBox channelList, controllerList;
    MidiLevelIndicator midiOutIndicator;
    VL_Slider rangeSlider, skewSlider;
    juce::TextButton symmetricButton { "symetric" };
    QL_FreqGraph speedGraph;
    RangeSelector curveDisplay;
    QL_PlayPauseButton playButton;
    PlaySpeedControl playSpeed;

private:
    void fillLists();
    void styleButtons();

    /** Shows the input type and switches the vinyl adaptor's decoding with it. */
    void selectInputType (bool audio);
    void applyScratchOutMessage();
    void showControllerName();
    void layOutControlColumn();
    void layOutInputColumn();
    void layOutOutputColumn();
    void paintBackground (juce::Graphics& g);
    void paintHeadings (juce::Graphics& g);
    void paintCaptions (juce::Graphics& g);

    juce::SharedResourcePointer<MySharedData> sharedData;
    QL_Varazoviva_AP& processor;
    Turntable& deck;
    VinylAdaptor& vinylAdaptor;

    // The input channel pairs the list offers, by position: each pair's first channel.
    juce::Array<int> inputPairs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuorlaneEditor)
};
