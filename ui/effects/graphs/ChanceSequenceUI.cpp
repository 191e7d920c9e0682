/*
 * Draws a sequence's step chances as a row of bars and turns mouse presses and drags into new
 * chances. Both mouse handlers go through setStepFromMouse, which writes straight to the sequence.
 * No chance is cached here: paint reads the values back, so changes made elsewhere show at the
 * next timer tick. Painting runs from back to front, with beat bands, bars and the position line
 * first, then bevel and sheen, and the captions on top. The line follows the shared play head,
 * while the highlighted bar follows the sequence's own active step.
 */
#include "ui/effects/graphs/ChanceSequenceUI.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/chance_sequence/ChanceSequence.h"

#include <cmath>

namespace
{
    constexpr int numSteps = ChanceSequence::numSteps;

    // A press at the right edge still picks the last column.
    constexpr float lastColumnShare = 0.99f;

    // The band colours' brightness (dark, light) on dark and on light schemes; the idle bars'.
    constexpr float darkBand = 0.1f, lightBand = 0.25f;
    constexpr float darkBandOnLight = 0.3f, lightBandOnLight = 0.45f;
    constexpr float idleBar = 0.6f, idleBarOnLight = 0.3f;

    // The columns start 5 pixels in and share the width less 8; each is 2 pixels narrower.
    constexpr float columnInset = 5.0f, columnMargin = 8.0f, columnGap = 2.0f;

    // Fill from 0.33 to 0.85 of the bar colour's brightness, outline from 0.75 to 1.05.
    constexpr float fillTop = 0.33f, fillBottom = 0.85f, outlineTop = 0.75f, outlineBottom = 1.05f;

    constexpr int lineInset = 2;

    // Captions: italic, 12 pixels, at 60 % opacity; "Chance" reads upwards along the left edge.
    constexpr float captionHeight = 12.0f;
    constexpr juce::uint8 captionAlpha = 0x99;
    constexpr float quarterTurn = 1.57f;
    constexpr float chancePivotX = 10.0f;

    float drawnChance (float chance) noexcept
    {
        // The finite test comes first because jlimit lets NaN through, which would spoil the bar's
        // geometry. An infinite chance is drawn as 0 too, not as 1.
        return std::isfinite (chance) ? juce::jlimit (0.0f, 1.0f, chance) : 0.0f;
    }
}

ChanceSequenceUI::ChanceSequenceUI (ChanceSequence& sequenceToEdit)
    : sequence (sequenceToEdit)
{
    setOpaque (true);
    setRepaintsOnMouseActivity (true);
    startTimer (tickIntervalMs);
}

ChanceSequenceUI::~ChanceSequenceUI()
{
    stopTimer();
}

//==============================================================================
void ChanceSequenceUI::mouseDown (const juce::MouseEvent& e)
{
    setStepFromMouse (e);
}

void ChanceSequenceUI::mouseDrag (const juce::MouseEvent& e)
{
    // JUCE's repaint on mouse activity covers press and release but not dragging, hence the
    // explicit repaint after this call.
    setStepFromMouse (e);
    repaint();
}

void ChanceSequenceUI::setStepFromMouse (const juce::MouseEvent& e)
{
    const auto x = e.getPosition().x, y = e.getPosition().y;
    const auto w = getWidth(), h = getHeight();

    // Sideways the mouse must be inside, with x == w still allowed. The size tests keep the
    // divisions below from dividing by zero.
    if (x < 0 || x > w || w <= 0 || h <= 0)
        return;

    // With 16 steps, x == w gives 0.99 * 16 = 15.84, so step 15; a share of 1 would give 16, one
    // past the end.
    const auto share = juce::jlimit (0.0f, lastColumnShare, (float) x / (float) w);
    // Height is clamped rather than rejected, so a drag that leaves over the top sets 1 and one
    // that leaves below sets 0.
    const auto value = juce::jlimit (0.0f, 1.0f, 1.0f - (float) y / (float) h);
    sequence.setProbability ((int) ((float) numSteps * share), value);
}

//==============================================================================
void ChanceSequenceUI::paint (juce::Graphics& g)
{
    if (getWidth() < narrowestDrawn)
        return;

    updateShiftedColours();

    const auto lightTheme = isLightScheme();
    const auto base = findColour (StyleSheet::schemeRaisedId);
    const auto dark = base.withBrightness (lightTheme ? darkBandOnLight : darkBand);
    const auto light = base.withBrightness (lightTheme ? lightBandOnLight : lightBand);

    paintBackground (g, dark, light);
    paintColumns (g, light, lightTheme);
    paintPlayHead (g);

    drawDirectionalBevel (g, *this, true, juce::Colour());
    drawCornerSheen (g, *this);
    paintCaptions (g);
}

/** Four beats, each fading from light on its left to dark on its right. */
void ChanceSequenceUI::paintBackground (juce::Graphics& g, juce::Colour dark, juce::Colour light)
{
    juce::ColourGradient bands (light, 0.0f, 0.0f, dark, (float) getWidth(), 0.0f, false);

    // Dark at the edge and light just after it make a hard step between beats. Without the second
    // stop the colour would fade back gradually.
    for (const auto edge : { 0.25, 0.5, 0.75 })
    {
        bands.addColour (edge, dark);
        bands.addColour (edge + 0.0001, light);
    }

    g.setGradientFill (bands);
    g.fillAll();
}

void ChanceSequenceUI::paintColumns (juce::Graphics& g, juce::Colour light, bool lightTheme)
{
    const auto h = (float) getHeight();
    const auto s = ((float) getWidth() - columnMargin) / (float) numSteps;
    const auto idle = light.withBrightness (lightTheme ? idleBarOnLight : idleBar);
    const auto highlight = findColour (StyleSheet::schemeAccentId);

    for (int i = 0; i < numSteps; ++i)
    {
        const auto v = (double) drawnChance (sequence.getProbability (i));
        // At h = 100, a chance of 1 gives a bar from y = 1 to 99 and 0.5 one from 51 to 99. A
        // chance of 0 would give top = 100, but the limit of 97 leaves a one-pixel bar at 98, so
        // the step stays visible.
        const auto top = (float) juce::jmin ((1.0 - v) * h, (double) h - 3.0);
        const auto height = juce::jmax (h - 2.0f - top, 1.0f);
        // At a width of 328, s is 320 / 16 = 20: bar 3 starts at x = 65 and is 18 wide, and the
        // last ends at 323, 5 pixels from the right edge.
        const juce::Rectangle<float> bar (s * (float) i + columnInset, top + 1.0f, s - columnGap, height);
        const auto colour = sequence.getActiveStep() == i ? highlight : idle;

        // The gradient spans the whole editor, not the bar, so a given height has the same shade
        // in all idle bars and a low bar shows just the bright end.
        g.setGradientFill (juce::ColourGradient::vertical (withBrightnessTimes (colour, fillTop), 0.0f,
                                                           withBrightnessTimes (colour, fillBottom), h));
        g.fillRect (bar);

        g.setGradientFill (juce::ColourGradient::vertical (withBrightnessTimes (colour, outlineTop), 0.0f,
                                                           withBrightnessTimes (colour, outlineBottom), h));
        g.drawRect (bar, 1.0f);
    }
}

/** A line at the host's place in the bar (at the left edge without a position). */
void ChanceSequenceUI::paintPlayHead (juce::Graphics& g)
{
    const auto h = getHeight();

    if (h - lineInset <= lineInset)
        return;

    const auto& playHead = sharedData->playHead;
    const auto beats = (double) playHead.getNumerator();
    const auto ppq = playHead.getPpqOrZero();
    // Position 6 with a numerator of 4 gives 1.5, so f = 0.5 and the line stands half-way. A zero
    // numerator or a position that is not finite gives 0.
    auto f = beats > 0.0 && std::isfinite (ppq) ? std::fmod (ppq / beats, 1.0) : 0.0;

    // fmod keeps the sign: before the song's start, position -1 with numerator 4 gives -0.25,
    // which becomes 0.75.
    if (f < 0.0)
        f += 1.0;

    g.setColour (findColour (StyleSheet::schemeAccentId));
    g.fillRect ((int) (getWidth() * f), lineInset, 1, h - 2 * lineInset);
}

void ChanceSequenceUI::paintCaptions (juce::Graphics& g)
{
    const auto h = (float) getHeight();

    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (captionAlpha));
    g.setFont (juce::Font (captionHeight, juce::Font::italic));
    g.drawText ("Measure", juce::Rectangle<float> (14.0f, 5.0f, 50.0f, captionHeight), juce::Justification::centredLeft, true);

    g.saveState();
    // Turning about (10, h) maps the text box onto a strip from x = 0 to 12 whose right end lies
    // at y = 17, just under "Measure". Right-justified text therefore ends near the top. The saved
    // state confines the turn to this caption.
    g.addTransform (juce::AffineTransform::rotation (-quarterTurn, chancePivotX, h));
    g.drawText ("Chance", juce::Rectangle<float> (5.0f, h - 10.0f, h - 12.0f, captionHeight), juce::Justification::centredRight, true);
    g.restoreState();
}
