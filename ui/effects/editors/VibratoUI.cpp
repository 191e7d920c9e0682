#include "ui/effects/editors/VibratoUI.h"

#include "effects/vibrato/VibratoProcessor.h"

VibratoUI::VibratoUI (VibratoProcessor& processorToEdit)
    : SweptDelayUI (processorToEdit,
                    processorToEdit.lfoEffect.ObjectWithParamArray::getParameter (WaveGenProcessor::freqIndex),
                    processorToEdit.lfoEffect.ObjectWithParamArray::getParameter (WaveGenProcessor::ampIndex),
                    defaultWidth, defaultHeight)
{
}
