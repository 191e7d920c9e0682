#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MidiParam;

/**
    The loop roll grid: a row of cells of doubling loop lengths between two arrow zones. Holding
    a cell rolls a loop of its length ("Slice Trigger" 1, "Slice Length" the cell's measures);
    dragging across the cells changes the length of the running roll; the release ends it. The
    arrows move the row by an octave of lengths, from 1/64 up to a last cell of 16 measures.

    The grid only writes and shows the two parameters; either may come from the mouse, the
    panel's slider and button, MIDI, automation or the host, and each change repaints it. A grid
    given no parameter leaves that side alone. Message thread only.
*/
class TrackLoopControl  : public juce::Component,
                          public juce::ChangeListener
{
public:
    TrackLoopControl (MidiParam* lengthParameter, MidiParam* triggerParameter);
    ~TrackLoopControl() override;

    /** The number of cells the width has room for: one per 30 pixels between the arrow zones,
        at most 11; 0 when there is no room for one.
    */
    int getNumCells() const noexcept;

    /** The width of one cell; 0 without cells. */
    float getCellWidth() const noexcept;

    /** The length of the first cell, in measures. */
    float getFirstLength() const noexcept                   { return firstLength; }

    /** The length cell i stands for, in measures. */
    float lengthOfCell (int cell) const noexcept;

    /** "1/64" … "16" for the lengths of the table, empty for any other length. */
    static juce::String labelFor (float length);

    /** Whether "Slice Length" holds this cell's length, so that the cell shows as selected. */
    bool isSelected (int cell) const noexcept;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The grid is opaque at the sizes it draws at, and leaves smaller ones to its parent. */
    void resized() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }

    /** Each end's arrow zone, in pixels. */
    static constexpr int arrowZone = 10;

    /** The narrowest a cell gets, and the most cells a row holds (1/64 to 16 measures). */
    static constexpr int minimumCellWidth = 30, maximumCells = 11;

    /** The shortest and longest loop the arrows reach, in measures. */
    static constexpr float shortestLength = 1.0f / 64.0f, longestLength = 16.0f;

private:
    bool isDrawn() const noexcept;
    int cellAt (float x) const noexcept;
    void setLength (float length);
    void setTrigger (float value);
    void paintArrows (juce::Graphics& g);
    void paintCell (juce::Graphics& g, int cell);

    MidiParam* const lengthParam;
    MidiParam* const triggerParam;
    float firstLength = shortestLength;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrackLoopControl)
};
