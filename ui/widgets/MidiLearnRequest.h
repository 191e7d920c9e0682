#pragma once

#include "params/model/MidiParam.h"

/*  The MIDI-learn interaction every control shares: choosing a parameter as the target of MIDI
    learn, and the right-click menu of MIDI triggers that buttons offer. The learning itself (the
    next MIDI message becomes a mapping) is the parameter's own. Message thread.
*/

/** The colour of a mapping row in the trigger menu, and of a control's glow in learn mode while
    its parameter has no mapping yet.
*/
inline const juce::Colour learnGreen { 0xff008000 };

/** The glow colour in learn mode once the parameter has a mapping. */
inline const juce::Colour learnOrange { 0xffffa500 };

/** The glow colour of a control with no glow to show. */
inline const juce::Colour idleGlowColour { 0xff0000ff };

/** Sets the parameter's glow for the control that shows it: in learn mode radius 3, orange when
    the parameter has a mapping and green when not; otherwise the given radius and colour (none
    by default). The control draws a copy of it, its own `shown` effect, installed only while
    its radius shows anything: the effect outlives the parameter for as long as the control.
*/
void showLearnGlow (MidiParam& param, juce::Component& control, MidiGlowEffect& shown,
                    float otherRadius = 0.0f, juce::Colour otherColour = idleGlowColour);

/** Makes the parameter the learn target: its learn flag, the " Waiting for Midi " notice and one
    change message, so that every control bound to it shows the learn glow. The notice stays
    while the parameter waits; Esc or a press elsewhere than on control ends the wait.
*/
void requestLearn (MidiParam& param, juce::Component* control = nullptr);

/** The trigger menu: "Add Midi Trigger" (221), "Clear Shortcuts" (222) and, with mappings, the
    "Mapped:" section with one disabled green row per mapping.
*/
juce::PopupMenu buildTriggerMenu (const MidiParam& param);

/** Offers a button's press or release to MIDI learn; true when it took the event. In learn mode
    every press and release requests learning again; a right button shows the trigger menu,
    whose result reaches triggerMenuCallback only while target exists. The modifiers are those
    held now (a release passes the event's modifiers without its buttons).
*/
bool handleTriggerClick (MidiParam& param, juce::Component& target,
                         juce::ModifierKeys mods = juce::ModifierKeys::getCurrentModifiersRealtime());

/** The trigger menu's completion: triggerMenuCallback while both the target and the parameter
    still exist, nothing once either is gone.
*/
std::function<void (int)> makeTriggerMenuCompletion (MidiParam& param, juce::Component& target);

/** 221 requests learning (for the control the menu belongs to), 222 clears the mappings; every
    other result does nothing.
*/
void triggerMenuCallback (int result, MidiParam& param, juce::Component* control = nullptr);
