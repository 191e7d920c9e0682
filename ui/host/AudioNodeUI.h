#pragma once

#include "plugin/frame/AudioNode.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/VL_Button.h"

/** A small mixing strip for any audio node: a level meter with the node's volume fader, a pan
    knob, mute and solo buttons (solo only where the node offers it) and a name label edited by a
    single click. The strip is always 100 pixels wide; made narrower than 80 by its parent it
    shows only the meter. After it is made its colour fades once to a darker shade.

    The node must outlive the strip. Message thread only.
*/
class AudioNodeUI  : public juce::Component,
                     public juce::Button::Listener,
                     public juce::Timer,
                     public juce::TooltipClient
{
public:
    AudioNodeUI (AudioNode* nodeToShow, const juce::String& name);
    ~AudioNodeUI() override;

    AudioLevelIndicator& getMeter() noexcept                    { return *meter; }
    VL_Slider& getPanSlider() noexcept                          { return panSlider; }
    VL_Button& getMuteButton() noexcept                         { return muteButton; }
    VL_Button& getSoloButton() noexcept                         { return soloButton; }
    juce::Label& getLabel() noexcept                            { return label; }

    void paint (juce::Graphics&) override                       {}
    void resized() override;
    void buttonClicked (juce::Button*) override                 {}
    void timerCallback() override;
    juce::String getTooltip() override;

    static constexpr int stripWidth = 100;

private:
    static std::unique_ptr<AudioLevelIndicator> meterFor (AudioNode* node);

    // The meter is made in the constructor's body but goes last.
    std::unique_ptr<AudioLevelIndicator> meter;
    AudioNode* node;
    VL_Slider panSlider;
    VL_Button muteButton, soloButton;
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioNodeUI)
};
