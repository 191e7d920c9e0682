#include "base/style/ColorShiftingComponent.h"

#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"

namespace
{
    // How much hue a component gains per display width of distance from the display's centre.
    constexpr double huePerDisplayWidth = 0.15;

    // The colours each shifting component takes from its parent, shifts and sets on itself.
    constexpr int shiftedColourIds[] =
    {
        StyleSheet::schemeTextId,
        StyleSheet::schemePanelId,
        StyleSheet::schemeRaisedId,
        StyleSheet::schemeBackgroundId,
        StyleSheet::schemeOutlineId,
        StyleSheet::schemeAccentId,
        StyleSheet::schemeAccentShadeId,
        StyleSheet::schemeAccentContrastId,
        juce::ComboBox::outlineColourId,
        juce::ComboBox::textColourId,
        juce::ListBox::backgroundColourId,
        juce::ListBox::outlineColourId,
        juce::ListBox::textColourId
    };
}

ColorShiftingComponent::ColorShiftingComponent() = default;
ColorShiftingComponent::~ColorShiftingComponent() = default;

juce::Colour ColorShiftingComponent::shiftColour (juce::Colour c, float extraHue, float amount) const
{
    const auto turned = c.withHue (c.getHue() + (extraHue + hueShift) * amount);
    const auto saturated = turned.withSaturation (juce::jmin (1.0f, amount * saturationFactor * turned.getSaturation()));
    return saturated.withMultipliedBrightness (brightnessFactor);
}

void ColorShiftingComponent::updateShiftedColours()
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    const auto geometry = ScreenGeometry::of (*this);
    const auto distance = (double) geometry.componentCentre.toFloat().getDistanceFrom (geometry.displayCentre().toFloat());
    hueShift = (float) (distance * huePerDisplayWidth / (double) geometry.displayArea.getWidth() + (double) hueOffset);

    for (auto id : shiftedColourIds)
        setColour (id, shiftColour (parent->findColour (id), 0.0f, 1.0f));
}

void ColorShiftingComponent::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void ColorShiftingComponent::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void ColorShiftingComponent::childrenChanged()
{
    // Children take their colours from this one when they paint, so there is nothing to redo here.
}
