#include "ui/host/EffectSelector.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "ui/host/PluginMenu.h"

namespace
{
    constexpr float captionFontHeight = 12.0f;

    // A long plug-in name is squeezed to half its width before it is cut.
    constexpr float smallestNameScale = 0.5f;

    // Below this size in either direction the strip draws no frame.
    constexpr int smallestFramedSide = 8;
    constexpr float frameThickness = 2.0f;
}

EffectSelector::EffectSelector (PluginReferencer* slotToShow)
{
    setSlot (slotToShow);
}

EffectSelector::~EffectSelector()
{
    if (slot != nullptr)
        slot->removeChangeListener (this);
}

void EffectSelector::setSlot (PluginReferencer* newSlot)
{
    if (slot == newSlot)
        return;

    if (slot != nullptr)
        slot->removeChangeListener (this);

    slot = newSlot;

    if (slot != nullptr)
        slot->addChangeListener (this);

    repaint();
}

juce::String EffectSelector::getCaption() const
{
    if (slot == nullptr)
        return " - ";

    auto* node = slot->getNode();

    if (node == nullptr)
        return "<load>";

    return node->getPlugin() != nullptr ? node->getPlugin()->getName() : juce::String (emptyCaption);
}

void EffectSelector::mouseDown (const juce::MouseEvent&)
{
    if (slot != nullptr)
        PluginMenu::showBelow (*this, *slot, *shared);
}

//==============================================================================
void EffectSelector::paint (juce::Graphics& g)
{
    updateShiftedColours();

    const auto w = getWidth(), h = getHeight();
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
    g.setColour (findColour (StyleSheet::schemeTextId));

    const juce::Rectangle<int> textArea (3, 2, w - h, h - 4);
    const auto caption = getCaption();

    if (slot != nullptr && slot->getNode() != nullptr)
    {
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Italic", captionFontHeight));

        if (caption == emptyCaption)
            g.drawText (caption, textArea, juce::Justification::centredLeft, false);
        else
            g.drawFittedText (caption, textArea, juce::Justification::centredLeft, 1, smallestNameScale);
    }
    else
    {
        g.setFont (juce::Font ((float) juce::jmax (1, h - 2)));
        g.drawText (caption, textArea, juce::Justification::centredLeft, false);
    }

    drawSpinnerArrows (g, *this);
    drawFrame (g);
}

void EffectSelector::drawFrame (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (getWidth() < smallestFramedSide || getHeight() < smallestFramedSide)
        return;

    g.setColour (findColour (StyleSheet::schemeDeepBackgroundId));
    g.drawRect (juce::Rectangle<float> (-0.5f, -0.5f, w + 1.0f, h + 1.0f), frameThickness);

    const auto light = juce::LookAndFeel::getDefaultLookAndFeel().findColour (StyleSheet::schemeSeedTintId).getBrightness() >= 0.5f;
    drawDirectionalBevel (g, *this, light, juce::Colour());
}
