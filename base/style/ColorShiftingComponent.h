#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The base of the program's panels and widgets: a component that tints itself from its parent.

    When a subclass paints it first calls updateShiftedColours, which takes the parent's scheme
    colours, turns their hue a little (more the further the component sits from the centre of its
    display), raises their saturation and lowers their brightness a little, and sets the results
    on this component. Children read them in turn, so nested panels drift further than their
    parents.
*/
class ColorShiftingComponent  : public juce::Component
{
public:
    ColorShiftingComponent();
    ~ColorShiftingComponent() override;

    /** Returns c turned by (extraHue + hueShift) × amount, saturated and darkened by this
        component's factors. Changes nothing in the component.
    */
    juce::Colour shiftColour (juce::Colour c, float extraHue, float amount) const;

    /** Recomputes hueShift from where the component is on screen and sets the shifted colours of
        its parent on it. Does nothing while the component has no parent.
    */
    void updateShiftedColours();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void childrenChanged() override;

    /** Hue turn applied by shiftColour; recomputed by every updateShiftedColours. */
    float hueShift = 0.01f;

    /** Factor on the saturation of every shifted colour. */
    float saturationFactor = 1.01f;

    /** Factor on the brightness of every shifted colour. */
    float brightnessFactor = 0.95f;

    /** Hue turn added to the distance-based turn. */
    float hueOffset = 0.02f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorShiftingComponent)
};
