#pragma once

#include "ui/effects/editors/SweptDelayUI.h"

class VibratoProcessor;

/**
    The "Vibrato" panel: the sweep's wave graph, whose pad moves the LFO's rate across and its
    amount up, beside the goniometer of the output.
*/
class VibratoUI  : public SweptDelayUI
{
public:
    explicit VibratoUI (VibratoProcessor& processorToEdit);

    static constexpr int defaultWidth = 250, defaultHeight = 150;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VibratoUI)
};
