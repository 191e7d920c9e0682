/*
 * Chooses between three forms of the strip by its size: nothing, a compact line drawing, or a
 * filled background with a border. resized() and paint() test the same limits and have to stay in
 * step, because an opaque component must fill all its pixels.
 */
#include "ui/deck/CueWaveform.h"

#include "base/style/StyleSheet.h"
#include "deck/Turntable.h"
#include "sampler/SamplePlayer.h"

namespace
{
    // Lower than this the strip shows only its centre line and the player's position.
    constexpr int fullHeight = 30;
}

CueWaveform::CueWaveform (Turntable* cuedDeck)
    : WaveformViewer (cuedDeck != nullptr ? cuedDeck->getFocusedSamplePlayer() : nullptr),
      deck (cuedDeck)
{
    setName ("Cues");
    setWantsKeyboardFocus (true);
}

SamplePlayer* CueWaveform::getShownPlayer() const noexcept
{
    auto* shown = player.get();
    // The pointer is only compared with the deck's current player, and callers get null on a
    // mismatch.
    return deck != nullptr && shown != nullptr && shown == deck->getFocusedSamplePlayer() ? shown : nullptr;
}

void CueWaveform::resized()
{
    // The narrow and compact forms leave most pixels to the panel behind.
    setOpaque (getWidth() >= minimumWidth && getHeight() >= fullHeight);
}

void CueWaveform::paint (juce::Graphics& g)
{
    if (getWidth() < minimumWidth)
        return;

    if (getHeight() < fullHeight)
    {
        paintCompact (g);
        return;
    }

    updateShiftedColours();
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
    paintBorder (g);
}

void CueWaveform::paintCompact (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto middle = (float) (getHeight() / 2);

    g.setColour (findColour (StyleSheet::schemeRaisedId));
    g.drawLine (0.0f, middle, w, middle);
    g.drawLine (0.0f, 0.0f, 0.0f, h);
    g.drawLine (w, 0.0f, w, h);

    const auto* shown = getShownPlayer();
    const auto position = shown != nullptr ? shown->position() : 0.0f;
    // A position that is not finite is drawn at the left edge. At width 200, 0.25 gives x = 50 and
    // 1.5 is held at 200.
    const auto x = w * (std::isfinite (position) ? juce::jlimit (0.0f, 1.0f, position) : 0.0f);

    g.setColour (findColour (StyleSheet::schemeAccentId));
    g.drawLine (x, 0.0f, x, h);
}
