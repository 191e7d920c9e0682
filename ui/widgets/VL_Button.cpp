/*
 * Binds a clickable face to a parameter: presses write the parameter's value inside a gesture, and
 * changes come back as repaints through the value watch or as a full refresh through the change
 * listener. No on/off state is stored here; isOn reads the value object each time, so painting and
 * the mouse handlers follow the parameter. isUsable guards painting, refreshing and clicks because
 * the weakly held parameter can go while the button lives, and the private helpers rely on that
 * check. mouseDown and mouseUp share pressActed, which tells the release whether the press opened
 * a gesture.
 */
#include "ui/widgets/VL_Button.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "ui/widgets/MidiLearnRequest.h"
#include "ui/widgets/ParameterIcons.h"
#include "ui/widgets/ControlNames.h"

namespace
{
    constexpr int momentaryMode = 2;
    constexpr int toggleMode = 1;

    constexpr float automationGlowRadius = 3.0f;

    // The button's unpressed body is a faint wash of the parameter's colour.
    constexpr float bodyAlphaFactor = 0.15f;

    constexpr juce::uint8 iconStrokeAlpha = 76;

    // Icons keep clear of the scheme: dark on light schemes, bright on dark ones.
    constexpr float lightSchemeIconBrightness = 0.25f;
    constexpr float darkSchemeIconBrightness = 0.75f;
    constexpr float plainIconSaturation = 0.25f;

    // The off state of a parameter with the alternate colour.
    constexpr float offStateHueTurn = 0.1f;
    constexpr float offStateBrightness = 0.8f;

    // Scales the existing alpha instead of replacing it, so a translucent colour stays
    // proportionally fainter: alpha 200 times 0.15 gives 30. The cap at 255 keeps a factor above 1
    // from wrapping round in the cast to uint8.
    juce::Colour withAlphaTimes (juce::Colour c, float factor)
    {
        return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * factor)));
    }
}

//==============================================================================
VL_Button::VL_Button (MidiParam* parameter)
    : param (parameter)
{
    // A button without a parameter and value object has nothing to show or change; panels
    // build one when their object has fewer parameters than they show.
    if (! isUsable())
        return;

    setName (param->getName (shownNameLength));
    setRepaintsOnMouseActivity (true);

    const auto c = param->getValueObject()->getColour();
    setColour (juce::TextButton::buttonOnColourId, withAlphaTimes (c, 0.5f));
    takenColour = withAlphaTimes (c, bodyAlphaFactor);
    setColour (juce::TextButton::buttonColourId, takenColour);

    // Covers value changes alone; changes of colour, name or learn state arrive through the change
    // listener registered below.
    attachment = std::make_unique<ParameterValueWatch> (*param, [this] (float) { repaint(); });
    attachment->sendInitialUpdate();
    param->addChangeListener (this);
    refreshFromParam();
}

VL_Button::~VL_Button()
{
    // The component keeps only a plain pointer to its effect, and glow is a member that is
    // destroyed before the Component base, so the effect is detached first. The watch goes next,
    // because its callback captures this.
    setComponentEffect (nullptr);
    attachment.reset();

    // The weak reference reads null if the parameter was destroyed first; there is then no
    // broadcaster left to unregister from.
    if (param != nullptr)
        param->removeChangeListener (this);
}

bool VL_Button::isUsable() const noexcept
{
    return param != nullptr && param->getValueObject() != nullptr;
}

// Dereferences the parameter and its value object unchecked, so callers must have passed isUsable
// first.
bool VL_Button::isOn() const
{
    return param->getValueObject()->getValue() > 0.0f;
}

//==============================================================================
void VL_Button::setConnectedEdges (int edgeFlags)
{
    if (edgeFlags != connectedEdges)
    {
        connectedEdges = edgeFlags;
        repaint();
    }

    // Written even when the flags have not changed: connectedEdges starts as top and bottom, so a
    // first call with just those flags skips the branch above but must still set the property.
    getProperties().set ("square", edgeFlags != 0);
}

void VL_Button::setMomentary (bool shouldBeMomentary)
{
    if (param != nullptr)
        param->setMidiMode (shouldBeMomentary ? momentaryMode : toggleMode);
}

// Any MIDI mode other than 2 counts as toggle, and so does a missing parameter.
bool VL_Button::isMomentary() const noexcept
{
    return param != nullptr && param->getMidiMode() == momentaryMode;
}

void VL_Button::refreshFromParam()
{
    if (! isUsable())
    {
        setComponentEffect (nullptr);
        return;
    }

    if (param->isAutomationPlaying())
        showLearnGlow (*param, *this, glow, automationGlowRadius,
                       findColour (StyleSheet::schemeOutlineId).interpolatedWith (idleGlowColour, 0.5f));
    else
        showLearnGlow (*param, *this, glow);

    takeParameterColour();

    if (paramOwner != nullptr)
        setName (param->getName (shownNameLength));

    repaint();
}

// Tells the two kinds of body colour apart by comparing the current one with takenColour. If the
// parameter goes from red to blue, the body still equals the red taken last and follows; a green
// set by the owner differs from it and stays.
void VL_Button::takeParameterColour()
{
    // A body colour the owner gave the button holds; only one taken from the parameter follows it.
    if (isColourSpecified (juce::TextButton::buttonColourId) && findColour (juce::TextButton::buttonColourId) != takenColour)
        return;

    // Must be stored together with the button colour, or the next refresh would mistake the
    // parameter's colour for one set by the owner.
    takenColour = param->getValueObject()->getColour();
    setColour (juce::TextButton::buttonColourId, takenColour);
    setColour (StyleSheet::schemeRaisedId, takenColour);
}

void VL_Button::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshFromParam();
}

//==============================================================================
void VL_Button::mouseDown (const juce::MouseEvent& e)
{
    // Cleared before any early return, so a press that is refused or handled as a trigger click
    // leaves nothing for the release to end.
    pressActed = false;

    // isEnabled is false while a parent is disabled, too.
    if (! isUsable() || ! isEnabled())
        return;

    if (handleTriggerClick (*param, *this, e.mods))
        return;

    pressActed = true;

    // A momentary button that is already on skips this branch and is switched off by the toggle
    // code below; its release then finds it off and only ends the gesture.
    if (isMomentary() && ! isOn())
    {
        param->beginGesture();
        param->setNormalisedValue (1.0f, true, 0.0);
        return;
    }

    const auto p = param->getProportion();
    param->beginGesture();
    param->setNormalisedValue (p == 0.0f ? 1.0f : 0.0f, false, 0.0);
    repaint();
}

void VL_Button::mouseUp (const juce::MouseEvent& e)
{
    if (! isUsable())
        return;

    // The buttons are up now: a right button released shows no second menu.
    if (handleTriggerClick (*param, *this, e.mods.withoutMouseButtons()))
        return;

    // Reading and clearing the flag in one step means a second release without a new press cannot
    // end the gesture again.
    if (! std::exchange (pressActed, false))
        return;

    // The return to 0 is written before endGesture, so it still belongs to the gesture the press
    // began.
    if (isMomentary() && isOn())
        param->setNormalisedValue (0.0f, true, 0.0);

    param->endGesture();
    repaint();
}

//==============================================================================
juce::Colour VL_Button::getIconColour() const
{
    if (! isUsable())
        return {};

    juce::DrawablePath off, on;
    makeOffIcon (*param->getValueObject(), off);
    makeOnIcon (*param->getValueObject(), on);
    return getIconColour (isOn() && ! on.getPath().isEmpty() ? on : off);
}

// Works in a fixed order: pick a base colour, limit its brightness for the scheme, limit the
// saturation when there is no icon, then adjust for the state. A base saturation of 0.6 becomes
// 1.0 when on (1.2 capped) and about 0.3 when off.
juce::Colour VL_Button::getIconColour (const juce::DrawablePath& icon) const
{
    const auto own = param->getValueObject()->getColour();
    const auto hasIcon = icon.getPath().getLength() > 0.0f;

    // A fully transparent parameter colour means none is set; the icon's own fill stands in for
    // it, or the scheme's text colour when a name is drawn.
    auto c = ! own.isTransparent() ? own
                                   : (hasIcon ? icon.getFill().colour : findColour (StyleSheet::schemeTextId));

    c = isLightScheme() ? c.withBrightness (juce::jlimit (0.0f, lightSchemeIconBrightness, c.getBrightness()))
                        : c.withBrightness (juce::jlimit (darkSchemeIconBrightness, 1.0f, c.getBrightness()));

    // Applied before the state step, so a name reaches a saturation of at most about 0.5 when on
    // and 0.125 when off.
    if (icon.getPath().isEmpty() && c.getSaturation() > plainIconSaturation)
        c = c.withSaturation (plainIconSaturation);

    if (isOn())
        return c.withSaturation (juce::jmin (1.0f, c.getSaturation() * 2.0f));

    c = c.withSaturation (c.getSaturation() * 0.5f);

    // Replaces the brightness limited for the scheme above. The hue wraps at 1, so 0.95 turns to
    // 0.05.
    return param->usesOffStateColour() ? c.withRotatedHue (offStateHueTurn).withBrightness (offStateBrightness) : c;
}

void VL_Button::paint (juce::Graphics& g)
{
    if (! isUsable())
        return;

    updateShiftedColours();

    juce::DrawablePath off, on;
    makeOffIcon (*param->getValueObject(), off);
    makeOnIcon (*param->getValueObject(), on);
    // Without an on icon the off icon serves both states and only its colour tells them apart.
    // Both drawables are local to this call, so the recolouring in drawIcon does not build up from
    // one paint to the next.
    auto& icon = isOn() && ! on.getPath().isEmpty() ? on : off;

    drawButtonShape (g, *this, isMouseOverOrDragging (true), isMouseButtonDown(), isOn());

    const auto colour = getIconColour (icon);

    if (icon.getPath().getLength() > 0.0f)
        drawIcon (g, icon, colour, edgeMargin());
    else if (getWidth() > 9 && getHeight() > 9)
        drawName (g, colour);
}

void VL_Button::drawIcon (juce::Graphics& g, juce::DrawablePath& icon, juce::Colour colour, int margin)
{
    icon.setFill (colour.interpolatedWith (icon.getFill().colour, 0.5f));
    icon.setStrokeFill (colour.interpolatedWith (icon.getStrokeFill().colour, 0.5f).withAlpha (iconStrokeAlpha));
    icon.setStrokeType (juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    const juce::Rectangle<int> area (margin, margin, getWidth() - 2 * margin, getHeight() - 2 * margin);
    icon.drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// A fifth of the shorter side: a 40 by 20 button gives 4, leaving an icon 32 by 12 and a name area
// of 36 by 16 starting at 2, 2.
int VL_Button::edgeMargin() const noexcept
{
    return juce::jmin (getHeight() / 5, getWidth() / 5);
}

juce::Rectangle<int> VL_Button::getNameArea() const noexcept
{
    const auto margin = edgeMargin();
    return { margin / 2, margin / 2, getWidth() - margin, getHeight() - margin };
}

void VL_Button::drawName (juce::Graphics& g, juce::Colour colour)
{
    // Hue and saturation still show the state, while the brightness is the text colour's.
    g.setColour (colour.withBrightness (findColour (StyleSheet::schemeTextId).getBrightness()));
    g.setFont (readableFont (juce::Font (nameFontHeight), *this));
    g.drawFittedText (param->getName (shownNameLength), getNameArea(), juce::Justification::centred, 1);
}
