/*
 * Places the inner equaliser's own panel beside a narrow column of two switches over two knobs.
 * Each parameter gets a slider, but only "Q" and "Mix" receive bounds; the switches are buttons
 * bound directly to their parameters.
 */
#include "ui/effects/editors/SarvoniProcessorUI.h"

#include "effects/sarvoni/SarvoniProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    using P = SarvoniProcessor::ParameterIndex;

    // The column right of the equaliser: its width with the gap before it, and its margins.
    constexpr int columnSpace = 58, columnGap = 4, columnTop = 4, buttonWidth = 50, buttonHeight = 22;
    constexpr int knobGap = 4, bottomMargin = 8;
}

SarvoniProcessorUI::SarvoniProcessorUI (SarvoniProcessor& processorToEdit)
    : processor (processorToEdit),
      limitButton (processorToEdit.ObjectWithParamArray::getParameter (P::useLimiterIndex)),
      filterButton (processorToEdit.ObjectWithParamArray::getParameter (P::filterMixIndex))
{
    addParameterSliders (*this, processor, sliders);

    for (auto* slider : sliders)
        slider->alwaysKnob = true;

    // The panel owns the editor it is handed, and a null one leaves its area empty while the
    // column stays put.
    eqEditor.reset (processor.graphicEq.createPanel());

    if (eqEditor != nullptr)
        addAndMakeVisible (*eqEditor);

    addAndMakeVisible (limitButton);
    addAndMakeVisible (filterButton);
    setSize (defaultWidth, defaultHeight);
}

SarvoniProcessorUI::~SarvoniProcessorUI() = default;

void SarvoniProcessorUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    const juce::Rectangle<int> eqArea (0, columnTop, w - columnSpace, h - columnTop);

    if (eqEditor != nullptr)
        eqEditor->setBounds (eqArea);

    const auto x = eqArea.getRight() + columnGap;
    limitButton.setBounds (x, columnTop, buttonWidth, buttonHeight);
    filterButton.setBounds (x, limitButton.getBottom(), buttonWidth, buttonHeight);

    // At 670 × 280 the knobs start at 52 and are 110 high: "Q" ends at 162 and "Mix" runs from 166
    // to 276. The bottom margin of 8 thus pays for the 4-pixel gap between them and 4 pixels
    // below.
    const auto f = filterButton.getBottom() + knobGap;
    const auto g = (h - f - bottomMargin) / 2;
    placeSlider (sliders, P::qIndex, { x, f, w - x - columnGap, g });
    placeSlider (sliders, P::mixIndex, { x, f + g + knobGap, w - x - columnGap, g });
}
