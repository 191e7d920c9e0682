#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The framework's audio device selector in the program's colours: whenever its colours change,
    its children and grandchildren lose any colour set on them and get green slider thumbs.

    The rows of the output and input devices start their boxes just after their own labels
    rather than behind the framework's label column: device names are long ("Playback/recording
    through the PulseAudio sound server") and are shown whole. Only the boxes' left edges move,
    each time the framework lays the rows out; their texts are still the devices' names, which
    the framework opens by.

    Empty device lists say so: the list of MIDI inputs shows "(No MIDI inputs available)" over
    the program's list colours, which cover the framework's own text, and a MIDI output box
    with nothing chosen shows "<< none >>", the output in effect.
*/
class VL_AudioDevSelector  : public juce::AudioDeviceSelectorComponent,
                             private juce::ComponentListener
{
public:
    explicit VL_AudioDevSelector (juce::AudioDeviceManager& manager);
    ~VL_AudioDevSelector() override;

    void colourChanged() override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** The framework's text for an empty list of MIDI inputs. */
    static juce::String noMidiInputsText();

    static const juce::Colour thumbColour;

private:
    void componentMovedOrResized (juce::Component& box, bool wasMoved, bool wasResized) override;

    /** Finds the boxes of the device rows the framework shows now and follows their layout. */
    void watchDeviceBoxes();

    /** Where the device rows' boxes start: after the wider of their labels. */
    int deviceBoxLeft() const;

    juce::Array<juce::Component::SafePointer<juce::ComboBox>> deviceBoxes;
    juce::Array<juce::Component::SafePointer<juce::Label>> deviceLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_AudioDevSelector)
};
