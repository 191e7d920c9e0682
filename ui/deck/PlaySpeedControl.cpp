#include "ui/deck/PlaySpeedControl.h"

#include "ui/deck/DeckParameter.h"

namespace
{
    // How far the bar's colour moves per unit of speed deviation.
    constexpr float colourPerDeviation = 0.1f;

    // At twice (or no) speed the bar ends this far from the bottom (top) edge.
    constexpr int barEndMargin = 10;

    constexpr int barSideMargin = 5;
}

PlaySpeedControl::PlaySpeedControl (Turntable* playedDeck)
    : VL_Slider (deckParameter (playedDeck, Turntable::playSpeedIndex)),
      deck (playedDeck)
{
    startTimer (repaintIntervalMs);
}

void PlaySpeedControl::timerCallback()
{
    if (shownSpeed.changeTo (deckSpeed (deck)))
        repaint();
}

void PlaySpeedControl::mouseDown (const juce::MouseEvent& e)
{
    updateNameLabel();
    VL_Slider::mouseDown (e);
}

void PlaySpeedControl::mouseUp (const juce::MouseEvent& e)
{
    VL_Slider::mouseUp (e);
    hideNameLabel();
}

void PlaySpeedControl::resized()
{
    VL_Slider::resized();

    // The value ("2.9 semis") is wider than the fader: it reads upwards along the fader's
    // length, where it fits whole in a readable font.
    if (auto* label = getNameLabel())
        label->setBounds (getLocalBounds());
}

void PlaySpeedControl::paint (juce::Graphics& g)
{
    // The slider fills its own background, so the bar goes over it to stay visible.
    VL_Slider::paint (g);
    paintSpeedBar (g);
}

void PlaySpeedControl::paintSpeedBar (juce::Graphics& g)
{
    const auto v = deckSpeed (deck);

    if (! std::isfinite (v))
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    const auto d = (v - 1.0f) * colourPerDeviation;

    const auto violet = juce::Colours::violet.withRotatedHue (d);
    const auto colour = violet.withBrightness (juce::jlimit (0.3f, 1.0f, d + 0.5f));

    const auto middle = (float) (h / 2);
    const auto end = (float) (int) ((float) (h / 2) + (float) (h - 2 * barEndMargin) * (v - 1.0f) * 0.5f);

    g.setGradientFill (juce::ColourGradient (colour, 0.0f, middle, colour.withAlpha (0.0f), 0.0f, end, false));
    g.drawLine ((float) w * 0.5f, middle, (float) w * 0.5f, end, (float) (w - barSideMargin));
}
