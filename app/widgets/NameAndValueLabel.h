#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The name label of a parameter slider: it shows the slider's name and, for a while after a
    value change, the value. Its timer runs while it shows a value; the slider leaves its text
    alone meanwhile.
*/
class NameAndValueLabel  : public juce::Label,
                           private juce::Timer
{
public:
    NameAndValueLabel (juce::Component& slider, const juce::String& labelName, const juce::String& text);
    ~NameAndValueLabel() override;

    /** True while the label shows a value rather than the name. */
    bool isShowingValue() const noexcept                { return isTimerRunning(); }

    /** The slider the label belongs to. */
    juce::Component& getSlider() const noexcept         { return slider; }

private:
    void timerCallback() override;

    juce::Component& slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameAndValueLabel)
};
