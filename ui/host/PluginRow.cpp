#include "ui/host/PluginRow.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    constexpr float cornerSize = 4.0f;

    // The gradient turns this much hue per pixel of width.
    constexpr float huePerPixel = 1.0f / 15000.0f;

    constexpr int newRowHeight = 150;
}

PluginRow::PluginRow (const juce::String& name, PluginReferencer* slotToShow)
    : DynamicControl (name, slotToShow->getNode()->getHost()),
      rowName (name),
      slot (slotToShow)
{
    setName (name);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    setSize (collapsedWidth, newRowHeight);

    saturationFactor = 1.0f;
    hueOffset = -0.02f;

    slot->addChangeListener (this);
}

PluginRow::~PluginRow()
{
    slot->removeChangeListener (this);
}

bool PluginRow::showsPlugin() const
{
    return slot->getNode()->getPlugin() != nullptr && ! slot->isUnloadPending();
}

void PluginRow::paint (juce::Graphics& g)
{
    if (isAnimating())
        return;

    updateShiftedColours();

    if (slot->getNode()->getPlugin() != nullptr && slot->getNode()->getPluginDescription().isInstrument)
    {
        paintGradientPanel (g, *this);
        return;
    }

    DynamicControl::paint (g);
}

void PluginRow::paintGradientPanel (juce::Graphics& g, juce::Component& c)
{
    const auto w = (float) c.getWidth(), h = (float) c.getHeight();
    const auto shift = w * huePerPixel;

    const auto a = c.findColour (StyleSheet::schemePanelId);
    const auto a2 = withBrightnessTimes (a, 0.75f).withRotatedHue (shift);
    const auto b = c.findColour (StyleSheet::schemeOutlineId);
    const auto b2 = b.withRotatedHue (shift);

    const juce::Rectangle<float> area (0.0f, 0.0f, w, h);
    g.setGradientFill (juce::ColourGradient (a, 0.0f, 0.0f, a2, w, 0.0f, false));
    g.fillRoundedRectangle (area, cornerSize);
    g.setGradientFill (juce::ColourGradient (b, 0.0f, 0.0f, b2, w, 0.0f, false));
    g.drawRoundedRectangle (area, cornerSize, 1.0f);
}
