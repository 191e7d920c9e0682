/*
 * Binds four sliders to the equaliser's level parameters and lays them in one row under a spectrum
 * fed by the processor's analyser. The constructor adds the children first and sets the size last,
 * which runs resized() on them.
 */
#include "ui/effects/editors/MultiBandEQ_UI.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"

namespace
{
    using P = MultiBandEQProcessor::ParameterIndex;

    // The spectrum takes this share of the height, the knobs the rest.
    constexpr float spectrumShare = 0.6f;

    // The qualified call picks ObjectWithParamArray's getParameter, whatever the processor's own
    // class declares under that name.
    MidiParam* parameterOf (MultiBandEQProcessor& processor, P index)
    {
        return processor.ObjectWithParamArray::getParameter (index);
    }
}

MultiBandEQ_UI::MultiBandEQ_UI (MultiBandEQProcessor& processorToEdit)
    : hi (parameterOf (processorToEdit, P::hiIndex)),
      mid (parameterOf (processorToEdit, P::midIndex)),
      midHi (parameterOf (processorToEdit, P::midHiIndex)),
      low (parameterOf (processorToEdit, P::lowIndex)),
      spectrumView (processorToEdit.analyser)
{
    setName ("Three Band EQ");
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (spectrumView);

    for (auto* knob : knobs)
        addAndMakeVisible (knob);

    setSize (defaultWidth, defaultHeight);
}

MultiBandEQ_UI::~MultiBandEQ_UI() = default;

void MultiBandEQ_UI::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto knobTop = (int) (spectrumShare * (float) h);
    spectrumView.setBounds (0, 0, w, knobTop);

    // Multiplying before dividing keeps rounding from adding up: at width 350 the knobs start at
    // 0, 87, 175 and 262, each 87 wide. The order comes from the knobs array, low to high, not
    // from the members' declaration.
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i]->setBounds (w * i / numKnobs, knobTop, w / numKnobs, h - knobTop);
}

void MultiBandEQ_UI::paint (juce::Graphics& g)
{
    updateShiftedColours();
    g.setColour (findColour (StyleSheet::schemeDeepBackgroundId));
    g.fillRect (spectrumView.getBounds());

    // The spectrum lies at the panel's origin, so its frame draws in the panel's coordinates.
    drawCornerSheen (g, spectrumView);
    drawDirectionalBevel (g, spectrumView, true, juce::Colour());
}
