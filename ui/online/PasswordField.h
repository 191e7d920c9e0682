#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    An editable label for a password. It is drawn and edited masked (the style sheet masks labels
    named after passwords), and its accessibility handler reports the text masked too, as
    protected text: an accessibility client reads a row of "*" where the framework's label
    handler would give the typed password as title and value. A placeholder the form shows in
    the field is reported as it is drawn, in clear.
*/
class PasswordField  : public juce::Label
{
public:
    explicit PasswordField (const juce::String& componentName);

    /** The text as it is drawn and reported: masked unless it is a placeholder. */
    juce::String getShownText() const;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasswordField)
};
