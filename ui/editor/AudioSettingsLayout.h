#pragma once

#include "appdata/MySharedData.h"
#include "ui/editor/VL_AudioDevSelector.h"

/** The "Audio & Midi" page of the standalone program: the audio device selector for the shared
    device manager, recoloured for the program, with a 10-pixel margin.
*/
class AudioSettingsLayout  : public juce::Component
{
public:
    AudioSettingsLayout();

    void resized() override;

    VL_AudioDevSelector& getSelector() noexcept                 { return *selector; }

    static constexpr int pageWidth = 400, pageHeight = 500, pageMargin = 10;

private:
    juce::SharedResourcePointer<MySharedData> sharedData;
    std::unique_ptr<VL_AudioDevSelector> selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSettingsLayout)
};
