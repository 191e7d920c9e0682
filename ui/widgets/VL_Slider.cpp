#include "ui/widgets/VL_Slider.h"

#include "ui/widgets/MidiLearnRequest.h"
#include "ui/widgets/ControlNames.h"

namespace
{
    // Repaints while automation plays, about 30 times a second.
    constexpr int refreshIntervalMilliseconds = 33;

    // Pixels of knob drag (right or up) that cover the whole range.
    constexpr float knobDragPixels = 300.0f;

    // A slider needs this height for its one-line label (12) and a pixel of body; lower ones
    // are grown. The panels' thinnest strips (13-pixel faders) fit it exactly.
    constexpr int smallestSliderHeight = 13;

    constexpr int knobLabelHeight = 12;

    const juce::Colour initialGlowColour { 0xffadd8e6 };

    // The unit text of values shown as a ratio 1 : x; a typed x means 1 - 1/x.
    const juce::String ratioUnits { ":1" };

    const juce::String typedValueCharacters { "0123456789.-" };

    // The typed-value editor is at least this high, so that its text is not cut.
    constexpr int editorHeight = 18;
}

//==============================================================================
VL_Slider::VL_Slider (MidiParam* parameter)
    : ViewTimer (this)
{
    if (parameter == nullptr)
    {
        ownedParam = std::make_unique<MidiParam> ("none", juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f, false));
        parameter = ownedParam.get();
    }

    param = parameter;
    setName (param->getName (shownNameLength));
    setRepaintsOnMouseActivity (true);

    showLearnGlow (*param, *this, glow, 0.0f, initialGlowColour);

    setOpaque (false);
    setWantsKeyboardFocus (false);

    attachToParam();
    startTimer (refreshIntervalMilliseconds);

    refreshFromParam();
}

VL_Slider::~VL_Slider()
{
    stopTimer();

    if (! paramIsGone())
        param->removeChangeListener (this);

    setComponentEffect (nullptr);
    nameLabel.reset();
    attachment.reset();
}

void VL_Slider::attachToParam()
{
    attachment = std::make_unique<ParameterValueWatch> (*param, [this] (float) { repaint(); });
    attachment->sendInitialUpdate();
    param->addChangeListener (this);
}

void VL_Slider::setParameter (MidiParam* newParameter)
{
    if (newParameter == nullptr || newParameter == param)
        return;

    if (! paramIsGone())
        param->removeChangeListener (this);

    setComponentEffect (nullptr);
    nameLabel.reset();

    param = newParameter;
    linked = true;
    attachToParam();

    // The name label followed the old parameter's value: it is made anew for this one.
    updateNameLabel();

    if (param->getValueObject() != nullptr)
    {
        refreshFromParam();
        setEnabled (true);
    }
    else
    {
        setName ("none");
        updateNameLabel();
    }

    repaint();
}

//==============================================================================
void VL_Slider::refreshFromParam()
{
    if (boundValueObject() == nullptr)
        return;

    // The parameter's range is the value object's display range here, so its skew is shared
    // already and needs no copying.
    showLearnGlow (*param, *this, glow);

    if (paramOwner != nullptr)
    {
        setName (param->getName (shownNameLength));

        if (! nameLabelHidden)
            updateNameLabel();
    }

    if (! isMouseHeldOnThis())
        setEnabled (isParamActive());

    repaint();
}

bool VL_Slider::isMouseHeldOnThis() const
{
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.getComponentUnderMouse() == this && source.isDragging())
            return true;

    return false;
}

void VL_Slider::updateNameLabel()
{
    const auto text = hasParameter() ? getName() : juce::String ("Test");
    nameLabelHidden = false;

    if (nameLabel == nullptr)
    {
        nameLabel = std::make_unique<NameAndValueLabel> (this, "SliderName-nameLabel", text);
        nameLabel->addListener (this);
        addAndMakeVisible (*nameLabel);
    }

    nameLabel->setJustificationType (juce::Justification::centred);
    nameLabel->setVisible (true);
    nameLabel->setWantsKeyboardFocus (false);
    nameLabel->setName (text);

    // A value the label shows stays for its second; the label puts the name back itself.
    if (! nameLabel->isShowingValue())
        nameLabel->setText (text, juce::dontSendNotification);

    copyColoursToLabel();
    resized();
}

void VL_Slider::hideNameLabel()
{
    nameLabelHidden = true;

    if (nameLabel != nullptr)
        nameLabel->setVisible (false);
}

void VL_Slider::copyColoursToLabel()
{
    if (nameLabel != nullptr)
        copyAllExplicitColoursTo (*nameLabel);
}

void VL_Slider::linkValueObject (ParameterValueObject* valueObject)
{
    if (valueObject == nullptr || paramIsGone())
    {
        setName ("none");
        updateNameLabel();
        return;
    }

    param->setValueObject (valueObject);
    linked = true;
    refreshFromParam();
    setEnabled (true);
}

//==============================================================================
ParameterValueObject* VL_Slider::boundValueObject() const
{
    return paramIsGone() ? nullptr : param->getValueObject();
}

juce::String VL_Slider::getValueUnits() const
{
    const auto* valueObject = boundValueObject();
    return valueObject != nullptr ? valueObject->getUnits() : juce::String();
}

juce::String VL_Slider::getParamUnits() const
{
    return boundValueObject() != nullptr ? param->getUnits() : juce::String();
}

void VL_Slider::setSkew (double skew)
{
    if (auto* valueObject = boundValueObject())
        valueObject->setSkew (skew);
}

VL_Slider::Shape VL_Slider::getShape() const noexcept
{
    const auto w = (double) getWidth();
    const auto h = (double) getHeight();

    if (! alwaysKnob && (w >= 1.5 * h || (h < smallestDrawnKnobHeight && w > h)))
        return Shape::wide;

    if (! alwaysKnob && h >= 1.5 * w)
        return Shape::tall;

    return Shape::square;
}

bool VL_Slider::isParamActive() const
{
    const auto* valueObject = boundValueObject();
    return valueObject != nullptr
        && ((bool) valueObject->enabledValue.getValue() || (bool) valueObject->gestureValue.getValue());
}

bool VL_Slider::isGestureActive() const
{
    const auto* valueObject = boundValueObject();
    return valueObject != nullptr && (bool) valueObject->gestureValue.getValue();
}

float VL_Slider::automationValue() const
{
    // While automation plays the host value is the automator's base, which a drag moves.
    return paramIsGone() ? 0.0f : param->getValue();
}

float VL_Slider::toDisplayProportion (float x) const
{
    x = std::isfinite (x) ? juce::jlimit (0.0f, 1.0f, x) : 0.0f;

    const auto* valueObject = boundValueObject();

    if (valueObject == nullptr)
        return x;

    const auto skew = valueObject->getFullRange().skew;

    if (skew == 1.0f)
        return x;

    if (x == 0.0f)
        return 0.0f;

    const auto bent = std::pow (x, skew);
    return std::isfinite (bent) ? juce::jlimit (0.0f, 1.0f, bent) : 0.0f;
}

juce::NormalisableRange<float> VL_Slider::getDisplayRange() const
{
    const auto* valueObject = boundValueObject();
    return valueObject != nullptr ? valueObject->getActiveMode().currentRange : juce::NormalisableRange<float>();
}

float VL_Slider::getRangeEnd() const
{
    const auto* valueObject = boundValueObject();
    return valueObject != nullptr ? valueObject->getFullRange().end : 1.0f;
}

//==============================================================================
void VL_Slider::setVisible (bool shouldBeVisible)
{
    ColorShiftingComponent::setVisible (shouldBeVisible);

    // Showing the slider shows its label, unless its owner hid the label.
    if (shouldBeVisible && ! nameLabelHidden)
        updateNameLabel();
    else if (nameLabel != nullptr)
        nameLabel->setVisible (false);
}

void VL_Slider::lookAndFeelChanged()
{
    copyColoursToLabel();
    repaint();
}

void VL_Slider::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (sliderStyle != juce::Slider::RotaryHorizontalVerticalDrag)
    {
        if (nameLabel != nullptr)
            nameLabel->setBounds (0, 0, w, knobLabelHeight);

        return;
    }

    if (h < smallestSliderHeight)
    {
        setSize (w, smallestSliderHeight);
        return;
    }

    if (nameLabel == nullptr)
        return;

    if (getShape() != Shape::square)
    {
        nameLabel->setBounds (0, 0, w, h);
        return;
    }

    // Just above the top of the knob.
    const auto knobTop = (int) (h * 0.5 + 7.5) - (juce::jmin ((h - 15) / 2, w / 2) - 2);
    nameLabel->setBounds (0, knobTop - knobLabelHeight, w, knobLabelHeight);
}

//==============================================================================
bool VL_Slider::canTakeMouse() const
{
    // isEnabled is false while a parent is disabled, too.
    return ! paramIsGone() && hasParameter() && param->getValueObject() != nullptr && isEnabled();
}

void VL_Slider::mouseDown (const juce::MouseEvent& e)
{
    // A click wakes an inactive control; the release or the next refresh puts it back.
    if (! isEnabled())
        setEnabled (true);

    if (! canTakeMouse())
        return;

    if (e.mods.isCtrlDown() && nameLabel != nullptr && nameLabel->isVisible())
    {
        nameLabel->editValue (getTypedValueText(), getEditorBounds());
        return;
    }

    if (e.mods.isRightButtonDown())
    {
        showSliderMenu();
        return;
    }

    if (param->isLearning())
    {
        requestLearn (*param, this);
        return;
    }

    param->beginGesture();
    valueAtMouseDown = automationValue();
    setValueFromMouse (e);
}

void VL_Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (canTakeMouse())
        setValueFromMouse (e);
}

void VL_Slider::mouseUp (const juce::MouseEvent&)
{
    if (paramIsGone())
        return;

    if (! isParamActive())
        setEnabled (false);

    param->endGesture();
}

void VL_Slider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! canTakeMouse())
        return;

    const auto p = toDisplayProportion (param->getDefaultValue());

    param->beginGesture();
    param->setNormalisedValue (p, true, 0.0);
    param->endGesture();
    repaint();
}

void VL_Slider::focusLost (FocusChangeType)
{
    if (! paramIsGone())
        param->endGesture();
}

void VL_Slider::setValueFromMouse (const juce::MouseEvent& e)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (w <= 0.0f || h <= 0.0f || paramIsGone())
        return;

    const auto fromBottom = (h - (float) e.y) / h;
    float v;

    if (sliderStyle == juce::Slider::LinearVertical)
    {
        v = fromBottom;
    }
    else
    {
        switch (getShape())
        {
            case Shape::wide:   v = (float) e.x / w; break;
            case Shape::tall:   v = fromBottom; break;
            case Shape::square:
            default:
            {
                const auto offset = e.getOffsetFromDragStart();
                v = valueAtMouseDown + (float) (offset.x - offset.y) / knobDragPixels;
                break;
            }
        }
    }

    param->setNormalisedValue (juce::jlimit (0.0f, 1.0f, v), true, 0.0);

    // The caption shows the value the hand sets, whether or not a host hears of the change.
    if (nameLabel != nullptr && nameLabel->isVisible())
        nameLabel->showValue();

    repaint();
}

//==============================================================================
void VL_Slider::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! paramIsGone())
        refreshFromParam();
}

void VL_Slider::timerCallback()
{
    if (paramIsGone())
        setComponentEffect (nullptr);
    else if (param->getValueObject() != nullptr && param->isAutomationPlaying())
        repaint();
}

juce::String VL_Slider::getTypedValueText() const
{
    if (boundValueObject() == nullptr)
        return {};

    const auto value = (double) param->getValueObject()->getValue();

    if (getParamUnits() == ratioUnits)
    {
        const auto ratio = 1.0 / (1.0 - value);
        return std::isfinite (ratio) ? NameAndValueLabel::numberText (ratio) + ratioUnits : juce::String();
    }

    return (NameAndValueLabel::numberText (value) + " " + getValueUnits()).trim();
}

juce::Rectangle<int> VL_Slider::getEditorBounds() const
{
    const auto label = nameLabel->getBounds();
    const auto h = juce::jmin (getHeight(), juce::jmax (editorHeight, label.getHeight()));
    const auto y = juce::jlimit (0, getHeight() - h, label.getCentreY() - h / 2);
    return { 0, y, getWidth(), h };
}

void VL_Slider::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    // The offered text unchanged writes nothing, so that the rounding of the shown value never
    // moves the parameter.
    if (editor.getText() != nameLabel->getOfferedText())
        applyTypedValue (editor.getText());

    resized();
}

void VL_Slider::applyTypedValue (const juce::String& typedText)
{
    // The editor offers the value with its unit; the unit may stay when a number is typed.
    auto typed = typedText.trim();

    for (const auto& units : { getParamUnits(), getValueUnits() })
        if (units.isNotEmpty() && typed.endsWith (units))
            typed = typed.dropLastCharacters (units.length()).trimEnd();

    if (! typed.containsOnly (typedValueCharacters))
        return;

    const auto x = typed.getDoubleValue();

    // A ratio of 0 has no value, and no text may write one that is not finite.
    if (getParamUnits() == ratioUnits && x == 0.0)
        return;

    const auto target = (float) (getParamUnits() == ratioUnits ? 1.0 - 1.0 / x : x);

    if (std::isfinite (target) && ! paramIsGone())
        param->setUnitValue (target);
}
