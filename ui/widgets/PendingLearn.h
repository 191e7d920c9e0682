#pragma once

#include "params/model/MidiParam.h"
#include "ui/widgets/DisplayWindow.h"

/**
    A parameter's wait for the MIDI message it is to learn, as the user sees it: the " Waiting
    for Midi " notice stays on screen until the wait ends, and Esc, or a press anywhere but on
    the control that asked, ends it without a mapping. What was learned before stays.

    The wait also ends when the parameter learns its message or stops learning in any other way,
    and, as Esc would, when the control that asked or its window goes (both checked on a timer,
    which repaints nothing). One wait at a time: a newer one replaces it. Message thread.
*/
class PendingLearn  : private juce::Timer,
                      private juce::MouseListener,
                      private juce::KeyListener,
                      private juce::DeletedAtShutdown
{
public:
    /** Starts showing the wait of a parameter that has just started learning; control is the
        one that asked (null when none), presses on it do not end the wait.
    */
    static void begin (MidiParam& param, juce::Component* control);

    /** Ends the wait shown now, if any, as Esc does. */
    static void cancel();

    /** The wait shown now, or null. */
    static PendingLearn* getCurrent() noexcept          { return current; }

    DisplayWindow* getNotice() const noexcept           { return notice.getComponent(); }
    MidiParam* getParam() const noexcept                { return param.get(); }

    /** How often the wait checks whether its parameter still learns. */
    static constexpr int checkIntervalMs = 100;

private:
    PendingLearn (MidiParam& param, juce::Component* control);
    ~PendingLearn() override;

    void timerCallback() override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

    /** Ends the wait: the parameter stops learning when it still does, and the notice fades. */
    void end();

    /** The control that asked, or the window Esc was listened for in, has gone since. */
    bool isAskerGone() const noexcept;

    juce::WeakReference<MidiParam> param;
    juce::Component::SafePointer<juce::Component> control, keyWindow;
    juce::Component::SafePointer<DisplayWindow> notice;
    bool askedByControl = false, listensInWindow = false;

    static inline PendingLearn* current = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PendingLearn)
};
