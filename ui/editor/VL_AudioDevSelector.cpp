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
}

const juce::Colour VL_AudioDevSelector::thumbColour { 0xff008000 };

VL_AudioDevSelector::VL_AudioDevSelector (juce::AudioDeviceManager& manager)
    : juce::AudioDeviceSelectorComponent (manager, 0, maximumChannels, 0, maximumChannels,
                                          true, true, true, false)
{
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
