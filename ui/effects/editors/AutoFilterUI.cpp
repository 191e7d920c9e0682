/*
 * Shows an auto filter's parameters as strips around two graphs and keeps them in step with the
 * processor. Each strip sits in the slider array at its parameter's index, which the labels and
 * both layouts rely on. Change messages from the processor refresh names, waveform and the
 * mirrored filter type, while a real pick in the type selector goes the other way, into the
 * processor. Every resize places the strips afresh and ends with the same refresh.
 */
#include "ui/effects/editors/AutoFilterUI.h"

#include "base/style/StyleSheet.h"
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    using P = AutoFilterProcessor::ParameterIndex;

    // Parameter names are read at the strips' label length.
    constexpr int nameLength = 10;

    // The seven filter shapes, in selector order.
    constexpr int numShapes = 7;

    // The full layout: strips 15 pixels thick, the chart 15 in from the left and 20 narrower
    // than two thirds, the wave graph 19 right of it and a third high.
    constexpr int strip = 15, chartLeft = 15, chartNarrowing = 20, graphGap = 19;
    constexpr int selectorWidth = 100, selectorHeight = 15;

    // The compact layout: 13-pixel strips, the chart three quarters high less 14.
    constexpr int compactStrip = 13, compactChartShortening = 14, compactSelectorHeight = 25;

    // The compact layout's short names of the LFO's rate and amount strips.
    const char* const compactRateName = "Freq";
    const char* const compactAmountName = "%";

    MidiParam* lfoParameter (AutoFilterProcessor& processor, int index)
    {
        auto& lfo = processor.lfoEffect;
        // The qualified calls pick the parameter array's own versions, whatever else the object
        // declares under those names. An index past the end gives null, which leaves that axis of
        // the pad without a parameter.
        return index < lfo.ObjectWithParamArray::getNumParameters() ? lfo.ObjectWithParamArray::getParameter (index) : nullptr;
    }
}

AutoFilterUI::AutoFilterUI (AutoFilterProcessor& processorToEdit)
    : processor (processorToEdit),
      chart (processorToEdit),
      lfoGraph (&processorToEdit.lfoEffect.lfo)
{
    setName ("ql filter control");
    addParameterSliders (*this, processor, sliders);

    addAndMakeVisible (chart);
    chart.showFilterTypeSelector();

    // Icons are added in shape order because the selector's indices are handed straight to
    // BrickWallChart's index and type conversions.
    for (int i = 0; i < numShapes; ++i)
        if (const auto* icon = StyleSheet::getInstalled().getIcon (IconSet::curveUp + i))
            typeSelector.addIcon (*icon);

    addChildComponent (typeSelector);
    typeSelector.addChangeListener (this);

    addAndMakeVisible (lfoGraph);
    lfoGraph.xParam = lfoParameter (processor, WaveGenProcessor::freqIndex);
    lfoGraph.yParam = lfoParameter (processor, WaveGenProcessor::ampIndex);
    lfoGraph.refreshWaveform();
    lfoGraph.waveformBox.setVisible (true);
    lfoGraph.hideBoxWhileDragging = true;

    processor.addChangeListener (this);
    // This runs resized(), so the strips and graphs must exist by now. compactLayout is still
    // false here, so the first layout is the full one; setting the flag later moves nothing until
    // the next resized().
    setSize (defaultWidth, defaultHeight);
    updateControls();
}

AutoFilterUI::~AutoFilterUI()
{
    // The processor outlives the panel, so its listener list must not keep a pointer to it.
    typeSelector.removeChangeListener (this);
    processor.removeChangeListener (this);
}

//==============================================================================
juce::String AutoFilterUI::labelFor (int index) const
{
    if (compactLayout && index == P::lfoFreqIndex)
        return compactRateName;

    if (compactLayout && index == P::lfoAmountIndex)
        return compactAmountName;

    auto* parameter = processor.ObjectWithParamArray::getParameter (index);
    return parameter != nullptr ? parameter->getName (nameLength) : juce::String();
}

void AutoFilterUI::updateControls()
{
    for (int i = 0; i < sliders.size(); ++i)
    {
        sliders[i]->setName (labelFor (i));
        sliders[i]->updateNameLabel();
    }

    lfoGraph.refreshWaveform();

    // A type without an icon has a negative index, and the selector then keeps its previous
    // selection.
    if (const auto index = BrickWallChart::indexForType (processor.filterType); index >= 0)
        typeSelector.setSelectedIndex (index);
}

void AutoFilterUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &typeSelector)
    {
        // A selection that shows the processor's type already is the mirror's echo, not a pick.
        const auto picked = typeSelector.getSelectedIndex();

        // If the processor moves to the type at index 3, updateControls selects 3 and the
        // selector's message comes back with picked = 3; both sides agree and nothing is set.
        // Picking 5 while the processor is at 3 does set the type.
        if (picked >= 0 && picked < numShapes && picked != BrickWallChart::indexForType (processor.filterType))
            processor.setFilterType (BrickWallChart::typeForIndex (picked));

        updateControls();
        chart.repaint();
    }
    else
    {
        updateControls();
    }
}

//==============================================================================
void AutoFilterUI::place (int index, juce::Rectangle<int> bounds)
{
    // OwnedArray gives null for an index out of range, so a missing strip is skipped.
    if (auto* slider = sliders[index])
        slider->setBounds (bounds);
}

void AutoFilterUI::resized()
{
    // Strips that the chosen layout does not place must vanish: the compact one leaves out phase
    // and mix, which would otherwise keep their bounds from an earlier full layout.
    for (auto* slider : sliders)
        slider->setBounds ({});

    if (compactLayout)
        layoutCompact (getWidth(), getHeight());
    else
        layoutFull (getWidth(), getHeight());

    updateControls();
}

void AutoFilterUI::layoutFull (int w, int h)
{
    // At 500 by 312 the chart is 333 - 20 = 313 wide and 297 high, ending at x = 328. The wave
    // graph then starts at 347 and is 153 wide and 104 high.
    chart.setBounds (chartLeft, 0, 2 * w / 3 - chartNarrowing, h - strip);
    const auto c = chart.getBounds();

    typeSelector.setBounds (c.getCentreX() - selectorWidth / 2, c.getY() - selectorHeight, selectorWidth, selectorHeight);
    typeSelector.toFront (false);

    place (P::resIndex, { c.getX() - strip, c.getY(), strip, c.getHeight() });
    place (P::freqIndex, { c.getX(), c.getBottom(), c.getWidth(), strip });

    const auto graphLeft = c.getRight() + graphGap;
    lfoGraph.setBounds (graphLeft, 0, w - graphLeft, h / 3);
    const auto g = lfoGraph.getBounds();

    // The strip fills 15 of the 19 pixels between the graphs, at x = 332..347 in the default size,
    // which leaves 4 clear beside the chart.
    place (P::lfoAmountIndex, { g.getX() - strip, g.getY(), strip, g.getHeight() });
    place (P::lfoFreqIndex, { g.getX(), g.getBottom(), g.getWidth(), strip });

    const auto half = g.getWidth() / 2;
    place (P::warpIndex, { g.getX(), g.getBottom() + strip, half, strip });
    place (P::phaseIndex, { g.getX() + half, g.getBottom() + strip, half, strip });
    place (P::mixIndex, { g.getX() - strip, c.getBottom(), g.getWidth() + strip, strip });
}

void AutoFilterUI::layoutCompact (int w, int h)
{
    const auto c = w - compactStrip;
    chart.setBounds (compactStrip, 0, c, (int) (0.75 * h) - compactChartShortening);
    const auto chartArea = chart.getBounds();

    typeSelector.setBounds (chartArea.getRight(), 0, w / 4, compactSelectorHeight);

    place (P::freqIndex, { chartArea.getX(), chartArea.getBottom(), chartArea.getWidth(), compactStrip });
    place (P::resIndex, { chartArea.getX() - compactStrip, chartArea.getY(), compactStrip, chartArea.getHeight() });

    // One spare pixel separates the cutoff strip from the wave graph, and the graph's height
    // leaves a strip's thickness at the bottom. At 213 by 200 the chart is 136 high, the graph
    // covers y = 150..187, and the rate and warp strips share 187..200.
    const auto graphTop = chartArea.getBottom() + compactStrip + 1;
    lfoGraph.setBounds (compactStrip, graphTop, c, h - graphTop - compactStrip);
    const auto g = lfoGraph.getBounds();
    const auto half = g.getWidth() / 2;

    place (P::lfoAmountIndex, { g.getX() - compactStrip, g.getY(), compactStrip, g.getHeight() });
    place (P::lfoFreqIndex, { g.getX(), g.getBottom(), half, compactStrip });
    place (P::warpIndex, { g.getX() + half, g.getBottom(), half, compactStrip });
}
