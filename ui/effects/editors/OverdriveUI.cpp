/*
 * Makes one slider for each processor parameter, so a parameter's index also finds its slider, and
 * then gives bounds only to those the panel shows. The layout runs from left to right, each
 * section starting from the right edge of the one before it. The captions are painted by the panel
 * itself, in the space above the sections.
 */
#include "ui/effects/editors/OverdriveUI.h"

#include "effects/overdrive/OverdriveProcessor.h"
#include "ui/effects/drawing/PanelDrawing.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    using P = OverdriveProcessor::ParameterIndex;

    // The pre-gain strip, the section tops and the gaps between the sections.
    constexpr int preGainWidth = 20, sectionGap = 4, sectionTop = 12, captionHeight = 10;

    // The scope takes 40 % of the width and 60 % of the height; the equaliser 20 % of the width.
    constexpr float scopeWidthShare = 0.4f, scopeHeightShare = 0.6f, eqWidthShare = 0.2f;
    constexpr int eqBottomMargin = 5;

    // The five knobs share the scope's width in 5.2 parts, each one part wide and 0.2 apart.
    constexpr float knobRowParts = 5.2f, knobPitchParts = 1.2f, knobPitchOffset = 0.2f;
    constexpr int numKnobs = 5;

    // The curve graph sits right of the equaliser, with room for its strips round it.
    constexpr int graphGap = 24, graphRightMargin = 40, graphBottomMargin = 32;
    constexpr int stripSize = 15, stripGap = 2, stripsGap = 5;
}

OverdriveUI::OverdriveUI (OverdriveProcessor& processorToEdit)
    : processor (processorToEdit),
      scope (&processorToEdit.scopeFifo)
{
    addParameterSliders (*this, processor, sliders);

    // This has to follow addParameterSliders, because making a slider visible brings its label
    // back.
    for (auto* slider : sliders)
        slider->hideNameLabel();

    for (int i = P::fattenIndex; i <= P::distEIndex; ++i)
        if (auto* knob = sliders[i])
            knob->alwaysKnob = true;

    addAndMakeVisible (scope);
    // The graph must exist before setSize below, since resized() uses it without a null check.
    curveGraph = std::make_unique<DynamicsCurveGraph> (processor.compressor);
    addAndMakeVisible (*curveGraph);

    // The panel takes ownership of the equaliser's editor. It may be null, so each use is guarded
    // and the other sections keep their places without it.
    eqEditor.reset (processor.toneStage.createPanel());

    if (eqEditor != nullptr)
        addAndMakeVisible (*eqEditor);

    setSize (defaultWidth, defaultHeight);
}

OverdriveUI::~OverdriveUI() = default;

void OverdriveUI::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    placeSlider (sliders, P::preGainIndex, { 0, 0, preGainWidth, getHeight() });
    const auto a = preGainWidth + sectionGap;

    scope.setBounds (a, sectionTop, (int) (scopeWidthShare * w), (int) (scopeHeightShare * h - (float) sectionTop));

    // At width 700 the scope is 280 wide and one part is about 53.8 pixels. The first knob starts
    // at 24 and the last at 250, ending at 303, just inside the scope's right edge at 304.
    const auto c = scopeWidthShare * w / knobRowParts;
    const auto knobTop = scopeHeightShare * h + (float) sectionGap;

    for (int k = 0; k < numKnobs; ++k)
    {
        const auto x = k == 0 ? (float) a : (float) a + ((float) k + knobPitchOffset) * c;
        placeSlider (sliders, P::fattenIndex + k, { (int) x, (int) knobTop, (int) c, (int) (h - knobTop) });
    }

    const juce::Rectangle<int> eqArea (scope.getRight() + sectionGap, sectionTop, (int) (eqWidthShare * w),
                                       (int) (h - (float) sectionTop - (float) eqBottomMargin));

    if (eqEditor != nullptr)
        eqEditor->setBounds (eqArea);

    // At 700 × 220 the equaliser ends at 448, so the graph starts at 472 and is 188 square.
    // "Threshold" fits in the gap from 455 to 470, and the two strips on the right end at 697.
    const auto graphX = eqArea.getRight() + graphGap;
    curveGraph->setBounds (graphX, sectionTop, (int) (w - (float) graphX - (float) graphRightMargin), getHeight() - graphBottomMargin);

    const auto graph = curveGraph->getBounds();
    placeSlider (sliders, P::thresholdIndex, { graph.getX() - stripSize - stripGap, graph.getY(), stripSize, graph.getHeight() });
    placeSlider (sliders, P::ratioIndex, { graph.getX(), graph.getBottom(), graph.getWidth(), stripSize });

    const auto strips = graph.getRight() + stripsGap;
    placeSlider (sliders, P::gainIndex, { strips, graph.getY(), stripSize, graph.getHeight() });
    placeSlider (sliders, P::mixIndex, { strips + stripSize + stripGap, graph.getY(), stripSize, graph.getHeight() });
}

void OverdriveUI::drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> below)
{
    // Only the left edge, width and top of the given area count: with a top of 12 the caption
    // fills 2 to 12.
    drawLabelBox (g, *this, text, below.withY (below.getY() - captionHeight).withHeight (captionHeight).toFloat());
}

void OverdriveUI::paint (juce::Graphics& g)
{
    drawCaption (g, "Distortion", scope.getBounds());
    // This repeats the equaliser's area from resized() instead of asking the editor, which may be
    // null; the height is unused, hence 0. Change both places together.
    drawCaption (g, "Equalizer", { scope.getRight() + sectionGap, sectionTop, (int) (eqWidthShare * (float) getWidth()), 0 });
    drawCaption (g, "Compressor", curveGraph->getBounds());
}
