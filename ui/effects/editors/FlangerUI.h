#pragma once

#include "ui/effects/editors/SweptDelayUI.h"

class FlangerProcessor;

/**
    The "Flanger" panel: the sweep's wave graph, whose pad moves the flanger's own "Freq" across
    and "Depth" up, beside the goniometer of the wet image.
*/
class FlangerUI  : public SweptDelayUI,
                   public juce::SettableTooltipClient
{
public:
    explicit FlangerUI (FlangerProcessor& processorToEdit);

    static constexpr int defaultWidth = 400, defaultHeight = 250;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlangerUI)
};
