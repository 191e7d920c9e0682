/*
 * Places a slider at the top left of the panel and a framed strip along its bottom edge. The strip
 * repaints itself from a timer that runs from its construction to its destruction.
 */
#include "ui/effects/editors/FIRImpulseFilterUI.h"

#include "base/style/DrawingHelpers.h"
#include "effects/impulse_tester/ConvolutionProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    // The slider strip on the left, and the histogram's margins: 10 at the sides, its top
    // 72 above the bottom edge and its height 70.
    constexpr int margin = 10, sliderWidth = 20, sliderHeight = 100;
    constexpr int histogramRise = 72, histogramHeight = 70;
}

FIRImpulseFilterUI::IR_Histogram::IR_Histogram()
{
    startTimer (repaintIntervalMs);
}

FIRImpulseFilterUI::IR_Histogram::~IR_Histogram()
{
    stopTimer();
}

void FIRImpulseFilterUI::IR_Histogram::paint (juce::Graphics& g)
{
    drawInsetFrame (g, *this);
}

void FIRImpulseFilterUI::IR_Histogram::timerCallback()
{
    repaint();
}

FIRImpulseFilterUI::FIRImpulseFilterUI (ConvolutionProcessor& processorToEdit)
{
    addAndMakeVisible (histogram);
    addParameterSliders (*this, processorToEdit, sliders);

    // Set after the children are added, because the change of size triggers resized, which places
    // them.
    setSize (defaultWidth, defaultHeight);
}

void FIRImpulseFilterUI::resized()
{
    placeSlider (sliders, 0, { margin, margin, sliderWidth, sliderHeight });
    // At a height of 200 the strip runs from 128 to 198, leaving 2 pixels below it.
    histogram.setBounds (margin, getHeight() - histogramRise, getWidth() - 2 * margin, histogramHeight);
}
