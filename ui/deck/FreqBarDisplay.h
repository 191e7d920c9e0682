#pragma once

#include "params/model/MidiParam.h"
#include "ui/widgets/ShownState.h"
#include "ui/widgets/ViewTimer.h"

/**
    A horizontal strip whose bar grows from the centre with a deck's speed ("FreqShift"): right
    with a square-root law above normal speed, left down to a sixth of the width at standstill,
    further left when playing backwards. Holds no data; its owner starts its repaint timer.
*/
class FreqBarDisplay  : public juce::Component,
                        public ViewTimer
{
public:
    /** The speed parameter is the deck's and must outlive the strip; null draws nothing. */
    explicit FreqBarDisplay (const MidiParam* speedParameter);
    ~FreqBarDisplay() override;

    /** Repaints when the speed changed. */
    void timerCallback() override;
    void paint (juce::Graphics& g) override;

    /** The bar's length in sixths of the width for a speed, negative to the left. */
    static float barFactor (float speed) noexcept;

private:
    ShownState<float> shownSpeed;
    const MidiParam* const speed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreqBarDisplay)
};
