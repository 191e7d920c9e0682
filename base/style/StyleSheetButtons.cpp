#include "base/style/StyleSheet.h"

#include "base/style/DrawingHelpers.h"

namespace
{
    // Hue turn per pixel of position, so equal buttons side by side differ slightly.
    constexpr float huePerPixel = 1.0f / 15000.0f;

    // Text buttons this small or smaller have no room for text; labels likewise.
    constexpr int largestTextlessButton = 11;
    constexpr int largestTextlessLabel = 9;

    constexpr juce::uint8 disabledTextAlpha = 128;
    constexpr juce::uint8 toggleOffAlpha = 84;
    constexpr float largestToggleFont = 12.0f;
    constexpr float toggleCornerSize = 5.0f;
    constexpr float toggleFrameThickness = 0.7f;
    constexpr int toggleTextLines = 10;
    const juce::Colour toggleOnColour { 0xffffd700 };

    // Drawable buttons: their icons' stroke, and how far their brightness sits from the background's.
    constexpr float iconStrokeThickness = 1.5f;
    constexpr float iconBrightnessOffset = 0.33f;

    // The placeholders the login form shows in its password fields; any other text is masked.
    const juce::StringArray passwordPlaceholders { "password", "password (confirm)" };

    float wrapped (float x)
    {
        return x - std::floor (x);
    }

    bool isAnyButtonHeldOver (const juce::Component& c)
    {
        for (const auto& source : juce::Desktop::getInstance().getMouseSources())
            if (source.getComponentUnderMouse() == &c && source.getCurrentModifiers().isAnyMouseButtonDown())
                return true;

        return false;
    }
}

//==============================================================================
void StyleSheet::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                       bool isHighlighted, bool isDown)
{
    drawButtonShape (g, button, isHighlighted, isDown, button.getToggleState());
}

void StyleSheet::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    if (w <= largestTextlessButton || h <= largestTextlessButton)
        return;

    auto colour = button.findColour (juce::TextButton::textColourOnId)
                        .withRotatedHue ((float) (button.getX() + button.getY()) * huePerPixel);

    if (! button.isEnabled())
        colour = colour.withAlpha (disabledTextAlpha);

    g.setFont (getTextButtonFont (button, h));
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), 4, 4, w - 8, h - 8, juce::Justification::centred, 2, 0.0f);
}

void StyleSheet::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto fontHeight = juce::jmin ((float) h * 0.75f, largestToggleFont);

    const auto textColour = button.findColour (schemeTextId);
    const auto colour = button.getToggleState()
                          ? toggleOnColour
                          : textColour.withSaturation (juce::jmin (1.0f, textColour.getSaturation() * 0.5f)).withAlpha (toggleOffAlpha);

    g.setColour (colour);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, toggleCornerSize, toggleFrameThickness);

    g.setFont (juce::Font (fontHeight));
    g.drawFittedText (button.getButtonText(), 0, 0, w, h, juce::Justification::centred, toggleTextLines);
}

void StyleSheet::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool, bool)
{
    const auto isOn = button.getToggleState();
    drawButtonShape (g, button, button.isMouseOver(), isAnyButtonHeldOver (button), isOn);

    auto* shape = dynamic_cast<juce::DrawableShape*> (button.getNormalImage());

    if (shape == nullptr)
        return;

    // Two brightness levels apart from the background's and from each other, brighter when on.
    const auto c = wrapped (findColour (schemeBackgroundId).getBrightness() + iconBrightnessOffset);
    const auto strokeBrightness = isOn ? c * 0.6f + 0.4f : c * 0.8f + 0.2f;
    const auto fillBrightness = wrapped (strokeBrightness + 0.5f) * 0.8f + 0.2f;

    shape->setStrokeFill (shape->getStrokeFill().colour.withBrightness (strokeBrightness));
    shape->setStrokeThickness (iconStrokeThickness);
    shape->setFill (shape->getFill().colour.withBrightness (fillBrightness));
}

//==============================================================================
void StyleSheet::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    g.fillAll (editor.isEnabled() ? editor.findColour (juce::TextEditor::backgroundColourId)
                                  : editor.findColour (schemePanelId));
}

void StyleSheet::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    auto colour = editor.findColour (juce::TextEditor::outlineColourId);

    if (! editor.isEnabled())
        colour = colour.withAlpha ((juce::uint8) 128);
    else if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
        colour = editor.findColour (juce::TextEditor::focusedOutlineColourId);

    g.setColour (colour);
    g.drawRect (0, 0, width, height, 1);
}

//==============================================================================
bool StyleSheet::masksLabelText (const juce::String& labelName, const juce::String& text)
{
    return labelName.containsIgnoreCase ("password") && ! passwordPlaceholders.contains (text, true);
}

void StyleSheet::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The editor a label opens takes the scheme's text colour.
    label.setColour (juce::TextEditor::textColourId, findColour (juce::TextEditor::textColourId));

    const auto w = label.getWidth();
    const auto h = label.getHeight();

    if (w <= largestTextlessLabel)
        return;

    g.setColour (label.findColour (juce::Label::outlineColourId));
    g.drawRect (0, 0, w, h, 1);

    if (label.isBeingEdited())
        return;

    auto colour = label.findColour (juce::Label::textColourId);

    if (! label.isEnabled())
        colour = colour.withMultipliedAlpha (0.25f);

    auto shown = label.getText();

    if (masksLabelText (label.getName(), shown))
        shown = juce::String::repeatedString ("*", shown.length());

    g.setColour (colour);

    // Only as many lines as fit at the label's own font: a text squeezed into lines lower than
    // that (a long name in a combo box) cannot be read. One line takes a font that fits it, and
    // is narrowed a little (the label's horizontal scale) before it would end in an ellipsis.
    const juce::Rectangle<int> area (3, 3, w - 6, h - 6);
    const auto lines = (int) ((float) area.getHeight() / label.getFont().getHeight());

    if (lines <= 1)
    {
        drawFittedLine (g, shown, area.withY (0).withHeight (h), label.getFont(), label.getJustificationType(),
                        label.getMinimumHorizontalScale(), smallestTextHeightFor (label));
        return;
    }

    g.setFont (label.getFont());
    g.drawFittedText (shown, area, label.getJustificationType(), lines, label.getMinimumHorizontalScale());
}
