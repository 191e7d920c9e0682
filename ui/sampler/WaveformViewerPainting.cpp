/*
 * Draws the view from the player's state at the moment of painting, in layers whose order decides
 * what covers what: background, measure grid, outline, name, play head, preview tint, bevel and
 * drop frame. `paint` picks the state to draw and makes the checks for a player and a clip that
 * the clip methods rely on. `buildOutline` yields both the shape and the gradient that colours it;
 * `paintClip` fills and strokes that shape and passes it to `paintPlayHead`, so the glow follows
 * the same contour.
 */
#include "ui/sampler/WaveformViewer.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "sampler/SamplePlayer.h"

namespace
{
    // The compact view: a grey track with a white ball at the play progress.
    const juce::Colour trackColour (0xFF808080), ballColour (0xFFFFFFFF);
    constexpr float trackInset = 5.0f, trackHeight = 4.0f, trackCorner = 2.0f, ballShare = 0.75f;

    // The texts of the empty states, and the download pie.
    constexpr float stateFontHeight = 11.0f;
    constexpr juce::uint8 stateTextAlpha = 128;
    constexpr float pieSize = 40.0f;

    // Each measure starts in the grid colour and fades out just before the next one.
    const juce::Colour recordingGridColour (0xFF8B0000), gridColour (0x0DFFFFFF);
    constexpr float gridFadeGap = 0.01f;

    // The outline's colours start from the scheme's panel colour, turned and paled.
    constexpr float baseHueTurn = 0.1f, baseSaturationFactor = 0.33f;

    // Column heights: log2 of the level from -9 (about -54 dB, the middle line) over 15 octaves.
    constexpr float levelFloorOctaves = 9.0f, levelSpanOctaves = 15.0f;

    // A column higher than this comes from a level that is no level; it is left out.
    constexpr float largestColumnHeight = 100000.0f;

    // The outline keeps this far from the edges.
    constexpr float outlineMargin = 4.0f;

    const juce::Colour recordingRed (0xFFFF0000);
    constexpr float rimBrightness = 0.7f, rimSaturation = 0.4f, rimOuterHueTurn = 0.1f, rimOuterDarkening = 0.4f;
    constexpr float rimWidth = 1.5f;

    constexpr float nameFontHeight = 12.0f, nameAlpha = 0.5f;
    constexpr int nameLeft = 5, nameHeight = 20;
    const juce::String previewSuffix ("_p");

    // The play head: a yellow-green line with a trail behind it and a glow on the outline.
    const juce::Colour headColour (0xFF9ACD32), glowColour (0xFFFFEBCD), recordingGlowColour (0xFFFF4500);
    constexpr float trailHueDivisor = 200.0f, headAlpha = 0.4f, darkestHead = 0.4f;
    constexpr float envelopeHueTurn = 0.3f;
    // In trail lengths: a trail of 15 pixels gives a fill of 30 pixels and a glow of 75 behind the
    // head.
    constexpr float trailsPerGlow = 5.0f, trailsPerFill = 2.0f, headLineWidth = 2.0f;

    // A store preview is tinted gold.
    const juce::Colour previewTint (juce::Colour (0xFFDAA520).withAlpha (0.2f));

    // Something that can be dropped hovers over the view.
    const juce::Colour dropHighlightColour (0xFFADFF2F);
    constexpr int dropHighlightWidth = 2;

    juce::Font italicFont (float height)
    {
        return juce::Font (height, juce::Font::italic);
    }
}

float WaveformViewer::meterFactor (float level) noexcept
{
    // Written as a negated comparison so that a NaN level also returns 0.
    if (! (level > 0.0f))
        return 0.0f;

    // A level of 0.1 is -20 dB, which gives (-20 + 48) / 48, about 0.58. The limit below caps
    // levels above full scale at 1.
    const auto decibels = juce::Decibels::gainToDecibels (level, meterFloorDecibels);
    return juce::jlimit (0.0f, 1.0f, (decibels - meterFloorDecibels) / -meterFloorDecibels);
}

//==============================================================================
void WaveformViewer::paint (juce::Graphics& g)
{
    if (getWidth() < minimumWidth || getHeight() < minimumHeight)
        return;

    // The compact form ends here, so it gets neither the background fill nor the overlay with its
    // drop highlight.
    if (getHeight() <= compactHeight)
    {
        paintCompact (g);
        return;
    }

    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    // The null test has to come first: the empty state and the clip painting use the player
    // without checking it again.
    if (player == nullptr)
        paintStateText (g, "drop audio here");
    else if (! hasClip())
        paintEmptyState (g);
    else
        paintClip (g);

    paintOverlay (g);
}

void WaveformViewer::paintBorder (juce::Graphics& g)
{
    drawInsetFrame (g, *this);
    paintDropHighlight (g);
}

void WaveformViewer::paintCompact (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (trackColour);
    g.fillRoundedRectangle (trackInset, h / 2.0f - trackHeight / 2.0f, w - 2.0f * trackInset, trackHeight, trackCorner);

    const auto progress = player != nullptr ? juce::jlimit (0.0f, 1.0f, player->position()) : 0.0f;
    const auto d = ballShare * h;
    g.setColour (ballColour);
    // The travel is the width less the ball, which keeps the ball inside the view. With 200 by 30
    // pixels the ball measures 22.5 and its left edge runs from 0 to 177.5.
    g.fillEllipse ((w - d) * progress, h / 2.0f - d / 2.0f, d, d);
}

void WaveformViewer::paintEmptyState (juce::Graphics& g)
{
    if (player->isDownloading())
    {
        // Progress counts in percent and is limited before use; 25 gives a quarter turn, clockwise
        // from the top.
        const auto share = (float) juce::jlimit (0, 100, player->serviceClient.downloadProgress.load()) / 100.0f;
        juce::Path pie;
        pie.addPieSegment ((float) getWidth() / 2.0f - pieSize / 2.0f, (float) getHeight() / 2.0f - pieSize / 2.0f,
                           pieSize, pieSize, 0.0f, share * juce::MathConstants<float>::twoPi, 0.0f);
        g.setColour (findColour (StyleSheet::schemeTextId));
        g.fillPath (pie);
    }
    else
    {
        paintStateText (g, player->isBusyOrLoading() ? "... loading ..." : "drop audio here");
    }
}

void WaveformViewer::paintStateText (juce::Graphics& g, const juce::String& text)
{
    g.setFont (italicFont (stateFontHeight));
    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (stateTextAlpha));
    g.drawText (text, getLocalBounds().withTrimmedTop (getHeight() / 2), juce::Justification::centred, false);
}

//==============================================================================
bool WaveformViewer::isRecordHighlighted() const
{
    // Layering counts only while the player runs, whereas a recording counts by itself.
    return player->recording.load()
        || (player->getDisplayState() == SamplePlayer::layeringState && player->isPlayingForDeck());
}

void WaveformViewer::paintClip (juce::Graphics& g)
{
    const auto recordHighlight = isRecordHighlighted();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (player->hasAudio() && ! player->isLongClip())
        paintMeasureGrid (g, recordHighlight);

    juce::ColourGradient columns;
    // `columns` is filled by this call and has to be complete before it is set as the fill below.
    const auto outline = buildOutline (columns, recordHighlight);

    g.setGradientFill (columns);
    g.fillPath (outline);
    // Where the clip is silent the outline has no area to fill; this line still marks the middle
    // there.
    g.drawLine (outlineMargin, h / 2.0f, w - 2.0f * outlineMargin, h / 2.0f);

    // Colour 0 is the plain base colour at the right edge, which the columns leave alone, so the
    // rim keeps its hue during a recording.
    const auto base = columns.getColour (0);
    const auto rim = base.withBrightness (rimBrightness).withSaturation (rimSaturation);
    g.setGradientFill (juce::ColourGradient (rim, w / 2.0f, h / 2.0f,
                                             rim.withRotatedHue (rimOuterHueTurn).withMultipliedBrightness (rimOuterDarkening),
                                             w / 4.0f, h, true));
    g.strokePath (outline, juce::PathStrokeType (rimWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (player->hasAudio())
        paintName (g);

    if (player->isPlayingForDeck() || player->recording.load())
        paintPlayHead (g, outline, recordHighlight);

    // Filled last, so the tint also lies over the name and the play head.
    if (! player->isOwned())
        g.fillAll (previewTint);
}

void WaveformViewer::paintMeasureGrid (juce::Graphics& g, bool recordHighlight)
{
    const auto colour = recordHighlight ? recordingGridColour : gridColour;
    const auto measures = player->valueOf (SamplePlayer::measuresIndex);

    juce::ColourGradient grid (colour, 0.0f, 0.0f, juce::Colours::transparentBlack, (float) getWidth(), 0.0f, false);

    // The gradient's own start colour serves the first measure, so the loop begins at 1. With 4
    // measures the first pair of stops is transparent at 0.24 and coloured at 0.25, which makes a
    // sharp line after a soft fade.
    for (float o = 1.0f; o < measures; o += 1.0f)
    {
        grid.addColour (o / measures - gridFadeGap, juce::Colours::transparentBlack);
        grid.addColour (o / measures, colour);
    }

    g.setGradientFill (grid);
    g.fillRect (getLocalBounds());
}

juce::Path WaveformViewer::buildOutline (juce::ColourGradient& columns, bool recordHighlight)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto middle = h / 2.0f;

    const auto panel = findColour (StyleSheet::schemePanelId);
    const auto base = panel.withRotatedHue (baseHueTurn)
                           .withSaturation (juce::jmin (1.0f, panel.getSaturation() * baseSaturationFactor));

    // Gradient position 0 is the right edge, 1 the left; each column adds its colour.
    columns = juce::ColourGradient (base, w, middle, base, 0.0f, middle, false);

    juce::Path outline;
    // The path runs along the upper half from the right middle to the left middle; the lower half
    // is mirrored from it at the end.
    outline.startNewSubPath (w, middle);

    const auto n = (double) clipSamples();
    const auto visibleSamples = (float) n * viewLength;
    const auto samplesPerColumn = (int) (visibleSamples / w);

    // Columns are one pixel apart and go from right to left, in step with the gradient, whose
    // positions rise that way. With no visible samples the loop is skipped and the outline stays a
    // flat line.
    for (auto a = w - 2.0f; visibleSamples > 0.0f && a > 1.0f; a -= 1.0f)
    {
        const auto share = a / w;
        // Worked out in double, because a float can't tell neighbouring samples apart beyond about
        // 16.7 million. In a view that starts at 0.5 and is 0.25 long, the centre column reads at
        // 0.625 of the clip.
        const auto first = (int) (n * ((double) share * (double) viewLength + (double) viewStart));
        const auto level = player->getLevel (first, samplesPerColumn);
        // Zero is kept away from the logarithm, and levels below 2^-9 end on the middle line. Full
        // scale gives 9 / 15 = 0.6 of the half height, a level of 0.125 gives 0.4.
        const auto e = juce::jmax (level != 0.0f ? (std::log2 (level) + levelFloorOctaves) / levelSpanOctaves : 0.0f, 0.0f);

        // An infinite or NaN point would spoil the whole path. Skipping leaves out the colour stop
        // as well, and the outline runs straight on to the next valid column.
        if (! std::isfinite (e) || e > largestColumnHeight)
            continue;

        // Louder columns are brighter, more saturated and turned less; the sides fade out.
        const auto fromCentre = (float) (int) std::abs (a - w / 2.0f);
        auto colour = base.withSaturation (0.3f + 0.2f * e)
                          .withBrightness (0.05f + 0.5f * e)
                          .withRotatedHue (baseHueTurn * (1.0f - e));
        // The factor is 1 in the centre and falls to 0 at the edges: at width 400, a column 100
        // pixels off the centre keeps half its brightness.
        colour = withBrightnessTimes (colour, 1.0f - 2.0f * fromCentre / w);

        if (recordHighlight)
            colour = colour.interpolatedWith (recordingRed, 0.5f);

        // The share counts from the left but the gradient from the right, hence the reversal.
        columns.addColour (1.0 - (double) share, colour);
        outline.lineTo (a, middle - middle * e);
    }

    outline.lineTo (0.0f, middle);

    // A copy, since `addPath` would otherwise read the path while appending to it. The flip maps y
    // to h - y, so a point at 20 in a height of 100 is mirrored at 80.
    const auto upperHalf = outline;
    outline.addPath (upperHalf, juce::AffineTransform::verticalFlip (h));
    // Shrinks the full-size shape and then shifts it: x = 0 lands on 4 and x = w on w - 4.
    outline.applyTransform (juce::AffineTransform::scale ((w - 2.0f * outlineMargin) / w, (h - 2.0f * outlineMargin) / h)
                                .translated (outlineMargin, outlineMargin));
    return outline;
}

juce::String WaveformViewer::getClipName() const
{
    if (player == nullptr)
        return {};

    auto name = player->presetInfo.getProperty ("title").toString();

    if (name.isEmpty())
        name = player->clip.getFile().getFileNameWithoutExtension();

    // The ending is cut from a title as well as from a file name: "Loop_p" shows as "Loop".
    return name.endsWith (previewSuffix) ? name.dropLastCharacters (previewSuffix.length()) : name;
}

void WaveformViewer::paintName (juce::Graphics& g)
{
    const auto name = getClipName();

    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (nameAlpha));
    g.setFont (italicFont (nameFontHeight));
    g.drawText (name, juce::Rectangle<int> (nameLeft, getHeight() - nameHeight, 2 * getWidth() / 3, nameHeight),
                juce::Justification::centredLeft, true);
}

void WaveformViewer::paintPlayHead (juce::Graphics& g, const juce::Path& outline, bool recordHighlight)
{
    const auto visible = getVisibleSamples();
    const auto recording = player->recording.load();
    // During a recording the head marks where the take is being written, not where the clip plays.
    const auto head = (int) (recording ? (double) player->shifter.recordWritePosition : player->playPosition());

    // A head outside the visible part draws nothing. The empty test also guards the division by
    // the range's length below.
    if (head < visible.getStart() || head > visible.getEnd() || visible.isEmpty())
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // With samples 1000 to 5000 visible across 400 pixels, sample 2000 lies at x = 100.
    const auto x = (float) (head - visible.getStart()) / (float) visible.getLength() * w;

    // The trail follows the linked deck's speed setting, and vanishes with it.
    auto trail = trailFactor * 10.0f;

    // The setting scales the 15 pixels, and its sign picks the side: negative values put the trail
    // to the right of the head.
    if (const auto* deck = player->getLinkedDeck())
        trail *= deck->getPlaySpeedSemitones();

    // Brightness runs from 0.4 in silence to 1 at full scale; a meter factor of 0.5 gives 0.7. A
    // trail of 15 turns the hue by 0.075.
    auto colour = withBrightnessTimes (headColour.withRotatedHue (trail / trailHueDivisor),
                                       (1.0f - darkestHead) * meterFactor (player->outputLevel()) + darkestHead)
                      .withAlpha (headAlpha);

    // A one-shot fades with its envelope; a loop, a track or a take always shows its head.
    auto envelope = 1.0f;

    if (! player->isLooping() && ! player->isLongClip() && player->envelopeEnabled.load())
        envelope = juce::jlimit (0.0f, 1.0f, player->envelope.getLevel());

    // Comes after the envelope so that it overrides it: with the envelope at 1 the next step
    // leaves the red unturned and opaque.
    if (recordHighlight)
    {
        colour = recordingRed;
        envelope = 1.0f;
    }

    // An envelope of 0.5 turns the hue by 0.15 and halves the opacity, from 0.4 to 0.2.
    colour = colour.withRotatedHue ((1.0f - envelope) * envelopeHueTurn).withMultipliedAlpha (envelope);

    juce::ColourGradient fade (juce::Colours::transparentBlack, x - trailsPerFill * trail, 0.0f, colour, x, 0.0f, false);
    // A second stop at position 1, behind the head colour, makes everything past the head
    // transparent. The glow needs this, as it fills the entire outline.
    fade.addColour (1.0, juce::Colours::transparentBlack);

    if (trail != 0.0f)
    {
        g.setGradientFill (fade);

        // A rectangle needs a positive width, so a negative trail starts at the head and has its
        // sign turned.
        if (trail > 0.0f)
            g.fillRect (x - trailsPerFill * trail, 0.0f, trailsPerFill * trail, h);
        else
            g.fillRect (x, 0.0f, -trailsPerFill * trail, h);
    }

    // A forward trail of 2 pixels or more ends in a sharp edge at the head. The line serves
    // shorter trails, including none and negative ones.
    if (trail < headLineWidth)
    {
        g.setColour (colour);
        g.drawLine (x, 0.0f, x, h, headLineWidth);
    }

    if (trail != 0.0f)
    {
        // The outline glows for three more trail lengths behind the head.
        fade.point1 = { x - trailsPerGlow * trail, 0.0f };
        // Index 1 is the head colour's stop; the transparent one after it stays, so the glow still
        // ends at the head.
        fade.setColour (1, recordHighlight ? recordingGlowColour : glowColour.withAlpha (envelope));
        g.setGradientFill (fade);
        g.fillPath (outline);
    }
}

//==============================================================================
void WaveformViewer::paintOverlay (juce::Graphics& g)
{
    drawDirectionalBevel (g, *this, isLightScheme(), findColour (StyleSheet::schemeRaisedId));
    // Drawn after the bevel, so that nothing covers the drop frame.
    paintDropHighlight (g);
}

void WaveformViewer::paintDropHighlight (juce::Graphics& g)
{
    if (! dragHover)
        return;

    g.setColour (dropHighlightColour);
    g.drawRect (getLocalBounds(), dropHighlightWidth);
}
