#pragma once

#include <juce_events/juce_events.h>

/** Counts the change messages of one broadcaster, from its construction to its destruction. */
struct CountedChanges  : public juce::ChangeListener
{
    explicit CountedChanges (juce::ChangeBroadcaster& b) : broadcaster (b)  { broadcaster.addChangeListener (this); }
    ~CountedChanges() override                                              { broadcaster.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override         { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
