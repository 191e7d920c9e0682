#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/widgets/NameAndValueLabel.h"
#include "ui/widgets/ParamLinkableComponent.h"
#include "ui/widgets/ParameterValueWatch.h"
#include "params/model/MidiParam.h"
#include "ui/widgets/ViewTimer.h"

/**
    The program's one continuous control: a knob, a bar or a fader bound to a MidiParam.

    It holds no value of its own. It shows the parameter's value and, when dragged, writes the
    parameter through the parameter's own mapping, quantisation and automation rules; a
    double-click returns it to the default, a ctrl-click types a value into the name label, a
    right-click opens the slider menu. Its shape decides what it is: at least 1.5 times as wide as
    high a horizontal bar, as high as wide a vertical bar, anything else a knob (or always a knob
    with alwaysKnob); any style but RotaryHorizontalVerticalDrag is a fader. The glow and a tint
    show the parameter's MIDI-learn state.

    A slider made without a parameter creates and owns a stand-alone one named "none" and counts as
    having no parameter (a translucent, inert placeholder) until a value object is linked to it or
    it is re-linked; a parameter handed in stays its owner's and is held weakly: once it has gone
    the slider draws no body (its caption keeps the name), drops its glow at its next tick and
    takes no input or menu result. Message thread only: changes made on
    other threads arrive through the parameter's change messages and the attachment's callback.
*/
class VL_Slider  : public ColorShiftingComponent,
                   public juce::ChangeListener,
                   public ParamLinkableComponent,
                   public juce::SettableTooltipClient,
                   protected ViewTimer,
                   public juce::Label::Listener
{
public:
    explicit VL_Slider (MidiParam* parameter);
    ~VL_Slider() override;

    //==============================================================================
    /** Reads the parameter's learn state, name and enabled state anew and repaints; the reaction
        to every change message of the parameter. Nothing without a value object.
    */
    void refreshFromParam();

    /** Creates the name label if missing, gives it the slider's name and shows it. */
    void updateNameLabel();

    /** Hides the name label; it stays hidden, also when the slider is shown or its parameter
        renamed, until updateNameLabel shows it again.
    */
    void hideNameLabel();

    /** Writes the proportion the mouse position gives (see the class description). */
    void setValueFromMouse (const juce::MouseEvent& e);

    /** Hands a value object to the parameter and enables the slider; null names it "none". */
    void linkValueObject (ParameterValueObject* valueObject);

    /** Binds the slider to another parameter (nothing when it is the bound one already); a
        parameter without a value object leaves the slider captioned "none". The parameter stays
        its owner's.
    */
    void setParameter (MidiParam* newParameter);

    /** The bound parameter; null once it has gone. */
    MidiParam* getMidiParam() const noexcept                { return param.get(); }

    /** Opens the slider menu at the mouse (a right-click does); nothing without a display. */
    void showSliderMenu();

    /** Counts the slider as having a parameter from now on (after a re-link). */
    void markLinked() noexcept                              { linked = true; }

    /** False for a slider made without a parameter until something is linked to it. */
    bool hasParameter() const noexcept                      { return ownedParam == nullptr || linked; }
    NameAndValueLabel* getNameLabel() const noexcept        { return nameLabel.get(); }

    /** The value object's unit text; empty without a value object. */
    juce::String getValueUnits() const;

    /** The parameter's unit text; empty without a value object. */
    juce::String getParamUnits() const;

    /** Sets the skew of the value object's display range; nothing without a value object. */
    void setSkew (double skew);


    //==============================================================================
    /** What the shape makes of a RotaryHorizontalVerticalDrag slider. */
    enum class Shape { wide, tall, square };

    /** The shape the drag rule, the painting and the label layout use. A strip lower than a
        knob can be drawn in is wide whenever it is wider than high.
    */
    Shape getShape() const noexcept;

    /** Below this height a knob has no room to be drawn. */
    static constexpr int smallestDrawnKnobHeight = 20;

    /** The value object's enabled or gesture flag is set. */
    bool isParamActive() const;
    bool isGestureActive() const;

    /** The proportion a drag starts from while automation plays (else the host value). */
    float automationValue() const;

    /** x within 0..1 bent by the display range's skew (0 for anything not a number). */
    float toDisplayProportion (float x) const;

    /** The value object's second range of its active mode, the sub-range the knob shows. */
    juce::NormalisableRange<float> getDisplayRange() const;

    /** The end of the value object's display range of its active mode. */
    float getRangeEnd() const;

    /** The working colours of the last paint, for subclasses that paint their own look. */
    juce::Colour getFillColour() const noexcept             { return fillColour; }
    juce::Colour getMidColour() const noexcept              { return midColour; }
    juce::Colour getDarkColour() const noexcept             { return darkColour; }

    //==============================================================================
    juce::Slider::SliderStyle sliderStyle = juce::Slider::RotaryHorizontalVerticalDrag;
    bool alwaysKnob = false;

    /** Keeps the name label's text horizontal even on a tall slider. */
    bool horizontalText = false;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void setVisible (bool shouldBeVisible) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void labelTextChanged (juce::Label*) override       {}
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    /** Writes typed text as a value: a number, optionally followed by the parameter's unit;
        other text, and text that is not a finite number, is refused.
    */
    void applyTypedValue (const juce::String& typed);

    /** The value as the typed-value editor offers it: with the decimals the label shows and
        the unit (a ratio as "x:1").
    */
    juce::String getTypedValueText() const;

protected:
    /** Repaints while automation plays. */
    void timerCallback() override;

private:
    void attachToParam();

    /** The bound parameter was deleted under the slider. */
    bool paramIsGone() const noexcept                   { return param == nullptr; }

    /** The bound parameter's value object; null without one or once the parameter has gone. */
    ParameterValueObject* boundValueObject() const;

    bool canTakeMouse() const;
    bool isMouseHeldOnThis() const;
    void copyColoursToLabel();
    juce::Rectangle<int> getEditorBounds() const;

    // Painting (VL_SliderPainting.cpp).
    void updateWorkingColours (bool isHovering, bool isDisabled);
    void paintBar (juce::Graphics& g, bool upright);
    void paintBarValue (juce::Graphics& g, juce::Rectangle<float> value, juce::Rectangle<float> band,
                        juce::Point<float> gradientCentre, bool hasBand, float bandSpan);
    void paintKnob (juce::Graphics& g);
    void paintLargeKnob (juce::Graphics& g, juce::Rectangle<float> knob, float angle, float proportion);
    void paintSmallKnob (juce::Graphics& g, juce::Rectangle<float> knob, float angle);
    void paintFader (juce::Graphics& g);
    void paintWideFader (juce::Graphics& g, float v);
    void paintUprightFader (juce::Graphics& g, float v);
    juce::Point<float> getLightOffset (juce::Rectangle<float> knob, float xFactor, float yFactor) const;

    std::unique_ptr<MidiParam> ownedParam;
    juce::WeakReference<MidiParam> param;

    // The glow drawn round the slider: its own copy of the parameter's.
    MidiGlowEffect glow;
    bool linked = false;
    std::unique_ptr<ParameterValueWatch> attachment;
    float valueAtMouseDown = 0.0f;
    std::unique_ptr<NameAndValueLabel> nameLabel;
    bool nameLabelHidden = false;

    juce::Colour darkColour, midColour, fillColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_Slider)
};
