#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The framework's audio device selector in the program's colours: whenever its colours change,
    its children and grandchildren lose any colour set on them and get green slider thumbs.

    Empty device lists say so: the list of MIDI inputs shows "(No MIDI inputs available)" over
    the program's list colours, which cover the framework's own text, and a MIDI output box
    with nothing chosen shows "<< none >>", the output in effect.
*/
class VL_AudioDevSelector  : public juce::AudioDeviceSelectorComponent
{
public:
    explicit VL_AudioDevSelector (juce::AudioDeviceManager& manager);

    void colourChanged() override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** The framework's text for an empty list of MIDI inputs. */
    static juce::String noMidiInputsText();

    static const juce::Colour thumbColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_AudioDevSelector)
};
