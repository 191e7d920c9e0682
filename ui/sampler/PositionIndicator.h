#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SamplePlayer;

/**
    A marker over a sample player's waveform for one of its play points (or one of its two loop
    points): a thin line with the point's number in a flag at the top.

    The waveform view owns it and places it over its value with `updatePosition`. Dragging it
    sideways moves the point; Delete or Backspace without shift, control or alt clears the play
    point. Message thread; the player is held weakly, and without it the marker stays hidden and
    changes nothing.
*/
class PositionIndicator  : public juce::Component
{
public:
    /** What the marker shows: a play point, or the loop start (index 0) or end (index 1). */
    enum Mode
    {
        playPointMode = 0,
        loopPointMode = 1
    };

    PositionIndicator (SamplePlayer& player, int index);
    ~PositionIndicator() override;

    void setMode (Mode newMode) noexcept                { mode = newMode; }
    Mode getMode() const noexcept                       { return mode; }
    int getIndex() const noexcept                       { return index; }

    /** The point as a share of the clip; negative while unset, 0 for an index the mode lacks. */
    float getValue() const noexcept;

    /** Puts the marker over its value in a parent that shows the share viewLength of the clip
        from viewStart: hidden while the point is unset or outside that range, and while the
        player records.
    */
    void updatePosition (float viewStart, float viewLength);

    /** The marker's width; its line runs down its middle. */
    static constexpr int markerWidth = 20;

    /** The parent draws its waveform this far in from each side. */
    static constexpr int parentMargin = 4;

    /** The marker leaves this much of the parent free above and below it. */
    static constexpr int verticalInset = 5;

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

private:
    void setValue (float value) noexcept;

    juce::WeakReference<SamplePlayer> player;
    const int index;
    Mode mode = playPointMode;

    // The parent's visible range at the last placement, for dragging.
    float shownStart = 0.0f, shownLength = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PositionIndicator)
};
