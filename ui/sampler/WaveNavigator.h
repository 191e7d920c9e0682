#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SamplePlayer;

/**
    The overview strip under a long clip's waveform: the whole clip's level outline with the part
    the waveform view shows framed on it.

    Dragging the frame moves it, a click elsewhere centres it there, the mouse wheel widens or
    narrows it round the pointer and a double-click shows the whole clip again. Every change of
    the range is a change message; the waveform view reads the range back. Message thread; the
    player is held weakly, and without it the strip draws no outline.
*/
class WaveNavigator  : public juce::Component,
                       public juce::ChangeBroadcaster
{
public:
    explicit WaveNavigator (SamplePlayer& player);
    ~WaveNavigator() override;

    /** The shown part of the clip, as shares of its length. */
    double getVisibleStart() const noexcept             { return visibleStart; }
    double getVisibleLength() const noexcept            { return visibleLength; }

    /** Sets the shown part, kept inside the clip and at least `minimumLength` long (a
        non-finite value leaves the range as it is); a change is announced.
    */
    void setVisibleRange (double start, double length);

    /** The shortest part the strip lets the view show. */
    static constexpr double minimumLength = 0.01;

    /** How much one wheel notch widens or narrows the shown part. */
    static constexpr double wheelZoomStep = 0.2;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    double shareAt (float x) const noexcept;

    juce::WeakReference<SamplePlayer> player;
    double visibleStart = 0.0, visibleLength = 1.0;

    // The range's start when the press began, and the share under the press.
    double startAtPress = 0.0, shareAtPress = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveNavigator)
};
