#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

class ChanceSequence;

/**
    The step editor of a chance sequence: one bar as sixteen columns over four beat bands, each
    column's bar as high as its step's chance (0 at the bottom, 1 at the top). A press or drag
    sets the chance of the column under the mouse from its height, so a drag across the editor
    draws every column it passes. The last step that fired is highlighted, and a thin line marks
    the host's place in the bar.

    Chances outside 0..1 (from a preset) are drawn clamped and stored as they are. Narrower than
    80 pixels the editor draws nothing. Repaints ten times a second; the sequence is not owned
    and must outlive the editor. Message thread; the sequence's values are atomics.
*/
class ChanceSequenceUI  : public ColorShiftingComponent,
                          private juce::Timer
{
public:
    explicit ChanceSequenceUI (ChanceSequence& sequenceToEdit);
    ~ChanceSequenceUI() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    /** Sets the chance of the column under the mouse; nothing left or right of the editor. */
    void setStepFromMouse (const juce::MouseEvent& e);

    static constexpr int tickIntervalMs = 100;
    static constexpr int narrowestDrawn = 80;

private:
    void timerCallback() override                           { repaint(); }
    void paintBackground (juce::Graphics& g, juce::Colour dark, juce::Colour light);
    void paintColumns (juce::Graphics& g, juce::Colour light, bool lightTheme);
    void paintPlayHead (juce::Graphics& g);
    void paintCaptions (juce::Graphics& g);

    ChanceSequence& sequence;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChanceSequenceUI)
};
