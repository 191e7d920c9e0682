#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "deck/SpeedHistory.h"

#include <array>
#include "ui/widgets/ViewTimer.h"

class Turntable;

/**
    A running graph of a deck's recent speed, oldest on the left, forward speed up, shaded
    towards the larger deviations. It reads the deck's speed history as a snapshot into storage
    of its own and repaints every 50 ms.
*/
class QL_FreqGraph  : public ColorShiftingComponent,
                      private ViewTimer
{
public:
    /** With no deck the graph stays empty. */
    explicit QL_FreqGraph (Turntable* deck);
    ~QL_FreqGraph() override;

    void paint (juce::Graphics& g) override;

    /** The speed line and the area under it for a history, in the graph's pixels. */
    static std::pair<juce::Path, juce::Path> buildPaths (const float* speeds, int count, int width, int height);

    static constexpr int repaintIntervalMs = 50;

private:
    /** Takes a snapshot and repaints when it differs from the one shown. */
    void timerCallback() override;

    Turntable* const deck;
    std::array<float, SpeedHistory::capacity> history {}, latest {};
    int historyCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QL_FreqGraph)
};
