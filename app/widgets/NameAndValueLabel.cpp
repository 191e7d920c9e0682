#include "app/widgets/NameAndValueLabel.h"

NameAndValueLabel::NameAndValueLabel (juce::Component& owner, const juce::String& labelName, const juce::String& text)
    : juce::Label (labelName, text),
      slider (owner)
{
    // Presses go to the slider underneath; only the text editor a ctrl-click opens takes them.
    setInterceptsMouseClicks (false, true);
}

NameAndValueLabel::~NameAndValueLabel()
{
    stopTimer();
}

void NameAndValueLabel::timerCallback()
{
    // The value's time is over: the slider's next refresh sets the name again.
    stopTimer();
}
