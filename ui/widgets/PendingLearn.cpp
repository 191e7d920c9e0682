/*
 * Runs one self-owning object per wait, reachable through `current`. The timer, the global mouse
 * listener and the key listener can each finish it, and each way leads to `delete this`. The
 * destructor undoes the registrations and clears `current`.
 */
#include "ui/widgets/PendingLearn.h"

namespace
{
    const juce::String waitingNotice { " Waiting for Midi " };
}

void PendingLearn::begin (MidiParam& param, juce::Component* control)
{
    // Deleted rather than ended: end() would cancel the learning that has just started if the same
    // parameter asks again.
    delete current;
    current = new PendingLearn (param, control);
}

void PendingLearn::cancel()
{
    if (current != nullptr)
        current->end();
}

PendingLearn::PendingLearn (MidiParam& learningParam, juce::Component* askingControl)
    : param (&learningParam),
      control (askingControl),
      notice (new DisplayWindow (waitingNotice, true)),
      askedByControl (askingControl != nullptr)
{
    // Esc reaches the key listeners of the focused component's window when nothing takes it.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* inWindow = control != nullptr ? control.getComponent() : focused;

    if (inWindow != nullptr)
    {
        keyWindow = inWindow->getTopLevelComponent();
        keyWindow->addKeyListener (this);
        listensInWindow = true;
    }

    juce::Desktop::getInstance().addGlobalMouseListener (this);
    startTimer (checkIntervalMs);
}

PendingLearn::~PendingLearn()
{
    stopTimer();
    juce::Desktop::getInstance().removeGlobalMouseListener (this);

    if (keyWindow != nullptr)
        keyWindow->removeKeyListener (this);

    if (notice != nullptr)
        notice->release();

    if (current == this)
        current = nullptr;
}

// The object is gone on return, so callers must not touch a member afterwards.
void PendingLearn::end()
{
    if (param != nullptr && param->isLearning())
        param->cancelLearning();

    delete this;
}

bool PendingLearn::isAskerGone() const noexcept
{
    // A null pointer alone could mean there never was a control or window; the flags tell that
    // from one deleted since.
    return (askedByControl && control == nullptr) || (listensInWindow && keyWindow == nullptr);
}

void PendingLearn::timerCallback()
{
    // Nothing is left to cancel here, so the wait goes without end().
    if (param == nullptr || ! param->isLearning())
        delete this;
    else if (isAskerGone())
        end();
}

void PendingLearn::mouseDown (const juce::MouseEvent& e)
{
    // A press on the asking control selects it again; anywhere else it ends the wait.
    if (control != nullptr && (e.eventComponent == control || control->isParentOf (e.eventComponent)))
        return;

    end();
}

bool PendingLearn::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    end();
    return true;
}
