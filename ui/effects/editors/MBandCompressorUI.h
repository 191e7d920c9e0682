#pragma once

#include "ui/effects/graphs/BandedAudioLevelIndicators.h"
#include "ui/widgets/VL_Slider.h"

#include <array>
#include <memory>

class MBandCompressorProcessor;

/**
    The "Multiband Compressor" panel (400 × 200): three knobs down the left edge, each beside
    its row of the band display, and the band display, whose rows show and set each band's
    threshold region; "slope" and "thres" captions over its right end.
*/
class MBandCompressorUI  : public ColorShiftingComponent
{
public:
    explicit MBandCompressorUI (MBandCompressorProcessor& processorToEdit);
    ~MBandCompressorUI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The knobs by position, top first: parameters 1, 2 and 4. */
    VL_Slider& getKnob (int position) const noexcept        { return *knobs[(size_t) position]; }
    BandedAudioLevelIndicators& getBandMeter() noexcept     { return *bandMeter; }

    static constexpr int knobParameters[] { 1, 2, 4 };
    static constexpr int defaultWidth = 400, defaultHeight = 200;

private:
    MBandCompressorProcessor& processor;
    std::unique_ptr<BandedAudioLevelIndicators> bandMeter;
    std::array<std::unique_ptr<VL_Slider>, 3> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MBandCompressorUI)
};
