#include "ui/presets/PresetMenuItem.h"

#include "base/style/StyleSheet.h"

namespace
{
    const juce::Identifier nameProperty ("name"), priceProperty ("price"), ownedProperty ("owned"),
                           productVersionProperty ("product_version");

    // The text is a washed-out version of the scheme's text colour, half-way to grey.
    constexpr float textSaturation = 0.1f;
    constexpr float greyShare = 0.5f;
    const juce::Colour grey { 0xff808080 };

    // Presets the user may use lean a quarter of the way towards green.
    constexpr float availableShare = 0.25f;
    const juce::Colour availableGreen { 0xff008000 };

    // The background is the text colour at a fifth of its lightness.
    constexpr float backgroundLightness = 0.2f;

    // The hue drifts by this much per 1000 pixels of screen position.
    constexpr float hueDriftPerScreen = 0.1f;

    constexpr int textInset = 2;
}

PresetMenuItem::PresetMenuItem (juce::ValueTree info, bool current)
    : juce::PopupMenu::CustomComponent (true), presetInfo (info), isCurrent (current)
{
    presetInfo.addListener (this);
}

PresetMenuItem::~PresetMenuItem()
{
    presetInfo.removeListener (this);
}

bool PresetMenuItem::isAvailable (const juce::ValueTree& info)
{
    if (! info.hasProperty (priceProperty))
        return false;

    return (bool) info.getProperty (ownedProperty, false) || (int) info.getProperty (priceProperty, 1) == 0;
}

juce::String PresetMenuItem::getText() const
{
    auto text = presetInfo[nameProperty].toString();

    if (sharedData->developerMode)
        text << " : " << presetInfo[productVersionProperty].toString();

    return text;
}

juce::Colour PresetMenuItem::textColour() const
{
    auto colour = findColour (StyleSheet::schemeTextId).withSaturation (textSaturation);
    const auto screen = getScreenPosition();
    colour = colour.withRotatedHue (((float) screen.x / 1000.0f + (float) screen.y / 1000.0f) * hueDriftPerScreen);
    colour = colour.interpolatedWith (grey, greyShare);

    if (isAvailable (presetInfo))
        colour = colour.interpolatedWith (availableGreen, availableShare);

    return colour;
}

void PresetMenuItem::paint (juce::Graphics& g)
{
    const auto colour = textColour();
    const auto lightness = juce::jmin (1.0f, colour.getLightness() * backgroundLightness);
    const auto background = juce::Colour::fromHSL (colour.getHue(), colour.getSaturationHSL(), lightness,
                                                    colour.isTransparent() ? 0.0f : 1.0f);
    g.fillAll (background);

    g.setColour (colour);
    g.drawText (getText(), getLocalBounds().reduced (textInset), juce::Justification::centredLeft, true);
}

void PresetMenuItem::getIdealSize (int& width, int& height)
{
    width = idealWidth;
    height = idealHeight;
}
