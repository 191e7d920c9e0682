#include "ui/effects/editors/CompressorUI.h"

#include "base/style/StyleSheet.h"
#include "effects/compressor/CompressorProcessor.h"
#include "ui/effects/drawing/PanelDrawing.h"

namespace
{
    using P = CompressorProcessor::ParameterIndex;

    // Below this nothing is laid out; below the full size only the compact layout is.
    constexpr int smallestWidth = 150, smallestHeight = 100;
    constexpr int fullSize = 300;

    // The compact layout is never wider than this many times its height.
    constexpr float widestCompactRatio = 2.5f;
    constexpr int compactMeterWidth = 20, compactKnobWidth = 45, gap = 4, compactBottomMargin = 24;

    // The full layout's lower band starts at 0.67 of the height plus 15; the history graph fills
    // the upper band less 4 pixels.
    constexpr double lowerBandShare = 0.67;
    constexpr int lowerBandOffset = 15, historyShortfall = 4;

    constexpr int rowHeight = 15, captionHeight = 12, captionGap = 14;

    // The meters in the top corners, the mode buttons under the input meter, make-up and mix
    // under the output meter.
    constexpr int meterWidth = 40, meterInset = 4, inputMeterX = 10, outputMeterMargin = 6;
    constexpr int modeButtonWidth = 56, modeGap = 54, directionRowOffset = 34;
    constexpr int makeupHeight = 25, mixWidth = 60, mixHeight = 50;

    // The history spans the width less 60 pixels on either side, under the meters' columns.
    constexpr int historyMargin = 60;

    // The left column: gaps above the stereo button and above the peak row.
    constexpr int stereoGap = 23, optionsGap = 16;

    // The knob row over the history graph: four 85 × 90 knobs in two pairs about the centre.
    constexpr float leftPairOffset = 178.5f, rightPairOffset = 8.5f;
    constexpr int knobWidth = 85, knobHeight = 90, knobRowLift = 110;
    constexpr int faderWidth = 77, faderInset = 4;
    constexpr int autoReleaseInset = 8, autoReleaseWidth = 69, autoReleaseHeight = 17;

    // The chart starts 19 pixels right of the left column; the curve pad at half the width
    // plus 17; both a third of the width less 23 wide, with 14-pixel faders beside and below.
    constexpr int chartOffset = 19, curvePadOffset = 17, graphWidthReduction = 23, sideFaderWidth = 14;
    constexpr int filterButtonInset = 5, filterButtonSize = 15;

    // The shaper row, its lamp 12 in from the right above it, and three read-outs from 80
    // pixels above the bottom.
    constexpr int shaperHeight = 20, lampSize = 9, lampRightInset = 12, lampLift = 13;
    constexpr int readoutTop = 80, readoutStep = 20;

    const char* const routingLabels[] { "M -> ", "S  -> " };
}

bool CompressorUI::showsCaptions (int width, int height) noexcept
{
    return width >= fullSize && height >= fullSize;
}

void CompressorUI::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (w < smallestWidth || h < smallestHeight)
        return;

    if (! showsCaptions (w, h))
        layoutCompact (w, h);
    else
        layoutFull (w, h);
}

/** Meters at either end, the four time and level knobs, the history between them. */
void CompressorUI::layoutCompact (int w, int h)
{
    if ((float) w > widestCompactRatio * (float) h)
    {
        setBounds (getX(), getY(), (int) (widestCompactRatio * (float) h), h);
        return;
    }

    inputMeter.setBounds (0, 0, compactMeterWidth, h);
    const auto m = inputMeter.getRight() + gap;
    getSlider (P::thresholdIndex).setBounds (m, 0, compactKnobWidth, h / 2);
    getSlider (P::ratioIndex).setBounds (m + compactKnobWidth, 0, compactKnobWidth, h / 2);
    getSlider (P::attackIndex).setBounds (m, h / 2, compactKnobWidth, h / 2);
    getSlider (P::releaseIndex).setBounds (m + compactKnobWidth, h / 2, compactKnobWidth, h / 2);

    const auto r = getSlider (P::releaseIndex).getRight() + gap;
    historyGraph.setBounds (r, gap, w - r - compactBottomMargin, h);
    outputMeter.setBounds (historyGraph.getRight() + gap, 0, compactMeterWidth, h);
}

void CompressorUI::layoutFull (int w, int h)
{
    inputMeter.setBounds (inputMeterX, meterInset, meterWidth, h / 3);
    const auto c = inputMeter.getBottom() + modeGap;
    modeButtons[compressButton].setBounds (0, c, modeButtonWidth, rowHeight);
    modeButtons[expandButton].setBounds (0, c + rowHeight, modeButtonWidth, rowHeight);
    modeButtons[downButton].setBounds (0, c + directionRowOffset, modeButtonWidth / 2, rowHeight);
    modeButtons[upButton].setBounds (modeButtonWidth / 2, c + directionRowOffset, modeButtonWidth / 2, rowHeight);

    outputMeter.setBounds (w - meterWidth - outputMeterMargin, meterInset, meterWidth, h / 3);
    autoMakeupButton.setBounds (w - modeButtonWidth, outputMeter.getBottom() + gap, modeButtonWidth, makeupHeight);
    getSlider (P::mixIndex).setBounds (autoMakeupButton.getX(), autoMakeupButton.getBottom() + gap, mixWidth, mixHeight);

    historyGraph.setBounds (historyMargin, 0, w - 2 * historyMargin, (int) (lowerBandShare * h) - historyShortfall);
    historyGraph.toBack();
    historyGraph.setAlpha (0.5f);

    layoutKnobRow();
    layoutLeftColumn (w, h);
    layoutGraphs (w, h);
}

/** Threshold, ratio, attack and release over the lower part of the history, the knee, window
    and lookahead faders and the automatic release under them.
*/
void CompressorUI::layoutKnobRow()
{
    const auto cx = (float) (historyGraph.getX() + historyGraph.getWidth() / 2);
    const auto t = (int) (cx - leftPairOffset), d = (int) (cx + rightPairOffset);
    const auto v = historyGraph.getBottom() - knobRowLift, u = v + knobHeight;

    getSlider (P::thresholdIndex).setBounds (t, v, knobWidth, knobHeight);
    getSlider (P::ratioIndex).setBounds (t + knobWidth, v, knobWidth, knobHeight);
    getSlider (P::attackIndex).setBounds (d, v, knobWidth, knobHeight);
    getSlider (P::releaseIndex).setBounds (d + knobWidth, v, knobWidth, knobHeight);

    getSlider (P::kneeIndex).setBounds (t + faderInset, u, faderWidth, rowHeight);
    getSlider (P::windowIndex).setBounds (t + knobWidth + faderInset, u, faderWidth, rowHeight);
    getSlider (P::lookaheadIndex).setBounds (d + faderInset, u, faderWidth, rowHeight);
    autoReleaseButton.setBounds (d + knobWidth + autoReleaseInset, u, autoReleaseWidth, autoReleaseHeight);
}

/** Input choice, audition, stereo mode with its link or routing rows, peak and feedback. */
void CompressorUI::layoutLeftColumn (int w, int h)
{
    const auto top = (int) (lowerBandShare * h + lowerBandOffset);
    const auto i = w / 6;

    sidechainSelector.setBounds (0, top, i, rowHeight);
    auditionButton.setBounds (0, sidechainSelector.getBottom(), i, rowHeight);

    auto& stereo = modeButtons[stereoModeButton];
    stereo.setBounds (0, auditionButton.getBottom() + stereoGap, i, rowHeight);

    const auto n = stereo.getBottom() + gap;
    getSlider (P::stereoLinkIndex).setBounds (0, n, i, rowHeight);
    modeButtons[midByMidButton].setBounds (i / 3, n, i / 3, rowHeight);
    modeButtons[midBySideButton].setBounds (2 * i / 3, n, i / 3, rowHeight);
    modeButtons[sideByMidButton].setBounds (i / 3, n + rowHeight, i / 3, rowHeight);
    modeButtons[sideBySideButton].setBounds (2 * i / 3, n + rowHeight, i / 3, rowHeight);

    const auto q = modeButtons[sideBySideButton].getBottom() + optionsGap;
    peakButton.setBounds (0, q, i / 2, rowHeight);
    feedbackButton.setBounds (i / 2, q, i / 2, rowHeight);
}

/** The filter chart and the curve pad side by side, each with its two faders; the shapers,
    the lamp and the read-outs to their right.
*/
void CompressorUI::layoutGraphs (int w, int h)
{
    const auto top = (int) (lowerBandShare * h + lowerBandOffset);
    const auto i = w / 6;

    chart->setBounds (i + chartOffset, top, w / 3 - graphWidthReduction, h - top - rowHeight);
    detectorFilterButton.setBounds (chart->getX() + filterButtonInset, chart->getY() + filterButtonInset, filterButtonSize, filterButtonSize);
    detectorFilterButton.toFront (false);
    getSlider (P::filterResIndex).setBounds (chart->getX() - rowHeight, chart->getY(), sideFaderWidth, chart->getHeight());
    getSlider (P::filterFreqIndex).setBounds (chart->getX(), chart->getBottom() + 1, chart->getWidth(), sideFaderWidth);

    dynamicsGraph->setBounds (2 * w / 4 + curvePadOffset, top, chart->getWidth(), chart->getHeight());
    thresholdSlider.setBounds (dynamicsGraph->getX() - rowHeight, dynamicsGraph->getY(), sideFaderWidth, dynamicsGraph->getHeight());
    ratioSlider.setBounds (dynamicsGraph->getX(), dynamicsGraph->getBottom() + 1, dynamicsGraph->getWidth(), sideFaderWidth);

    const auto a = dynamicsGraph->getRight() + gap, b = (w - a) / 3;
    modeButtons[softButton].setBounds (a, top, b, shaperHeight);
    modeButtons[tradButton].setBounds (a + b, top, b, shaperHeight);
    modeButtons[tapeButton].setBounds (a + 2 * b, top, b, shaperHeight);
    shaperLed.setBounds (w - lampRightInset, top - lampLift, lampSize, lampSize);

    for (int k = 0; k < (int) rmsLabels.size(); ++k)
        rmsLabels[(size_t) k].setBounds (a, h - readoutTop + readoutStep * k, w - a, rowHeight);
}

//==============================================================================
void CompressorUI::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (! showsCaptions (w, h))
        return;

    updateShiftedColours();

    const auto& compress = modeButtons[compressButton];
    const auto& stereo = modeButtons[stereoModeButton];
    const auto captionY = chart->getY() - captionGap;

    drawSectionHeader (g, *this, "Mode", { compress.getX(), compress.getY() - captionHeight, compress.getWidth(), captionHeight });
    drawSectionHeader (g, *this, "Input", { 0, captionY, stereo.getWidth(), captionHeight });
    drawSectionHeader (g, *this, "Filter", { chart->getX() - rowHeight, captionY, chart->getWidth() + rowHeight, captionHeight });
    drawSectionHeader (g, *this, "Response", { dynamicsGraph->getX() - rowHeight, captionY, dynamicsGraph->getWidth() + rowHeight, captionHeight });
    drawSectionHeader (g, *this, "Limiter", { dynamicsGraph->getRight() + gap, captionY, w - dynamicsGraph->getRight() - gap, captionHeight });
    drawSectionHeader (g, *this, "Stereo", { 0, stereo.getY() - captionHeight, stereo.getWidth(), captionHeight });
    drawSectionHeader (g, *this, "Options", { 0, peakButton.getY() - captionHeight, stereo.getWidth(), captionHeight });

    if (modeButtons[midByMidButton].isVisible())
    {
        g.setColour (findColour (StyleSheet::schemeTextId));

        for (int row = 0; row < 2; ++row)
        {
            const auto& button = modeButtons[(size_t) (row == 0 ? midByMidButton : sideByMidButton)];
            g.drawText (routingLabels[row], button.getBounds().translated (-button.getWidth(), 0), juce::Justification::centred, false);
        }
    }
}
