#pragma once

#include "ui/widgets/VL_Button.h"

/** A button of the cue panel. A deck keeps no cue of its own, so nothing sets `hasCue` yet and
    the button looks and acts as the `VL_Button` it is.
*/
class CueButton  : public VL_Button
{
public:
    using VL_Button::VL_Button;

    /** Whether the button's cue holds a position. */
    bool hasCue = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueButton)
};
