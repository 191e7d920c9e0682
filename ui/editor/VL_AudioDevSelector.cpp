#include "ui/editor/VL_AudioDevSelector.h"

namespace
{
    constexpr int maximumChannels = 16;

    // The framework keeps a component's own colours as properties named with this prefix.
    const juce::String explicitColourPrefix { "jcclr_" };

    void recolour (juce::Component& c)
    {
        auto& properties = c.getProperties();

        for (int i = properties.size(); --i >= 0;)
            if (const auto name = properties.getName (i); name.toString().startsWith (explicitColourPrefix))
                properties.remove (name);

        c.setColour (juce::Slider::thumbColourId, VL_AudioDevSelector::thumbColour);
    }

    // The framework draws its empty-list text at half a row's height.
    constexpr float emptyTextRowFraction = 0.5f;

    /** The framework's labels of its device rows (one "Device:" row where a device type has no
        separate inputs and outputs). */
    bool isDeviceRowLabel (const juce::Label& label)
    {
        const auto text = label.getText();
        return text == TRANS ("Output:") || text == TRANS ("Input:") || text == TRANS ("Device:");
    }

    /** The width the framework gives a label attached on the left of its component. */
    int attachedLabelWidth (juce::Label& label)
    {
        auto& look = label.getLookAndFeel();
        return juce::roundToInt (look.getLabelFont (label).getStringWidthFloat (label.getText()) + 0.5f)
             + look.getLabelBorderSize (label).getLeftAndRight();
    }
}

const juce::Colour VL_AudioDevSelector::thumbColour { 0xff008000 };

VL_AudioDevSelector::VL_AudioDevSelector (juce::AudioDeviceManager& manager)
    : juce::AudioDeviceSelectorComponent (manager, 0, maximumChannels, 0, maximumChannels,
                                          true, true, true, false)
{
}

VL_AudioDevSelector::~VL_AudioDevSelector()
{
    for (auto& box : deviceBoxes)
        if (box != nullptr)
            box->removeComponentListener (this);
}

void VL_AudioDevSelector::colourChanged()
{
    for (auto* child : getChildren())
    {
        recolour (*child);

        for (auto* grandChild : child->getChildren())
            recolour (*grandChild);
    }
}

juce::String VL_AudioDevSelector::noMidiInputsText()
{
    return "(" + TRANS ("No MIDI inputs available") + ")";
}

void VL_AudioDevSelector::resized()
{
    juce::AudioDeviceSelectorComponent::resized();

    // The framework lays its controls out again after every device change, so this follows it.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box->getNumItems() > 0)
            box->setTextWhenNothingSelected (box->getItemText (0));

    watchDeviceBoxes();
}

void VL_AudioDevSelector::watchDeviceBoxes()
{
    deviceLabels.clear();

    // The device rows lie in the framework's settings panel, a child of this selector, which it
    // makes anew for each device type.
    for (auto* panel : getChildren())
        for (auto* child : panel->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && isDeviceRowLabel (*label))
                if (auto* box = dynamic_cast<juce::ComboBox*> (label->getAttachedComponent()))
                {
                    deviceLabels.add (label);

                    if (! deviceBoxes.contains (box))
                    {
                        deviceBoxes.add (box);
                        box->addComponentListener (this);
                    }
                }

    deviceBoxes.removeIf ([] (auto& box) { return box == nullptr; });

    for (auto& box : deviceBoxes)
        componentMovedOrResized (*box, true, true);
}

int VL_AudioDevSelector::deviceBoxLeft() const
{
    int widest = 0;

    for (auto& label : deviceLabels)
        if (label != nullptr)
            widest = juce::jmax (widest, attachedLabelWidth (*label));

    // The framework's own space between the parts of a row.
    return widest + getItemHeight() / 4;
}

void VL_AudioDevSelector::componentMovedOrResized (juce::Component& box, bool, bool)
{
    // Called again by the move below, when the box already stands where it should.
    const auto left = deviceBoxLeft();

    if (box.getX() > left)
        box.setBounds (box.getBounds().withLeft (left));
}

void VL_AudioDevSelector::paintOverChildren (juce::Graphics& g)
{
    for (auto* child : getChildren())
    {
        auto* list = dynamic_cast<juce::ListBox*> (child);

        if (list == nullptr || ! list->isVisible() || list->getModel() == nullptr
            || list->getModel()->getNumRows() > 0)
            continue;

        const auto area = list->getBounds().reduced (list->getOutlineThickness());
        g.setColour (juce::Colours::grey);
        g.setFont (emptyTextRowFraction * (float) list->getRowHeight());
        g.drawText (noMidiInputsText(), area.withHeight (area.getHeight() / 2), juce::Justification::centred, true);
    }
}
