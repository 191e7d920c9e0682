#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiParam;

/*  The mouse handling the graphs that double as X-Y pads share: a press opens one host gesture
    on each parameter the pad drives and sets it, a drag sets them, the release closes them.
*/

/** Where the event lies on the pad as proportions: x from the left edge, y up from the bottom
    edge, each within 0..1 (0 on a pad without area).
*/
juce::Point<float> padProportions (const juce::MouseEvent& e, const juce::Component& pad);

/** p within 0..1, or 0 when it is not finite: a parameter's proportion made safe to draw at. */
float finiteProportion (float p) noexcept;

/** A press: opens a gesture on p and sets it to proportion, telling the host. */
void beginPadEdit (MidiParam& p, float proportion);

/** A drag: sets p to proportion, telling the host. */
void setPadValue (MidiParam& p, float proportion);
