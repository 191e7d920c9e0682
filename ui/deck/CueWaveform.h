#pragma once

#include "ui/sampler/WaveformViewer.h"
#include "ui/widgets/WeakProcessor.h"

class Turntable;

/**
    The strip above the cue buttons: the waveform view of the deck's focused sample player. It
    draws a background and border when tall, a centre line with the player's position when
    short, and nothing when narrow. The clicks belong to the cue panel, so a press, a drag and
    a release do nothing here; drops and drag highlighting are the waveform view's.

    The panel hands a new focused player on (`setSamplePlayer`). A player may leave the deck
    before that message arrives: the strip reads a player only while the deck still holds it.
    The deck and the player are held weakly; with either gone the strip shows no player.
*/
class CueWaveform  : public WaveformViewer
{
public:
    /** The strip of a deck (or none), built on the deck's focused player. */
    explicit CueWaveform (Turntable* deck);

    void mouseDown (const juce::MouseEvent&) override   {}
    void mouseDrag (const juce::MouseEvent&) override   {}
    void mouseUp (const juce::MouseEvent&) override     {}
    void paint (juce::Graphics& g) override;
    /** Lays out nothing (the strip shows no children); the strip is opaque only in the form
        that fills it.
    */
    void resized() override;
    void timerCallback() override                       { repaint(); }

    /** The strip's player while the deck still holds it as its focused one, else none. */
    SamplePlayer* getShownPlayer() const noexcept;

private:
    void paintCompact (juce::Graphics& g);

    const WeakProcessor<Turntable> deck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueWaveform)
};
