/*
 * Builds the glitch effect's panel and ties its views to the processor. The constructor creates
 * the children; from then on sliders are found by parameter index, so the slider at an index has
 * to stand for the processor's parameter of that index. A resize places the recorded measure and
 * the step editor first, because the knob rows and the filter column take their position from the
 * editor's finished bounds. Painting draws the two row captions, whose place is read back from the
 * knobs.
 */
#include "ui/effects/editors/GlitchMachineUI.h"

#include "effects/zidorid/GlitchProcessor.h"
#include "ui/effects/drawing/PanelDrawing.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    using P = GlitchProcessor::ParameterIndex;

    // The inner filter's controls among the processor's parameters.
    constexpr int filterFreqIndex = P::firstFilterIndex + 2, filterResIndex = P::firstFilterIndex + 3;
    // Counted from firstFilterIndex, so these hold only while the filter's parameters stay in one
    // block and in this order.
    constexpr int lfoFreqIndex = P::firstFilterIndex + 4, lfoAmountIndex = P::firstFilterIndex + 5;
    constexpr int lfoSkewIndex = P::firstFilterIndex + 6;

    // The LFO's own rate and amount, which its graph's pad drives.
    constexpr int lfoRateParameter = 0, lfoDepthParameter = 1;

    // The order is the one on the panel, left to right. Both rows are walked with knobsPerRow, so
    // each needs that many entries.
    const int grainKnobs[] { P::lengthIndex, P::repeatsIndex, P::decayIndex, P::panIndex };
    const int pitchKnobs[] { P::pitchChanceIndex, P::pitchShiftIndex, P::pitchRampIndex, P::reverseChanceIndex };

    struct Label { int index; const char* text; };
    // The texts can be short because the place tells the controls apart: "Freq" serves both the
    // filter and its LFO. A slider without an entry is not renamed here.
    const Label labels[] {
        { P::dryIndex, "Thru" }, { P::wetIndex, "Wet" },
        { P::pitchChanceIndex, "Chance" }, { P::pitchShiftIndex, "Amount" }, { P::pitchRampIndex, "Ramp" },
        { P::reverseChanceIndex, "Reverse" },
        { filterFreqIndex, "Freq" }, { filterResIndex, "Res" },
        { lfoFreqIndex, "Freq" }, { lfoSkewIndex, "Skew" }, { lfoAmountIndex, "%" }
    };

    // Below this either way nothing moves.
    constexpr int smallestSize = 50;

    // The meters are 40 wide and 0.67 of the height high; the middle column starts 4 right of
    // the left meter and takes two thirds of what the meters leave.
    constexpr int meterWidth = 40, gap = 4;
    constexpr double meterShare = 0.67;

    // Knob captions and the faders along the filter's graphs are 12 high (or wide); captions
    // sit in a 10-pixel box right above their row.
    constexpr int stripSize = 12, captionBoxHeight = 10;
    constexpr int knobsPerRow = 4;
}

// The meters' callbacks hold a reference to the processor, so it has to outlive the panel.
GlitchMachineUI::GlitchMachineUI (GlitchProcessor& processorToEdit)
    : processor (processorToEdit),
      viewer (processorToEdit),
      sequenceEditor (processorToEdit.chances),
      thruMeter ([&p = processorToEdit] { return p.dryLevels[0].get(); }, [&p = processorToEdit] { return p.dryLevels[1].get(); }),
      wetMeter ([&p = processorToEdit] { return p.wetLevels[0].get(); }, [&p = processorToEdit] { return p.wetLevels[1].get(); })
{
    setTooltip ("Radide Zidorid\nA simple glitch effect, used to stutter short portions of the audio");
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (viewer);
    addAndMakeVisible (sequenceEditor);
    sequenceEditor.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    // The braced list needs both tuples to have one type; they do, since the two literals decay to
    // const char* whatever their length.
    for (auto [meter, index, name] : { std::tuple (&thruMeter, (int) P::dryIndex, "Thru"), std::tuple (&wetMeter, (int) P::wetIndex, "Wet") })
    {
        auto& parameter = processor.getEffectParameter (index);
        meter->setName (name);
        parameter.setName (name);
        meter->attachSlider (&parameter, true);
        addAndMakeVisible (*meter);
    }

    filterChart = std::make_unique<BrickWallChart> (processor.filter);
    addAndMakeVisible (*filterChart);
    filterChart->showFilterTypeSelector();

    // The graph is built on the oscillator inside the LFO effect, while its pad gets parameters 0
    // and 1 of that effect. The faders around the graph are separate controls, taken from the
    // glitch processor's own parameter list.
    auto& lfo = processor.filter.lfoEffect;
    lfoGraph = std::make_unique<WaveGeneratorGraph> (&lfo.lfo);
    lfoGraph->xParam = lfo.ObjectWithParamArray::getParameter (lfoRateParameter);
    lfoGraph->yParam = lfo.ObjectWithParamArray::getParameter (lfoDepthParameter);
    addAndMakeVisible (*lfoGraph);
    lfoGraph->refreshWaveform();
    lfoGraph->waveformBox.setVisible (true);
    lfoGraph->hideBoxWhileDragging = true;

    // The order matters: labelSliders looks up sliders that must exist by then, and setSize comes
    // last because it runs resized at once, which dereferences the chart and the graph.
    addParameterSliders (*this, processor, sliders);
    labelSliders();
    setSize (defaultWidth, defaultHeight);
}

GlitchMachineUI::~GlitchMachineUI() = default;

void GlitchMachineUI::labelSliders()
{
    for (const auto& label : labels)
    {
        // An index past the end of the array gives null, so a processor with fewer parameters just
        // leaves labels unused.
        if (auto* slider = getSlider (label.index))
        {
            slider->setName (label.text);
            slider->updateNameLabel();
        }
    }

    for (const auto* row : { grainKnobs, pitchKnobs })
        for (int j = 0; j < knobsPerRow; ++j)
            if (auto* slider = getSlider (row[j]))
                slider->alwaysKnob = true;
}

//==============================================================================
void GlitchMachineUI::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (w < smallestSize || h < smallestSize)
        return;

    // At the default 720 × 300 the meters are 201 high.
    const auto c = (int) (meterShare * h);
    thruMeter.setBounds (0, 0, meterWidth, c);
    wetMeter.setBounds (w - meterWidth, 0, meterWidth, c);

    // d is the middle column's left edge and f its width: at 720 wide, d = 44 and f = 2 × (720 −
    // 88) / 3, about 421.
    const auto d = (float) (thruMeter.getWidth() + gap);
    const auto f = 2.0f * ((float) w - 2.0f * d) / 3.0f;

    // At 300 high the viewer takes 50 − 4 = 46 pixels and the step editor runs from 50 to 200,
    // which leaves the lower third for the knobs.
    viewer.setBounds ((int) d, 0, (int) f, (int) ((float) h / 6.0f - (float) gap));
    sequenceEditor.setBounds ((int) d, viewer.getBottom() + gap, (int) f, (int) (0.5 * h));

    layoutKnobs (d, f);
    layoutFilter (w, h);
}

/** Two rows of four knobs side by side under the step chances, room for a caption above. */
void GlitchMachineUI::layoutKnobs (float d, float f)
{
    const auto top = sequenceEditor.getBottom() + gap + stripSize;
    // m is the width of one knob, with a single gap between the two groups: (421.3 − 4) / 8, about
    // 52.
    const auto m = (f - (float) gap) / (float) (2 * knobsPerRow);
    // What is left of the lower third: at 300 high the knobs start at 216 and are 100 − 4 − 12 =
    // 84 high, so they end at the bottom edge.
    const auto height = getHeight() / 3 - gap - stripSize;
    const auto d2 = d + (float) knobsPerRow * m + (float) gap;

    for (int j = 0; j < knobsPerRow; ++j)
    {
        if (auto* slider = getSlider (grainKnobs[j]))
            slider->setBounds ((int) (d + (float) j * m), top, (int) m, height);

        if (auto* slider = getSlider (pitchKnobs[j]))
            slider->setBounds ((int) (d2 + (float) j * m), top, (int) m, height);
    }
}

/** The filter's chart over the upper two thirds right of the middle column, its LFO's graph
    below; a fader under and one left of each.
*/
void GlitchMachineUI::layoutFilter (int w, int h)
{
    // The column starts one gap right of the step editor, and its first 12 pixels hold the upright
    // faders. At 720 wide u = 469, so the chart spans 481 to 676, one gap short of the wet meter
    // at 680.
    const auto u = (float) (sequenceEditor.getRight() + gap);
    filterChart->setBounds ((int) u + stripSize, 0, (int) ((float) w - u - (float) (meterWidth + gap + stripSize)),
                            (int) (2.0f * (float) h / 3.0f - (float) stripSize));
    filterChart->showFilterTypeSelector();

    const auto& chart = filterChart->getBounds();
    const auto place = [this] (int index, juce::Rectangle<int> area)
    {
        if (auto* slider = getSlider (index))
            slider->setBounds (area);
    };

    place (filterFreqIndex, { chart.getX(), chart.getBottom(), chart.getWidth(), stripSize });
    place (filterResIndex, { chart.getX() - stripSize, chart.getY(), stripSize, chart.getHeight() });

    // The chart and the fader below it end at two thirds of the height, so the graph starts a gap
    // lower: at 300 high it runs from 204 to 284, its faders on to 296.
    const auto graphTop = 2 * h / 3 + gap;
    lfoGraph->setBounds (chart.getX(), graphTop, chart.getWidth(), h - graphTop - stripSize - gap);

    const auto& graph = lfoGraph->getBounds();
    // Two faders share the strip under the graph, split at its middle.
    const auto halfWidth = (float) graph.getWidth() / 2.0f;
    place (lfoFreqIndex, { graph.getX(), graph.getBottom(), (int) halfWidth, stripSize });
    place (lfoSkewIndex, { (int) ((float) graph.getX() + halfWidth), graph.getBottom(), (int) halfWidth, stripSize });
    place (lfoAmountIndex, { graph.getX() - stripSize, graph.getY(), stripSize, graph.getHeight() });
}

//==============================================================================
void GlitchMachineUI::paint (juce::Graphics& g)
{
    updateShiftedColours();

    const auto caption = [&] (const char* text, int first, int last)
    {
        // The box spans from the first to the last knob of a row, so captions follow the layout
        // without any bounds of their own.
        auto* left = getSlider (first);
        auto* right = getSlider (last);

        if (left == nullptr || right == nullptr)
            return;

        // At the default size the "Grain" box lies between 206 and 216, inside the 12 pixels
        // layoutKnobs kept free above the row.
        drawLabelBox (g, *this, text, juce::Rectangle<int>::leftTopRightBottom (left->getX(), left->getY() - captionBoxHeight,
                                                                                right->getRight(), left->getY()).toFloat());
    };

    caption ("Grain", grainKnobs[0], grainKnobs[knobsPerRow - 1]);
    caption ("Pitch Shift", pitchKnobs[0], pitchKnobs[knobsPerRow - 1]);
}
