#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/widgets/ParamLinkableComponent.h"
#include "ui/widgets/ParameterValueWatch.h"
#include "params/model/MidiParam.h"

/**
    The program's on/off control, bound to a MidiParam whose value is its state (0 off, anything
    else on).

    A toggle flips the value on each press; a momentary button (the parameter's MIDI mode 2) sets
    it while held. Every gesture a press begins, its release ends. In learn mode a click selects
    the parameter for MIDI learn; a right-click offers the trigger menu. The glow shows learning
    and playing automation; the body shows the parameter's icon, or its name without one.

    The parameter is its owner's and is held weakly. A button given no parameter, or one without
    value object, is inert: it paints nothing and ignores clicks; so is one whose parameter has
    gone, which also lets go of its glow. Message thread only.
*/
class VL_Button  : public ColorShiftingComponent,
                   public juce::ChangeListener,
                   public juce::SettableTooltipClient,
                   public juce::KeyListener,
                   public ParamLinkableComponent
{
public:
    explicit VL_Button (MidiParam* parameter);
    ~VL_Button() override;

    /** The bound parameter; null once it has gone. */
    MidiParam* getMidiParam() const noexcept            { return param.get(); }

    /** A button without an icon draws its parameter's name in this font, on one line of this
        area (narrowed to the framework's smallest horizontal scale where it must be).
    */
    static constexpr float nameFontHeight = 10.0f;
    juce::Rectangle<int> getNameArea() const noexcept;

    /** Stores the framework's connected-edge flags; any edge makes the body rectangular. */
    void setConnectedEdges (int edgeFlags);
    int getConnectedEdges() const noexcept              { return connectedEdges; }

    void setMomentary (bool shouldBeMomentary);
    bool isMomentary() const noexcept;

    /** Reads the learn and automation state, the colour and the name anew, and repaints. The
        body takes the parameter's colour unless the owner has set one of its own, which holds.
    */
    void refreshFromParam();

    /** The colour the icon or name is drawn in now (off or on, scheme brightness applied). */
    juce::Colour getIconColour() const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override                             {}

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    using ColorShiftingComponent::keyPressed;
    using ColorShiftingComponent::keyStateChanged;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override          { return false; }
    bool keyStateChanged (bool, juce::Component*) override                       { return false; }

private:
    bool isUsable() const noexcept;
    void takeParameterColour();
    bool isOn() const;
    juce::Colour getIconColour (const juce::DrawablePath& icon) const;
    void drawIcon (juce::Graphics& g, juce::DrawablePath& icon, juce::Colour colour, int margin);
    void drawName (juce::Graphics& g, juce::Colour colour);

    /** The room an icon keeps from each edge; the name keeps half of it. */
    int edgeMargin() const noexcept;

    juce::WeakReference<MidiParam> param;
    std::unique_ptr<ParameterValueWatch> attachment;

    // The glow drawn round the button: its own copy of the parameter's.
    MidiGlowEffect glow;
    int connectedEdges = juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;

    // The body colour the button last took from its parameter.
    juce::Colour takenColour;

    // Whether the current press began a gesture, which its release then ends.
    bool pressActed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_Button)
};
