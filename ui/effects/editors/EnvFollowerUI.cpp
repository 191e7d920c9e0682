/*
 * Shows the envelope graph over a row of equally wide rotary knobs, one for each slider built from
 * the processor's parameters; the size is set last in the constructor, so the first layout finds
 * them all.
 */
#include "ui/effects/editors/EnvFollowerUI.h"

#include "effects/envelopes/EnvFollowerProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

EnvFollowerUI::EnvFollowerUI (EnvFollowerProcessor& processorToEdit)
    : processor (processorToEdit),
      graph (processorToEdit, nullptr)
{
    addParameterSliders (*this, processor, sliders);

    for (auto* knob : sliders)
        knob->sliderStyle = juce::Slider::RotaryHorizontalVerticalDrag;

    addAndMakeVisible (graph);

    // The rack shows a panel at the size it comes with.
    setSize (defaultWidth, defaultHeight);
}

EnvFollowerUI::~EnvFollowerUI()
{
    removeChildComponent (&graph);
}

void EnvFollowerUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    graph.setBounds (0, 0, w, h / 2);

    // Without sliders the division below would be by zero; the graph already has its bounds by
    // then.
    if (sliders.isEmpty())
        return;

    const auto knobWidth = w / sliders.size();

    for (int i = 0; i < sliders.size(); ++i)
        sliders[i]->setBounds (i * knobWidth, h / 2, knobWidth, h / 2);
}
