/*
 * Hands the flanger's rate and depth parameters, with the panel's default size, to the swept-delay
 * base class, which takes over from there; the constructor itself adds just the tooltip.
 */
#include "ui/effects/editors/FlangerUI.h"

#include "effects/flanger/FlangerProcessor.h"

FlangerUI::FlangerUI (FlangerProcessor& processorToEdit)
    : SweptDelayUI (processorToEdit,
                    processorToEdit.ObjectWithParamArray::getParameter (FlangerProcessor::freqIndex),
                    processorToEdit.ObjectWithParamArray::getParameter (FlangerProcessor::depthIndex),
                    defaultWidth, defaultHeight)
{
    setTooltip ("Flanger\nA flanger creates a subtle audio doubling effect.  "
                "We use stereo spreading and feedback to heighten the effect.");
}
