#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The framework's audio device selector in the program's colours: whenever its colours change,
    its children and grandchildren lose any colour set on them and get green slider thumbs.
*/
class VL_AudioDevSelector  : public juce::AudioDeviceSelectorComponent
{
public:
    explicit VL_AudioDevSelector (juce::AudioDeviceManager& manager);

    void colourChanged() override;

    static const juce::Colour thumbColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_AudioDevSelector)
};
