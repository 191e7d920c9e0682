/*
 * Shows the gain effect's parameter sliders without name labels and keeps the first one, a knob of
 * fixed size, centred in the panel.
 */
#include "ui/effects/editors/GainUI.h"

#include "effects/gain/GainProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

GainUI::GainUI (GainProcessor& processorToEdit)
{
    addParameterSliders (*this, processorToEdit, sliders);
    hideNameLabels (sliders);
    setSize (defaultWidth, defaultHeight);
}

void GainUI::resized()
{
    const auto half = knobSize / 2;
    placeSlider (sliders, 0, { getWidth() / 2 - half, getHeight() / 2 - half, knobSize, knobSize });
}
