#pragma once

#include "appdata/MySharedData.h"
#include "ui/widgets/ShownState.h"

/**
    The last MIDI messages the program received, newest first, from the shared message log; a
    click picks one, and rows with the picked message's channel and controller (or note) are shown
    in the accent colour. Under 26 px high it shows only the newest message. Looks every 100 ms
    and repaints when a message came in.
*/
class MidiMonitor  : public juce::Component,
                     private juce::Timer
{
public:
    MidiMonitor();
    ~MidiMonitor() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Whether a row's message belongs with the picked one (same controller or note and channel). */
    static bool matches (const juce::MidiMessage& row, const juce::MidiMessage& picked);

    /** The message the user last picked; its owner reads it. */
    juce::MidiMessage selectedMessage;

    static constexpr int rowHeight = 20, numRows = 10;
    static constexpr int smallestListHeight = 26;
    static constexpr int repaintIntervalMs = 100;

private:
    /** Repaints when a message came in. */
    void timerCallback() override;
    ShownState<int, double> shownNewest;
    bool logIsEmpty() const;
    juce::MidiMessage newest (int age) const;
    void paintPlaceholder (juce::Graphics& g);

    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitor)
};
