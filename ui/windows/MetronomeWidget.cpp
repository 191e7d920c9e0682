#include "ui/windows/MetronomeWidget.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

#include <cmath>

namespace
{
    constexpr double millisecondsPerMinute = 60000.0;

    constexpr float captionFontHeight = 11.0f;

    // The "BPM" caption starts this far in and ends this far before the tap button.
    constexpr int captionLeft = 3, captionGap = 2;

    double limitedTempo (double tempo)
    {
        return (double) (float) juce::jlimit (MetronomeWidget::lowestTempo, MetronomeWidget::highestTempo, tempo);
    }

    /** The whole-number part of a tempo as the label shows it. */
    juce::String wholeNumberText (double tempo)
    {
        if (std::isfinite (tempo) && std::abs (tempo) < 1.0e15)
            return juce::String ((juce::int64) tempo);

        return juce::String (tempo);
    }
}

MetronomeWidget::MetronomeWidget()
    : ViewTimer (this)
{
    addAndMakeVisible (tapButton);
    tapButton.setButtonText ("Tap");
    tapButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    setTapColours (findColour (StyleSheet::schemeBackgroundId), findColour (StyleSheet::schemeTextId));
    tapButton.addListener (this);

    addAndMakeVisible (display);

    addAndMakeVisible (bpmLabel);
    bpmLabel.setText ("120", juce::dontSendNotification);
    bpmLabel.setEditable (true, false, false);
    bpmLabel.addListener (this);

    startTimer (refreshIntervalMs);
}

MetronomeWidget::~MetronomeWidget()
{
    stopTimer();
    bpmLabel.removeListener (this);
    tapButton.removeListener (this);
}

//==============================================================================
double MetronomeWidget::tempoFromText (const juce::String& text)
{
    const auto number = text.getDoubleValue();
    // "nan" and "inf" read as numbers; neither may reach the play head every processor reads.
    return limitedTempo (std::isfinite (number) ? number : 0.0);
}

double MetronomeWidget::tempoFromTapInterval (double intervalMs)
{
    return intervalMs > 0.0 ? limitedTempo (millisecondsPerMinute / intervalMs) : highestTempo;
}

//==============================================================================
void MetronomeWidget::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));

    g.setColour (findColour (StyleSheet::schemePanelId));
    g.drawRect (getLocalBounds(), 1);

    g.setColour (findColour (StyleSheet::schemeTextId));
    // Its box reaches under the tap button; the caption keeps clear of the button's edge.
    const juce::Rectangle<int> caption (captionLeft, 0, tapButton.getX() - captionGap - captionLeft, getHeight());
    drawFittedLine (g, "BPM", caption, juce::Font (captionFontHeight, juce::Font::italic),
                    juce::Justification::left, narrowestTextScale, smallestTextHeightFor (*this));
}

void MetronomeWidget::resized()
{
    const auto h = getHeight();
    tapButton.setBounds (25, 2, 30, h - 4);
    bpmLabel.setBounds (tapButton.getRight(), 3, 40, h - 6);
    display.setBounds (bpmLabel.getRight(), 4, getWidth() - bpmLabel.getRight() - 3, h - 8);
}

void MetronomeWidget::timerCallback()
{
    const auto tempo = shared->playHead.getPosition()->getBpm();

    if (! tempo.hasValue() || *tempo != shownTempo)
        showTempo (tempo.orFallback (CustomPlayHead::tempoOf ({})));

    if (tapStartMs.has_value() && tapClock() - *tapStartMs > tapTimeoutMs)
        endTap();
}

void MetronomeWidget::buttonClicked (juce::Button*)
{
    const auto now = tapClock();

    if (tapStartMs.has_value())
    {
        shared->playHead.setTempo (tempoFromTapInterval (now - *tapStartMs));
        endTap();
        return;
    }

    tapStartMs = now;
    setTapColours (juce::Colours::gold, juce::Colours::black);
}

void MetronomeWidget::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // The field is lower than an editor's own margins and the label's font: the digits being
    // typed stand on its full height, in a font that fits it, as the label draws them.
    editor.setBorder ({});
    editor.setIndents (editor.getLeftIndent(), 0);
    editor.applyFontToAllText (fontToFit (editor.getFont(), "000", (float) bpmLabel.getWidth(), (float) bpmLabel.getHeight()));
}

void MetronomeWidget::labelTextChanged (juce::Label* label)
{
    // The typed text is replaced at once by the tempo in effect: a text beyond the range, or one
    // that sets the tempo already in use, would otherwise stay, as the tick only writes changes.
    const auto tempo = tempoFromText (label->getText());
    shared->playHead.setTempo (tempo);
    showTempo (tempo);
}

//==============================================================================
void MetronomeWidget::showTempo (double tempo)
{
    shownTempo = tempo;
    bpmLabel.setText (wholeNumberText (tempo), juce::dontSendNotification);
}

void MetronomeWidget::setTapColours (juce::Colour button, juce::Colour text)
{
    tapButton.setColour (juce::TextButton::buttonColourId, button);
    tapButton.setColour (juce::TextButton::textColourOffId, text);
}

void MetronomeWidget::endTap()
{
    tapStartMs.reset();
    setTapColours (findColour (StyleSheet::schemePanelId), findColour (StyleSheet::schemeTextId));
}
