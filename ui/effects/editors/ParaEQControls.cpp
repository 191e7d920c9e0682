/*
 * Shows three knobs of one band beside a band selector and a frequency graph, and keeps the last
 * two agreed on the picked band. All three change sources, the processor, the selector and the
 * graph, arrive in changeListenerCallback, which tells them apart by address. The selector holds a
 * row number and the graph a band pointer, so the callback translates between them.
 */
#include "ui/effects/editors/ParaEQControls.h"

#include "base/style/StyleSheet.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"

namespace
{
    // The selector runs from 10 pixels below the top to 10 above the bottom, 25 wide.
    constexpr int selectorTop = 10, selectorWidth = 25;

    // The knob column: 35 pixels in, from 20 down, each a third of the height less 15.
    constexpr int knobX = 35, knobTop = 20, knobWidth = 35, knobShortening = 15, knobRowShortening = 25;

    // The graph: 100 pixels in, from 10 down, 15 shorter than the panel.
    constexpr int graphX = 100, graphTop = 10, graphShortening = 15;
}

ParaEQControls::ParaEQControls (ParametricEQProcessor& processorToEdit)
    : processor (processorToEdit),
      graph (processorToEdit)
{
    setName ("ql filter control");
    processor.addChangeListener (this);

    auto& band = processor.getBand (knobBand);

    for (int i = 0; i < numKnobs; ++i)
    {
        auto* slider = sliders.add (new VL_Slider (band.ObjectWithParamArray::getParameter (i)));
        slider->sliderStyle = juce::Slider::RotaryHorizontalVerticalDrag;
        addAndMakeVisible (slider);
    }

    // The labels count from 1 but the rows from 0, so label "3" is row 2 and getBand (2).
    for (int i = 1; i <= ParametricEQProcessor::numBands; ++i)
        bandSelector.addItem (juce::String (i));

    bandSelector.addChangeListener (this);
    graph.addChangeListener (this);
    addAndMakeVisible (bandSelector);
    addAndMakeVisible (graph);

    setSize (defaultWidth, defaultHeight);
}

ParaEQControls::~ParaEQControls()
{
    // The processor outlives the panel and would otherwise go on calling a destroyed listener.
    processor.removeChangeListener (this);
    bandSelector.removeChangeListener (this);
    graph.removeChangeListener (this);
}

void ParaEQControls::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
}

void ParaEQControls::resized()
{
    const auto w = getWidth(), h = getHeight();
    bandSelector.setBounds (0, selectorTop, selectorWidth, h - 2 * selectorTop);

    // At height 200 the knobs start at 20, 78 and 136 and are 51 high, which leaves 7 pixels
    // between them and ends the column at 187.
    for (int i = 0; i < sliders.size(); ++i)
        sliders[i]->setBounds (knobX, knobTop + i * ((h - knobRowShortening) / numKnobs), knobWidth, h / numKnobs - knobShortening);

    graph.setBounds (graphX, graphTop, w - graphX, h - graphShortening);
}

void ParaEQControls::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &bandSelector)
    {
        const auto row = bandSelector.selectedIndex;

        // With no row picked the graph keeps its band, and nothing is repainted.
        if (row == -1)
            return;

        graph.selectedBand = row >= 0 && row < ParametricEQProcessor::numBands ? &processor.getBand (row) : nullptr;
    }
    else if (source == &graph)
    {
        // Starting from -1 leaves no row marked when the graph has no band, as a null pointer
        // matches none of them.
        bandSelector.selectedIndex = -1;

        for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
            if (graph.selectedBand == &processor.getBand (i))
                bandSelector.selectedIndex = i;

        bandSelector.repaint();
    }

    // A message from the processor matches neither branch and comes straight here.
    repaint();
}
