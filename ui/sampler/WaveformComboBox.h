#pragma once

#include "dsp/oscillators/LFO_Generator.h"
#include "ui/widgets/VL_IconComboBox.h"

/**
    The wave-shape selector: an icon combo box whose choices are pictures of an oscillator's
    shapes in its shape order (sine, falling ramp, rising ramp, triangle, square, and the style
    sheet's noise icon for the random walk), so the selected index is an `LfoShape`.

    The pictures are drawn from an oscillator of its own, at its defaults, one point per pixel
    column; every resize to a real size draws them anew. Selection and its change message are
    the base class's. Message thread.
*/
class WaveformComboBox  : public VL_IconComboBox
{
public:
    explicit WaveformComboBox (const juce::String& name);
    ~WaveformComboBox() override;

    void resized() override;

    /** The oscillator whose settings shape the pictures. */
    LFO_Generator& getShapeSource() noexcept        { return shapeSource; }

    /** Draws the six pictures anew at the current size; nothing while the box has no area. */
    void rebuildIcons();

private:
    LFO_Generator shapeSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformComboBox)
};
