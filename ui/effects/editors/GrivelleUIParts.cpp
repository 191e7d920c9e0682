#include "ui/effects/editors/GrivelleUI.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/grivelle/GrivelleProcessor.h"
#include "plugin/frame/ObjectWithParamArray.h"
#include "ui/effects/editors/ParameterSliders.h"

/*  The knob column and the feedback alert of the Grivelle panel. */

namespace
{
    // The column's inner margin, the gap under each knob, and how opaque its box is.
    constexpr int margin = 4;
    constexpr float boxAlpha = 0.9f;

    // The shorter knobs share the rest of the column four ways.
    constexpr float shortKnobShare = 0.25f;

    // The alert's veil and text.
    constexpr float veilAlpha = 0.7f, alertFontHeight = 22.0f;
}

//==============================================================================
GrivelleUI::ParamPanel::ParamPanel (const ObjectWithParamArray& parameters)
{
    addParameterSliders (*this, parameters, sliders);

    for (auto* slider : sliders)
        slider->alwaysKnob = true;
}

void GrivelleUI::ParamPanel::paint (juce::Graphics& g)
{
    updateShiftedColours();
    drawPanelBox (g, getLocalBounds().toFloat(), findColour (StyleSheet::schemeBackgroundId).withAlpha (boxAlpha));
}

void GrivelleUI::ParamPanel::resized()
{
    // The last slider is the effect's "Out", carried by the meter's fader: it is never placed.
    const auto numPlaced = sliders.size() - 1;
    const auto w = getWidth(), h = getHeight();
    const auto tallHeight = (float) (h - 2 * margin) / (float) juce::jmax (1, numPlaced - 1);
    const auto numTall = juce::jmin (numTallKnobs, numPlaced);

    for (int i = 0; i < numTall; ++i)
        sliders[i]->setBounds (margin, (int) ((float) i * tallHeight), w - 2 * margin, (int) (tallHeight - (float) margin));

    if (numPlaced <= numTallKnobs)
        return;

    const auto shortTop = sliders[numTallKnobs - 1]->getBottom() + margin;
    const auto shortHeight = shortKnobShare * (float) (h - shortTop - 2 * margin);

    for (int i = numTallKnobs; i < numPlaced; ++i)
        sliders[i]->setBounds (margin, (int) ((float) (i - numTallKnobs) * shortHeight + (float) shortTop),
                               w - 2 * margin, (int) (shortHeight - (float) margin));
}

//==============================================================================
GrivelleUI::FeedbackAlert::FeedbackAlert (GrivelleProcessor& processorToWatch)
    : processor (processorToWatch)
{
    startTimer (checkIntervalMs);
}

GrivelleUI::FeedbackAlert::~FeedbackAlert()
{
    stopTimer();
}

void GrivelleUI::FeedbackAlert::timerCallback()
{
    if (! isVisible() && processor.feedbackDetected.load())
    {
        setVisible (true);
        repaint();
    }
}

void GrivelleUI::FeedbackAlert::paint (juce::Graphics& g)
{
    if (! processor.feedbackDetected.load())
        return;

    g.fillAll (findColour (StyleSheet::schemeBackgroundId).withAlpha (veilAlpha));
    g.setFont (juce::Font (alertFontHeight));
    g.setColour (juce::Colours::darkorange);
    g.drawFittedText ("-= Feedback Detected =-", getLocalBounds(), juce::Justification::centred, 1);
}

void GrivelleUI::FeedbackAlert::mouseDown (const juce::MouseEvent&)
{
    processor.feedbackDetected = false;
    setVisible (false);
}
