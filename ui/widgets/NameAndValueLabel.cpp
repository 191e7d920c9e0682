#include "ui/widgets/NameAndValueLabel.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "ui/widgets/VL_Slider.h"

namespace
{
    // The label draws no box of its own: the slider beneath shows through.
    const juce::Colour noColour { juce::Colours::transparentBlack };

    // The typeface the look-and-feel gives for a plain font of this height.
    constexpr float typefaceProbeHeight = 12.0f;

    // Values this close to 0 or past 1 are plain numbers rather than fractions.
    constexpr double fractionTolerance = 0.0001;

    // The quantise kind that rounds to whole numbers.
    constexpr int wholeNumberKind = 6;

    // A semitone range that reaches past two octaves upwards from 0 is a pitch, shown as a note.
    constexpr float transposeLimit = 24.0f;

    // A tall label is at least this many times as high as wide.
    constexpr float tallAspect = 1.5f;

    constexpr int smallestTextWidth = 10;

    // Room the editor leaves around its text, in pixels.
    constexpr int editorMargin = 4;

    bool isPowerOfTwoAbove (double x, int lowest)
    {
        const auto n = juce::roundToInt (x);
        return n >= lowest && juce::isPowerOfTwo (n);
    }
}

juce::String NameAndValueLabel::numberText (double d)
{
    // Beyond this a whole number no longer fits the 64-bit integer the text is made from.
    constexpr double largestWholeNumber = 9.0e18;

    if (! std::isfinite (d) || std::abs (d) > largestWholeNumber)
        return juce::String (d);

    if (d == std::floor (d))
        return juce::String ((juce::int64) d);

    const auto magnitude = std::abs (d);

    if (magnitude > 10.0)
        return juce::String ((juce::int64) d);

    return juce::String (d, magnitude > 1.0 ? 1 : 2);
}

//==============================================================================
NameAndValueLabel::NameAndValueLabel (VL_Slider* owner, const juce::String& labelName, const juce::String& text)
    : juce::Label (labelName, text),
      slider (owner)
{
    setJustificationType (juce::Justification::centred);

    // Presses go to the slider underneath; only the text editor a ctrl-click opens takes them.
    setInterceptsMouseClicks (false, false);

    setColour (juce::Label::backgroundColourId, noColour);
    setColour (juce::Label::outlineColourId, noColour);

    auto& defaultLook = juce::LookAndFeel::getDefaultLookAndFeel();
    setFont (juce::Font (defaultLook.getTypefaceForFont (juce::Font (typefaceProbeHeight))).withHeight (plainFontHeight));

    setColour (juce::TextEditor::textColourId, findColour (juce::TextEditor::textColourId));
    setColour (juce::TextEditor::focusedOutlineColourId, noColour);
    setWantsKeyboardFocus (false);
    setName (labelName);
    setSize (50, 10);

    if (slider != nullptr && slider->getMidiParam() != nullptr)
    {
        // No initial update: the label starts with the name, and shows a value after a change.
        attachment = std::make_unique<ParameterValueWatch> (*slider->getMidiParam(), [this] (float v)
        {
            if (! std::isnan (v))
                showValue();
        });
    }
}

NameAndValueLabel::~NameAndValueLabel()
{
    attachment.reset();
    stopTimer();
}

void NameAndValueLabel::setName (const juce::String& newName)
{
    nameText = newName;
    juce::Label::setName (newName);
}

//==============================================================================
void NameAndValueLabel::showValue()
{
    // A new text would close the editor and throw away what is being typed.
    if (slider == nullptr || ! slider->hasParameter() || isBeingEdited())
        return;

    auto* param = slider->getMidiParam();

    if (param == nullptr)
        return;

    auto* valueObject = param->getValueObject();

    const auto d = valueObject != nullptr ? (double) valueObject->getValue() : 0.0;
    const auto format = valueObject != nullptr ? param->getDisplayFormat() : juce::String();
    const auto units = valueObject != nullptr ? valueObject->getUnits() : juce::String();
    const auto kind = valueObject != nullptr ? (int) valueObject->getBeatQuantisation() : 0;
    const auto range = valueObject != nullptr ? valueObject->getFullRange().getRange() : juce::Range<float>();

    setText (formatValue (d, format, units, kind, range), juce::dontSendNotification);
    startTimer (valueShownMs);
}

juce::String NameAndValueLabel::formatValue (double d, juce::String fmt, juce::String units,
                                             int kind, juce::Range<float> fullRange)
{
    if (kind == wholeNumberKind)
        d = std::round (d);

    if (units == "meas")
        fmt = kind != 0 ? "1/" : "";

    if (fmt == "1/" || fmt == "1:")
    {
        if (d < 0.0)
        {
            fmt = "-" + fmt;
            d = -d;
        }

        if (d < fractionTolerance || d + fractionTolerance > 1.0)
        {
            fmt = {};
        }
        else
        {
            units = {};
            d = 1.0 / d;

            if (isPowerOfTwoAbove (d / 3.0, 2))
            {
                d = std::round (d * 2.0 / 3.0);
                units = "trip";
            }

            if (isPowerOfTwoAbove (d * 3.0, 2))
            {
                d = std::round (d * 3.0 / 2.0);
                units = "dot";
            }
        }
    }
    else if (fmt == ":1")
    {
        const auto r = 1.0 / (1.0 - d);
        fmt = (std::isinf (r) ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e")) : juce::String (r, 1)) + ":";
        return fmt + numberText (1.0) + " " + units;
    }

    if (d >= 1000.0)
    {
        units = units == "ms" ? juce::String ("s") : "k" + units;
        d /= 1000.0;
    }

    if (units == "semis" && fullRange.getStart() >= 0.0f && fullRange.getEnd() > transposeLimit)
        return juce::MidiMessage::getMidiNoteName ((int) d, false, true, 4);

    return fmt + numberText (d) + " " + units;
}

void NameAndValueLabel::editValue (const juce::String& valueText, juce::Rectangle<int> editBounds)
{
    offeredText = valueText;
    setText (valueText, juce::dontSendNotification);
    setBounds (editBounds);
    showEditor();
}

juce::TextEditor* NameAndValueLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setFont (fontToFit (getFont().withHeight (plainFontHeight), getText(),
                                 (float) (getWidth() - editorMargin), (float) (getHeight() - editorMargin),
                                 smallestTextHeightFor (*this)));
    editor->setIndents (editorMargin / 2, 0);
    editor->setJustification (juce::Justification::centred);
    return editor;
}

void NameAndValueLabel::editorAboutToBeHidden (juce::TextEditor* editor)
{
    const juce::Component::SafePointer<NameAndValueLabel> alive (this);
    juce::Label::editorAboutToBeHidden (editor);

    if (alive == nullptr)
        return;

    showValue();
    // The label takes the editor's text next; it is the value shown, so nothing typed stays.
    editor->setText (getText(), false);
}

void NameAndValueLabel::timerCallback()
{
    // The value stays while the slider is held, however long the hand rests.
    if (isBeingEdited() || (slider != nullptr && slider->isMouseButtonDown()))
        return;

    setText (nameText, juce::sendNotification);
    stopTimer();
}

//==============================================================================
void NameAndValueLabel::paint (juce::Graphics& g)
{
    const auto colour = findColour (juce::Label::textColourId);
    const auto horizontal = slider != nullptr && slider->horizontalText;

    if ((float) getHeight() >= tallAspect * (float) getWidth() && ! horizontal)
        paintTall (g, colour);
    else
        paintNormal (g, colour);
}

void NameAndValueLabel::paintTall (juce::Graphics& g, juce::Colour colour)
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (slider != nullptr && ! slider->isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    const auto fontHeight = juce::jmin (tallFontHeight, (float) w);

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi,
                                                     (float) w * 0.5f, (float) h - fontHeight * 0.5f));
    g.setColour (colour);
    g.setFont (juce::Font (fontHeight));
    g.drawText (getText(), juce::Rectangle<float> ((float) w * 0.5f - fontHeight * 0.5f, (float) h - fontHeight,
                                                   (float) h - 3.0f, fontHeight),
                juce::Justification::centred, false);
}

void NameAndValueLabel::paintNormal (juce::Graphics& g, juce::Colour colour)
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (w < smallestTextWidth || isBeingEdited())
        return;

    if (! isEnabled())
        colour = colour.withMultipliedAlpha (0.25f);

    auto shown = getText();

    if (StyleSheet::masksLabelText (getName(), shown))
        shown = juce::String::repeatedString ("*", shown.length());

    // One line in a font that fits the label, narrowed a little where even the smallest font is
    // too wide (the name of a short strip): the label band of a knob is lower than the font, and
    // a name squeezed into lines or cut short cannot be read.
    g.setColour (colour);
    drawFittedLine (g, shown, { textInset, 0, w - 2 * textInset, h }, getFont(), getJustificationType(),
                    getMinimumHorizontalScale(), smallestTextHeightFor (*this));
}
