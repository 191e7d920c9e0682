/*
 * Keeps a label's text moving between three states: the placeholder, a single space while the user
 * is about to type, and the user's own text. A press or an emptied text changes the state, and
 * painting picks its look from the text alone, with no separate flag. The square at the right end,
 * as wide as the box is high, serves both the drawing of the clear mark and the press that clears.
 */
#include "ui/online/SearchBox.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    // The text and placeholder ink: the box colour at this brightness.
    constexpr float inkBrightness = 0.8f;

    // The clear mark: dark red taken most of the way towards grey.
    const juce::Colour clearMarkColour = juce::Colour (0xff8b0000).interpolatedWith (juce::Colour (0xff555555), 0.66f);

    constexpr float iconStrokeWidth = 1.3f;
    constexpr int iconInset = 5;

    const juce::String placeholderWord ("Search");
}

SearchBox::SearchBox (const juce::String& boxName, const juce::String& placeholderText)
    : juce::Label (boxName, placeholderText),
      placeholder (placeholderText)
{
    setJustificationType (juce::Justification::centred);
    setEditable (true, false, false);
    setColour (juce::Label::textColourId, findColour (StyleSheet::schemeTextId));
    setText (placeholder, juce::dontSendNotification);
}

SearchBox::~SearchBox() = default;

bool SearchBox::showsPlaceholderLook() const
{
    // The match is case-sensitive, and an empty text counts as spaces only.
    const auto text = getText();
    return text.contains (placeholderWord) || text.containsOnly (" ");
}

void SearchBox::mouseDown (const juce::MouseEvent& e)
{
    // The space is set silently, so listeners do not take the first press for a new search text.
    // The label opens its editor on mouse up, by which time the placeholder is gone.
    if (getText() == placeholder)
        setText (" ", juce::dontSendNotification);

    // The square at the right end holds the clear mark.
    if (e.position.x > (float) (getWidth() - getHeight()))
        setText ({}, juce::sendNotification);
}

void SearchBox::textWasChanged()
{
    // Label calls this from inside setText, before it tells its listeners. Clearing the box
    // therefore notifies twice, and both times listeners read the placeholder, not an empty text.
    if (getText().isEmpty())
        setText (placeholder, juce::sendNotification);
}

void SearchBox::editorShown (juce::TextEditor* inPlaceEditor)
{
    // The editor is made anew for each edit, so its colours are set each time it is shown.
    inPlaceEditor->setColour (juce::TextEditor::backgroundColourId, findColour (StyleSheet::schemeBackgroundId));
    inPlaceEditor->setColour (juce::TextEditor::textColourId, findColour (juce::TextEditor::textColourId));
}

//==============================================================================
void SearchBox::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    // The scheme may have changed since the last paint; the editor takes its text colour from here.
    setColour (juce::TextEditor::textColourId, findColour (StyleSheet::schemeTextId));
    const auto ink = findColour (StyleSheet::schemeBackgroundId).withBrightness (inkBrightness);

    if (! isBeingEdited())
        drawLabelText (g, ink);

    g.setColour (findColour (StyleSheet::schemeDeepBackgroundId));
    g.fillRect (1, 1, w - 2, h - 2);
    g.setColour (ink);

    const juce::Rectangle<int> textArea (4, 2, w - 8, h - 4);

    if (showsPlaceholderLook())
    {
        drawPlaceholderLook (g, textArea);
    }
    else
    {
        g.drawText (getText(), textArea, juce::Justification::centredLeft, false);
        drawClearMark (g);
    }

    drawInsetFrame (g, *this);
}

void SearchBox::drawLabelText (juce::Graphics& g, juce::Colour colour)
{
    g.setColour (isEnabled() ? colour : colour.withMultipliedAlpha (0.5f));
    g.setFont (getLookAndFeel().getLabelFont (*this));
    g.drawFittedText (getText(), getBorderSize().subtractedFrom (getLocalBounds()), getJustificationType(), 1);
}

void SearchBox::drawPlaceholderLook (juce::Graphics& g, juce::Rectangle<int> textArea)
{
    const auto h = getHeight();
    // In a box 20 high the icon is 10 by 10 and starts 15 from the right edge.
    const auto side = (float) (h - 2 * iconInset);

    if (const auto* icon = StyleSheet::getInstalled().getIcon (IconSet::search))
    {
        const auto& path = icon->getPath();
        const juce::Rectangle<float> square ((float) getWidth() - side - (float) iconInset, (float) iconInset, side, side);
        g.strokePath (path, juce::PathStrokeType (iconStrokeWidth, juce::PathStrokeType::curved),
                      path.getTransformToScaleToFit (square, true));
    }

    g.drawText (placeholderWord, textArea, juce::Justification::centredLeft, false);
}

void SearchBox::drawClearMark (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    // Drawn in the square that mouseDown tests: in a box 200 by 20 it begins at x = 180.
    g.setColour (clearMarkColour);
    g.setFont (juce::Font ((float) (h - 4)));
    g.drawText ("X", w - h, 0, h, h, juce::Justification::centred, false);
}
