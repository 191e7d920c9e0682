#pragma once

#include "ui/widgets/VL_Slider.h"

class ConvolutionProcessor;

/**
    The "Impulse Tester" panel: the convolution's "Mix" as a narrow strip on the left, over the
    framed strip along the bottom (`IR_Histogram`). The response itself comes from the effect's
    stored state; the panel offers no control for choosing one.

    The panel only edits parameters; the effect must outlive it.
*/
class FIRImpulseFilterUI  : public ColorShiftingComponent
{
public:
    /** The framed strip along the panel's bottom; it draws its frame and nothing inside, and
        repaints twice a second.
    */
    class IR_Histogram  : public juce::Component,
                          private juce::Timer
    {
    public:
        IR_Histogram();
        ~IR_Histogram() override;

        void paint (juce::Graphics& g) override;

        static constexpr int repaintIntervalMs = 500;

    private:
        void timerCallback() override;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IR_Histogram)
    };

    explicit FIRImpulseFilterUI (ConvolutionProcessor& processorToEdit);

    void resized() override;

    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }
    IR_Histogram& getHistogram() noexcept                   { return histogram; }

    static constexpr int defaultWidth = 300, defaultHeight = 120;

private:
    IR_Histogram histogram;
    juce::OwnedArray<VL_Slider> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FIRImpulseFilterUI)
};
