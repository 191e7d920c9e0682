/*
 * Places the controls in three columns, each about a third of the width, and paints the
 * background, headings and captions behind them. Hidden controls get bounds too, so switching type
 * or mode changes visibility without moving anything. Several controls share a place on the
 * understanding that the update methods never show them together. The captions take their
 * positions from the buttons' bounds, so layout has to come before painting.
 */
#include "ui/deck/QuorlaneEditor.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    constexpr int margin = 10, rowHeight = 20, smallRowHeight = 15;
    constexpr int buttonRowY = 60;
    constexpr int learnX = 110, learnWidth = 50, rowButtonWidth = 96;
    constexpr int modeButtonWidth = 75;
    constexpr int knobSize = 50;

    constexpr float arrowY = 20.0f, arrowThickness = 20.0f, arrowHead = 30.0f;
    // Arrows and headings are drawn in their colour darkened by this much.
    constexpr float darkening = 0.4f;
    constexpr float headingFontHeight = 21.0f, captionFontHeight = 13.0f;
    constexpr juce::uint8 captionAlpha = 0x66;
    constexpr float hoverBrightening = 1.3f, desktopBrightening = 1.5f;
}

void QuorlaneEditor::resized()
{
    layOutControlColumn();
    layOutInputColumn();
    layOutOutputColumn();
}

void QuorlaneEditor::layOutControlColumn()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto a = w / 3 + 10;

    // At 550 by 340 the platter is 193 pixels square at (178, 50) and ends at y = 243; the graph
    // below it gets 163 by 81 pixels from y = 251.
    disc.setBounds ((int) ((float) w / 2.0f - (float) a / 2.0f), 50, a, a);
    const auto graphTop = disc.getBottom() + 8;
    speedGraph.setBounds (w / 3 + 10, graphTop, w / 3 - 20, h - graphTop - 8);
    playSpeed.setBounds (speedGraph.getRight() - 30, h - 110, 30, 100);
    playButton.setBounds (playSpeed.getX() - 25, h - 35, 25, 25);

    // The play speed bar overlaps the graph and, at the default size, the platter's lower edge as
    // well. The stacking order keeps it visible and reachable in front of both.
    speedGraph.toBack();
    playSpeed.sliderStyle = juce::Slider::LinearVertical;
    playSpeed.toFront (false);
    playSpeed.hideNameLabel();
}

void QuorlaneEditor::layOutInputColumn()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // One knob's side, about 57 pixels at the default width. The input meter is half as wide and
    // twice as high, which matches the gain and cutoff knobs stacked beside it.
    const auto g = (float) w / 9.0f - 4.0f;
    const auto half = w / 6 - 10;

    inputAudioButton.setBounds (margin, buttonRowY, half, rowHeight);
    inputMidiButton.setBounds (inputAudioButton.getRight(), buttonRowY, half, rowHeight);
    inputTimecodeList.setBounds (margin, inputMidiButton.getBottom() + 8, w / 3 - 20, rowHeight);
    inputChannelList.setBounds (margin, inputTimecodeList.getBottom() + 4, w / 3 - 20, rowHeight);

    const auto y0 = inputChannelList.getBottom() + 8;
    inputMeter.setBounds (margin, y0, (int) (g / 2.0f), (int) (2.0f * g));
    gainSlider.setBounds (inputMeter.getRight() + 4, y0, (int) g, (int) g);
    cutoffSlider.setBounds (gainSlider.getX(), (int) ((float) y0 + g), (int) g, (int) g);

    // At the default height this row starts at y = 113, among the timecode controls. The overlap
    // does no harm because updateInputControls shows one set or the other.
    positionButton.setBounds (margin, h / 3, modeButtonWidth, smallRowHeight);
    velocityButton.setBounds (positionButton.getRight(), h / 3, modeButtonWidth, smallRowHeight);

    // The scratch bar and the forward tick share y2, one for velocity mode and one for position
    // mode; the back tick has y3 to itself. At a height of 340 the rows are at 136, 155 and 170.
    const auto y1 = h / 3 + 23, y2 = y1 + 19, y3 = y2 + 15;
    touchButton.setBounds (margin, y1, rowButtonWidth, smallRowHeight);
    touchLearnButton.setBounds (learnX, y1, learnWidth, smallRowHeight);
    scratchSlider.setBounds (margin, y2, rowButtonWidth, smallRowHeight);
    scratchLearnButton.setBounds (learnX, y2, learnWidth, smallRowHeight);
    tickForwardButton.setBounds (margin, y2, rowButtonWidth, smallRowHeight);
    tickForwardLearnButton.setBounds (learnX, y2, learnWidth, smallRowHeight);
    tickBackButton.setBounds (margin, y3, rowButtonWidth, smallRowHeight);
    tickBackLearnButton.setBounds (learnX, y3, learnWidth, smallRowHeight);

    // The knobs hang from the last learn button even while it is hidden, so they stay put when the
    // mode changes.
    const auto knobsY = tickBackLearnButton.getBottom() + 12;
    frictionSlider.setBounds (w / 6 - 52, knobsY, knobSize, knobSize);
    // The second knob starts 54 pixels after the first: 50 for the knob and a gap of 4.
    sensitivitySlider.setBounds (w / 6 - 52 + 54, knobsY, knobSize, knobSize);
}

void QuorlaneEditor::layOutOutputColumn()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto x2 = 2 * w / 3 + 10;
    // At a width of 550, q is 108 and w3 is 54. The lists start half of q into the column, which
    // leaves 54 pixels on their left for the "Chan" and "Num" labels.
    const auto q = (2 * (w / 3) - 40) / 3;
    const auto w3 = (w / 3 - 20) / 3;
    const auto half = w / 6 - 10;

    outputAudioButton.setBounds (x2, buttonRowY, half, rowHeight);
    outputMidiButton.setBounds (outputAudioButton.getRight(), buttonRowY, half, rowHeight);
    outputTimecodeList.setBounds (x2, outputAudioButton.getBottom() + 8, w / 3 - 20, rowHeight);
    // The 28 pixels below the buttons leave room for the "Scratch Out Message" caption, which
    // takes the place of the timecode list when the output is MIDI.
    channelList.setBounds ((int) ((float) x2 + (float) q / 2.0f), outputAudioButton.getBottom() + 28, q, rowHeight);
    controllerList.setBounds (channelList.getX(), channelList.getBottom() + 4, q, rowHeight);

    const auto yc = controllerList.getBottom() + 4;
    // The 28 pixels kept free on the right hold the level indicator, 4 away and 10 wide. The 60
    // below hold the knobs: a gap of 4, then 50.
    curveDisplay.setBounds (x2, yc, w - x2 - 28, h - yc - 60);
    const auto y4 = curveDisplay.getBottom() + 4;
    rangeSlider.setBounds (x2, y4, w3, knobSize);
    skewSlider.setBounds (x2 + w3, y4, w3, knobSize);
    symmetricButton.setBounds (x2 + 2 * w3, curveDisplay.getBottom() + 24, w3, rowHeight);
    midiOutIndicator.setBounds (curveDisplay.getRight() + 4, curveDisplay.getY(), 10, curveDisplay.getHeight());
    midiOutIndicator.toFront (false);
}

//==============================================================================
void QuorlaneEditor::paint (juce::Graphics& g)
{
    updateShiftedColours();
    paintBackground (g);
    paintHeadings (g);
    paintCaptions (g);
}

void QuorlaneEditor::paintBackground (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The far corner's hue is turned by a fraction that grows with the panel: 890 / 15000, about
    // 0.06 of a full turn, at 550 by 340.
    const auto c = (w + h) / 15000.0f;

    auto a = findColour (StyleSheet::schemePanelId);
    const auto a2 = a.withRotatedHue (c);
    auto b = findColour (StyleSheet::schemeOutlineId);
    auto b2 = b.withRotatedHue (c);

    // True when a pointer is over the panel or one of its children. A mouse counts while merely
    // hovering, a touch source only while dragging.
    const auto held = std::any_of (juce::Desktop::getInstance().getMouseSources().begin(),
                                   juce::Desktop::getInstance().getMouseSources().end(), [this] (const juce::MouseInputSource& s)
    {
        auto* under = s.getComponentUnderMouse();
        return under != nullptr && (under == this || isParentOf (under)) && (s.isDragging() || ! s.isTouch());
    });

    if (held)
    {
        // The far colours were taken before this, so the light is strongest at the top left and
        // fades across the gradient.
        a = withBrightnessTimes (a, hoverBrightening);
        b = withBrightnessTimes (b, hoverBrightening);
    }

    // A panel in a window of its own is brightened on top of the hover, so both factors can apply.
    if (isOnDesktop())
    {
        a = withBrightnessTimes (a, desktopBrightening);
        b = withBrightnessTimes (b, desktopBrightening);
        b2 = withBrightnessTimes (b2, desktopBrightening);
    }

    g.setGradientFill (juce::ColourGradient (a, 0.0f, 0.0f, a2, w, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setGradientFill (juce::ColourGradient (b, 0.0f, 0.0f, b2, w, h, false));
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 4.0f, 1.0f);
}

void QuorlaneEditor::paintHeadings (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto accent = findColour (StyleSheet::schemeRaisedId);

    juce::Path arrows;
    // The rightmost arrow is built first, from x = 336 to 542 at the default width. The others are
    // copies moved left by 175 and 350; the last one starts at -14 and is cut off by the panel's
    // edge.
    arrows.addArrow ({ (float) (2 * w / 3 - 30), arrowY, (float) (w - 8), arrowY }, arrowThickness, arrowHead, arrowHead);
    const auto step = (float) (w / 3 - 8);
    // The copy keeps a single arrow. Adding arrows to itself would carry the earlier copies along
    // the second time.
    auto arrow = arrows;
    arrows.addPath (arrow, juce::AffineTransform::translation (-step, 0.0f));
    arrows.addPath (arrow, juce::AffineTransform::translation (-2.0f * step, 0.0f));

    g.setColour (withChannelsDarkened (accent, darkening));
    g.fillPath (arrows);
    g.setColour (accent);
    g.strokePath (arrows, juce::PathStrokeType (2.0f));

    g.setColour (withChannelsDarkened (findColour (StyleSheet::schemeTextId), darkening));
    g.setFont (juce::Font (headingFontHeight, juce::Font::italic));
    g.drawText ("INPUT", 4, 8, w / 3, 24, juce::Justification::centred);
    g.drawText ("CONTROL", w / 3 + 4, 8, w / 3, 24, juce::Justification::centred);
    g.drawText ("OUTPUT", 2 * w / 3 + 4, 8, w / 3, 24, juce::Justification::centred);

    g.setColour (accent);
    // The dividers start at 35, where the arrowheads end: they are 30 high and centred on y = 20.
    g.drawVerticalLine (w / 3 + 5, 35.0f, (float) (h - 10));
    g.drawVerticalLine (2 * w / 3 - 5, 35.0f, (float) (h - 10));
}

void QuorlaneEditor::paintCaptions (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto caption = findColour (StyleSheet::schemeTextId).withAlpha (captionAlpha);
    g.setFont (readableFont (juce::Font (captionFontHeight, juce::Font::italic), *this));

    // Draws a caption and the rule under it. It also leaves the caption colour set on the graphics
    // context, which the plain labels at the end use.
    const auto captionAt = [&] (const juce::String& text, juce::Rectangle<int> box, int ruleY, int fromX, int toX)
    {
        g.setColour (caption);
        g.drawText (text, box, juce::Justification::centredLeft);
        g.drawHorizontalLine (ruleY, (float) fromX, (float) toX);
    };

    // For a button at y = 60 the text box covers 43 to 56 and the rule lies at 56, 4 pixels above
    // the button.
    captionAt ("Input Type", { inputAudioButton.getX(), inputAudioButton.getY() - 17, w / 3, 13 },
               inputAudioButton.getY() - 4, 10, w / 3 - 10);
    captionAt ("Output Type", { outputAudioButton.getX(), outputAudioButton.getY() - 17, w / 3, 13 },
               outputAudioButton.getY() - 4, 2 * w / 3 + 10, w - 10);

    // This caption and the next group appear only with their controls, so a change of visibility
    // needs a repaint of the panel.
    if (positionButton.isVisible())
        captionAt ("Midi Mode", { positionButton.getX(), positionButton.getY() - 17, w / 3, 13 },
                   positionButton.getY() - 4, 10, w / 3 - 10);

    if (channelList.isVisible())
    {
        captionAt ("Scratch Out Message", { 2 * w / 3 + 10, channelList.getY() - 17, w / 3 - 20, 13 },
                   channelList.getY() - 4, 2 * w / 3 + 10, w - 10);
        // The box reaches under the list beside it, but the text is aligned left and the list, a
        // child component, is painted over the rest.
        g.drawText ("Chan", 2 * w / 3 + 10, channelList.getY(), 70, channelList.getHeight(), juce::Justification::centredLeft);
        g.drawText ("Num", 2 * w / 3 + 10, controllerList.getY(), 70, controllerList.getHeight(), juce::Justification::centredLeft);
    }
}
