#pragma once

#include "ui/widgets/VL_Slider.h"

/*  The slider's right-click menu: re-linking to another parameter of the same owner, MIDI learn,
    beat or pitch quantisation, the base key and inversion. The menu is built from the parameter's
    state at each click; its results are decoded by range.
*/
namespace SliderMenu
{
    /** Result codes, and the bases of the ranges the handler decodes. */
    enum Results
    {
        invertItem = 11,
        parameterBase = 40000,
        scaleBase = 50000,
        beatBase = 60000,
        keyBase = 70000,
        rangeSize = 10000
    };

    /** The icon set's entries the submenus show. */
    enum Icons
    {
        parameterIcon = 72,
        learnIcon = 51,
        quantisationIcon = 53,
        invertIcon = 32
    };

    /** The rhythm table (scale false) or the scale table (scale true), current setting ticked. */
    juce::PopupMenu buildQuantizationMenu (int current, bool scale);

    /** The "Parameter" submenu of the owner's parameters; empty without an owner. */
    juce::PopupMenu buildParameterMenu (ObjectWithParamArray* owner, const MidiParam& param);

    /** The whole menu for a slider with a value object. */
    juce::PopupMenu buildSliderMenu (VL_Slider& slider);

    /** Acts on a result; nothing without a slider, for results of 0 or less and for unknown ones. */
    void sliderMenuCallback (int result, VL_Slider* slider);

    /** The scale table: each scale's name and 12-bit semitone mask (bit s for s semitones above the base key), in menu order. */
    struct Scale
    {
        const char* name;
        int mask;
    };

    extern const Scale scales[18];
}
