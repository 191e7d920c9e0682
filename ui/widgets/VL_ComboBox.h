#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The framework's text combo box with the program's defaults, drawn by the style sheet.

    It is always named "LT combobox"; the name it is made with survives as the text of a hidden
    name label, which is not a child. Colours set on the box reach its children.
*/
class VL_ComboBox  : public juce::ComboBox
{
public:
    explicit VL_ComboBox (const juce::String& name);
    ~VL_ComboBox() override;

    void colourChanged() override;

    const juce::Label& getNameLabel() const noexcept       { return nameLabel; }

private:
    juce::Label nameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_ComboBox)
};
