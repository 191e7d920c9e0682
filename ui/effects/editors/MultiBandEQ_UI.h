#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/effects/graphs/FFTGraphView.h"
#include "ui/widgets/VL_Slider.h"

#include <array>

class MultiBandEQProcessor;

/**
    The three-band equaliser's panel (350 × 100, named "Three Band EQ"): its live spectrum with
    its trail across the top three fifths and the four level knobs "Low", "Mid", "Mid Hi" and
    "Hi" from left to right below it. "Mix", "Freq Lo" and "Freq Hi" have no control here.

    Effects that own a three-band equaliser as a stage embed this panel on it. The processor
    must outlive the panel.
*/
class MultiBandEQ_UI  : public ColorShiftingComponent
{
public:
    explicit MultiBandEQ_UI (MultiBandEQProcessor& processorToEdit);
    ~MultiBandEQ_UI() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    FFTGraphView& getSpectrumView() noexcept    { return spectrumView; }

    /** The knobs from low to high (0 "Low" … 3 "Hi"). */
    VL_Slider& getKnob (int band) noexcept      { return *knobs[(size_t) band]; }

    static constexpr int numKnobs = 4;
    static constexpr int defaultWidth = 350, defaultHeight = 100;

private:
    VL_Slider hi, mid, midHi, low;
    FFTGraphView spectrumView;
    const std::array<VL_Slider*, numKnobs> knobs { &low, &mid, &midHi, &hi };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiBandEQ_UI)
};
