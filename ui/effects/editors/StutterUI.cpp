#include "ui/effects/editors/StutterUI.h"

#include "effects/stutter/StutterProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    using P = StutterProcessor::ParameterIndex;

    // The viewer fills the upper half less a 4-pixel margin; the switches and knobs start 4
    // pixels under the half.
    constexpr int margin = 4;
    constexpr int buttonWidth = 100, buttonHeight = 25, buttonStep = 30;
    constexpr int firstKnobX = 150, knobSize = 80;
}

StutterUI::StutterUI (StutterProcessor& processorToEdit)
    : measureViewer (processorToEdit),
      processor (processorToEdit)
{
    addParameterSliders (*this, processor, sliders);
    addAndMakeVisible (measureViewer);

    addAndMakeVisible (gateButton);
    gateButton.setClickingTogglesState (true);
    gateButton.onClick = [this] { processor.setGateMode (gateButton.getToggleState()); };

    addAndMakeVisible (dynamicsButton);
    dynamicsButton.setClickingTogglesState (true);
    dynamicsButton.onClick = [this] { processor.setDynamicsMode (dynamicsButton.getToggleState()); };

    setSize (defaultWidth, defaultHeight);
}

StutterUI::~StutterUI() = default;

/** The viewer over the upper half; the switches and the knobs of "Size" to "Fade" in a row
    under it ("Enabled" and "Mix" are not placed: the rack shows them).
*/
void StutterUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    measureViewer.setBounds (margin, margin, w - 2 * margin, h / 2 - 2 * margin);

    const auto y = h / 2 + margin;
    gateButton.setBounds (margin, y, buttonWidth, buttonHeight);
    dynamicsButton.setBounds (margin, y + buttonStep, buttonWidth, buttonHeight);

    for (int index = P::sizeIndex; index <= P::fadeIndex; ++index)
        if (auto* slider = getSlider (index))
            slider->setBounds (firstKnobX + (index - P::sizeIndex) * knobSize, y, knobSize, knobSize);
}
