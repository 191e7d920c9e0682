#include "ui/effects/editors/GaterMachineUI.h"

#include "effects/chance_gate/GaterProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    // The knobs start this far below the step editor.
    constexpr int knobGap = 5;
}

GaterMachineUI::GaterMachineUI (GaterProcessor& processorToEdit)
    : sequenceEditor (processorToEdit.chances),
      processor (processorToEdit)
{
    setTooltip ("Vuriz Izavizo\nA simple Gater effect, used to stutter short portions of the audio");
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    addAndMakeVisible (sequenceEditor);
    addParameterSliders (*this, processor, sliders);
    setSize (defaultWidth, defaultHeight);
}

GaterMachineUI::~GaterMachineUI() = default;

/** The step editor over the upper half; the knobs below, as high as what is left (they reach
    past the bottom edge by the gap).
*/
void GaterMachineUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    sequenceEditor.setBounds (0, 0, w, h / 2);

    const auto b = sequenceEditor.getBottom(), a = h - b;

    for (int i = 0; i < juce::jmin (2, sliders.size()); ++i)
        sliders[i]->setBounds (i * a, b + knobGap, a, a);
}
