/*
 * Sets up a juce::ComboBox under a fixed component name and hands its explicitly set colours down
 * to its children.
 */
#include "ui/widgets/VL_ComboBox.h"

#include "base/style/StyleSheet.h"

namespace
{
    constexpr float nameFontHeight = 11.0f;
    constexpr int nameLabelHeight = 10;
}

VL_ComboBox::VL_ComboBox (const juce::String& name)
    : juce::ComboBox (name),
      nameLabel ("SliderName-nameLabel", name)
{
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (juce::Font (nameFontHeight, juce::Font::italic));
    nameLabel.setColour (juce::Label::textColourId, findColour (StyleSheet::schemeTextId));
    nameLabel.setBounds (0, 0, getWidth(), nameLabelHeight);
    nameLabel.setVisible (false);
    nameLabel.setWantsKeyboardFocus (false);
    nameLabel.setName ("namelabel");

    setName ("LT combobox");
}

VL_ComboBox::~VL_ComboBox() = default;

// The name label is not among the children, so this loop passes it by and it keeps the text colour
// read in the constructor.
void VL_ComboBox::colourChanged()
{
    for (auto* child : getChildren())
        copyAllExplicitColoursTo (*child);
}
