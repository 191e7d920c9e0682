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
