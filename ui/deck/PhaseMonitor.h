#pragma once

#include "base/style/ColorShiftingComponent.h"

class Turntable;

/**
    A thin strip showing how far a deck's place in the bar has drifted from the transport's: a
    bar grows from the centre to the left when the deck runs ahead, to the right when it lags,
    and is absent when they agree (within 1 % of a bar) or lie half a bar apart. Quarter marks
    and the panel frame complete it.

    It reads the deck's measure phase and the shared transport on each paint, ten times a second,
    and keeps nothing of its own.
*/
class PhaseMonitor  : public ColorShiftingComponent,
                      public juce::Timer
{
public:
    explicit PhaseMonitor (Turntable& deckToWatch);
    ~PhaseMonitor() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override                   { repaint(); }

    /** Where the bar ends, as a proportion of the width: the deck's phase less the
        transport's, taken into (0, 1]; 0.5 (no bar) when they lie within 1 % of a bar or the
        difference is not a number.
    */
    float phaseDifference() const noexcept;

    static constexpr int repaintIntervalMs = 100;

private:
    Turntable& deck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaseMonitor)
};
