#include "ui/effects/editors/LimiterUI.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/limiter/LimiterProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    // The graph's margins, and the controls' right third of the panel.
    constexpr int graphX = 20, graphTop = 10, graphRightMargin = 30, graphBottomMargin = 20;
    constexpr int controlsTop = 10, controlsRightMargin = 10;

    // The knobs and the row captions inside the controls.
    constexpr int knobWidth = 40, knobHeight = 50, knobX = 10, knobY = 25, captionInset = 6;

    // The row panels' tint over their stage colour.
    constexpr juce::uint8 rowPanelAlpha = 76;

    const char* const rowCaptions[] { "Compress", "Expand", "Gate" };

    // The row names the stage, so each knob shows only its setting: the parameters' own names
    // do not fit a 40-pixel knob.
    const char* const knobNames[] { "Thresh", "Ratio", "Attack", "Release" };

    constexpr int firstKnob = LimiterProcessor::compThresholdIndex;
}

LimiterUI::LimiterControls::StageRow::StageRow (const juce::String& caption, juce::Colour stageColour)
    : juce::Component (caption)
{
    setColour (StyleSheet::schemeRaisedId, stageColour);
    setInterceptsMouseClicks (false, true);
}

void LimiterUI::LimiterControls::StageRow::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds();
    g.setColour (juce::Colours::white);
    g.drawText (getName(), area.reduced (captionInset), juce::Justification::topLeft, true);

    // The translucent box lies over the caption.
    drawPanelBox (g, area.toFloat(), findColour (StyleSheet::schemeRaisedId).withAlpha (rowPanelAlpha));
}

LimiterUI::LimiterControls::LimiterControls (LimiterProcessor& processorToEdit)
{
    addParameterSliders (*this, processorToEdit, sliders);

    for (int u = 0; u < numRows; ++u)
        addAndMakeVisible (rows.add (new StageRow (rowCaptions[u], LimiterGraph::stageColour (u))));

    for (int i = 0; i < knobsPerRow * numRows; ++i)
    {
        if (auto* knob = sliders[firstKnob + i])
            rows[i / knobsPerRow]->addAndMakeVisible (knob);

        labelSlider (sliders, firstKnob + i, knobNames[i % knobsPerRow]);
    }
}

void LimiterUI::LimiterControls::resized()
{
    const auto w = getWidth(), h = getHeight(), h3 = h / numRows;

    for (int u = 0; u < numRows; ++u)
        rows[u]->setBounds (0, u * h3, w, h3);

    for (int i = 0; i < knobsPerRow * numRows; ++i)
    {
        // Placed in the panel's coordinates, inside the row that holds the knob.
        const juce::Rectangle<int> inPanel ((i % knobsPerRow) * w / knobsPerRow + knobX, (i / knobsPerRow) * h / numRows + knobY, knobWidth, knobHeight);
        placeSlider (sliders, firstKnob + i, inPanel - rows[i / knobsPerRow]->getPosition());

        if (auto* knob = sliders[firstKnob + i])
            knob->alwaysKnob = true;
    }
}

juce::Rectangle<int> LimiterUI::LimiterControls::boundsOfSlider (int index) const
{
    auto* slider = sliders[index];
    return slider != nullptr ? getLocalArea (slider, slider->getLocalBounds()) : juce::Rectangle<int>();
}

//==============================================================================
LimiterUI::LimiterUI (LimiterProcessor& processorToEdit)
    : graph (processorToEdit),
      controls (processorToEdit)
{
    addAndMakeVisible (graph);
    addAndMakeVisible (controls);
    setSize (defaultWidth, defaultHeight);
}

LimiterUI::~LimiterUI() = default;

void LimiterUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    controls.setBounds (2 * w / 3, controlsTop, w / 3 - controlsRightMargin, h - controlsTop);
    graph.toBack();
    graph.setBounds (graphX, graphTop, w - graphRightMargin, h - graphBottomMargin);
}
