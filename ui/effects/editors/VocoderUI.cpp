/*
 * Builds sliders from the vocoder's parameters and places only the pitch shift knob. The sliders
 * have to be added before their labels are hidden or the layout runs.
 */
#include "ui/effects/editors/VocoderUI.h"

#include "effects/vocoder/Vocoder.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    // The knob's margin from the top left corner and its side.
    constexpr int knobMargin = 10, knobSize = 80;
}

VocoderUI::VocoderUI (Vocoder& processorToEdit)
    : processor (processorToEdit)
{
    addParameterSliders (*this, processor, sliders);
    hideNameLabels (sliders);
    processor.addChangeListener (this);
    resized();
    setSize (defaultWidth, defaultHeight);
}

VocoderUI::~VocoderUI()
{
    // The vocoder outlives the panel and would otherwise call back into a destroyed object.
    processor.removeChangeListener (this);
}

void VocoderUI::resized()
{
    placeSlider (sliders, Vocoder::pitchShiftIndex, { knobMargin, knobMargin, knobSize, knobSize });
}

void VocoderUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    resized();
}
