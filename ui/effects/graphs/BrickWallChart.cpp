#include "ui/effects/graphs/BrickWallChart.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "ui/effects/drawing/PanelDrawing.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>
#include <limits>

namespace
{
    // Charts smaller than this draw nothing.
    constexpr int smallestChartSize = 20;

    // The response is sampled across the chart less a 3-pixel border on each side, where the
    // spectrum view sits too.
    constexpr int spectrumInset = 3;

    // The response box fills the chart inset by this much, magnitude upwards.
    constexpr float curveInset = 4.0f;

    // The response box always spans at least these linear magnitudes, so that a flat response
    // lies half-way up, on the unity line.
    constexpr float lowestBoxMagnitude = 0.5f, highestBoxMagnitude = 1.5f;

    // Spans below this are taken as this, so a flat path still maps somewhere.
    constexpr float smallestSpan = 0.001f;

    constexpr juce::uint8 unityLineAlpha = 0xB2;

    // The selector sits in the top-right corner.
    constexpr int selectorWidth = 40, selectorHeight = 20, selectorMargin = 2;

    // Fades of the selector: in on entering, out and back in around a drag, out on leaving.
    constexpr int enterFadeMs = 250, dragFadeMs = 500, exitFadeMs = 1000;

    // The seven shapes the selector offers, in index order, and the kind the first is.
    constexpr int numOfferedShapes = 7;

    // The parameters of a filter stage that the handle drives.
    constexpr int freqParameter = 2, resParameter = 3;

    MidiParam* parameterOf (AutoFilterProcessor& stage, int index)
    {
        return stage.ObjectWithParamArray::getNumParameters() > index ? stage.ObjectWithParamArray::getParameter (index) : nullptr;
    }
}

BrickWallChart::BrickWallChart (AutoFilterProcessor& filterStage)
    : processor (filterStage)
{
    spectrumView.reset (processor.analyser.createPanel());

    if (spectrumView != nullptr)
        addAndMakeVisible (*spectrumView);

    startTimer (tickIntervalMs);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    addChildComponent (typeSelector);

    for (int i = 0; i < numOfferedShapes; ++i)
        if (const auto* icon = StyleSheet::getInstalled().getIcon (IconSet::curveUp + i))
            typeSelector.addIcon (*icon);

    typeSelector.addChangeListener (this);

    xParam = parameterOf (processor, freqParameter);
    yParam = parameterOf (processor, resParameter);

    setOpaque (true);
    setWantsKeyboardFocus (false);
    processor.addChangeListener (this);
}

BrickWallChart::~BrickWallChart()
{
    processor.removeChangeListener (this);
    typeSelector.removeChangeListener (this);
    stopTimer();
    animator.cancelAllAnimations (false);
}

int BrickWallChart::typeForIndex (int index) noexcept
{
    const auto n = index + 1;
    return n + (n > 2 ? 1 : 0);
}

int BrickWallChart::indexForType (int type) noexcept
{
    const auto m = type - (type > 2 ? 1 : 0);
    return m >= 1 ? m - 1 : -1;
}

void BrickWallChart::showFilterTypeSelector()
{
    typeSelector.setVisible (true);
    typeSelector.toFront (false);
    typeSelectorEnabled = true;

    if (const auto index = indexForType (processor.filterType); index >= 0)
        typeSelector.setSelectedIndex (index);
}

//==============================================================================
void BrickWallChart::resized()
{
    if (spectrumView != nullptr)
        spectrumView->setBounds (getLocalBounds().reduced (spectrumInset));

    typeSelector.setBounds (getWidth() - selectorWidth - selectorMargin, selectorMargin, selectorWidth, selectorHeight);
}

void BrickWallChart::timerCallback()
{
    // "Enabled" counts as on unless it is exactly 0 (a value that is not a number is on).
    if (processor.enabledParam.getUnitValue() != 0.0f)
        repaint();
}

//==============================================================================
/** The magnitude across the chart at one point per column, mapped into the chart; empty but for
    the box's corners when the stage has no rate yet or the response is not finite somewhere.
*/
void BrickWallChart::rebuildResponsePath()
{
    responsePath.clear();

    {
        const juce::ScopedLock lock (processor.designLock);

        if (processor.getDesign() == nullptr)
            return;
    }

    if (! addResponsePoints (juce::jmax (getWidth() - 2 * spectrumInset, 0)))
        responsePath.clear();

    responsePath.startNewSubPath (1.0f, lowestBoxMagnitude);
    responsePath.startNewSubPath (1.0f, highestBoxMagnitude);

    updateCurveTransform();
    responsePath.applyTransform (curveTransform);
}

/** Adds (t, |H(f(t))|) for t = i / numPoints; false at the first magnitude that is not finite,
    or when there is no frequency mapping or rate to query at.
*/
bool BrickWallChart::addResponsePoints (int numPoints)
{
    const auto rate = processor.getPreparedSampleRate();

    if (xParam == nullptr || ! (rate > 0.0) || ! std::isfinite (rate))
        return numPoints == 0;

    for (int i = 0; i < numPoints; ++i)
    {
        const auto t = (float) i / (float) numPoints;
        const auto f = (double) xParam->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, t));
        auto m = std::numeric_limits<float>::quiet_NaN();

        {
            const juce::ScopedLock lock (processor.designLock);

            if (const auto* design = processor.getDesign())
            {
                const auto h = design->response (f / rate);
                m = std::hypot ((float) h.real(), (float) h.imag());
            }
        }

        if (! std::isfinite (m))
            return false;

        if (i == 0)
            responsePath.startNewSubPath (t, m);
        else
            responsePath.lineTo (t, m);
    }

    return true;
}

void BrickWallChart::updateCurveTransform()
{
    const auto bounds = responsePath.getBounds();
    const auto w = (float) getWidth(), h = (float) getHeight();

    curveTransform = juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                         .scaled (w / juce::jmax (smallestSpan, bounds.getWidth()), h / juce::jmax (smallestSpan, bounds.getHeight()))
                         .scaled (1.0f, -1.0f)
                         .translated (0.0f, h)
                         .scaled (1.0f - 2.0f * curveInset / w, 1.0f - 2.0f * curveInset / h)
                         .translated (curveInset, curveInset);
}

int BrickWallChart::magnitudeToY (float magnitude) const noexcept
{
    const auto y = juce::Point<float> (0.0f, magnitude).transformedBy (curveTransform).y;
    return std::isfinite (y) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, y) : 0;
}

//==============================================================================
void BrickWallChart::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (w < smallestChartSize || h < smallestChartSize)
        return;

    rebuildResponsePath();
    updateShiftedColours();
    drawCurveGraph (g, *this, responsePath);

    const auto unityY = magnitudeToY (1.0f);
    g.setColour (findColour (StyleSheet::schemePanelId).withAlpha (unityLineAlpha));

    if (unityY > 2)
        g.drawHorizontalLine (unityY, curveInset, (float) w - 2.0f * curveInset);

    if (xParam != nullptr && yParam != nullptr)
        drawHandle (g, *this, xParam->getValue(), yParam->getValue());

    drawDirectionalBevel (g, *this, true, juce::Colour());
}

//==============================================================================
void BrickWallChart::mouseEnter (const juce::MouseEvent& e)
{
    ColorShiftingComponent::mouseEnter (e);
    typeSelector.toFront (false);
    fadeSelectorIn (enterFadeMs);
}

void BrickWallChart::mouseExit (const juce::MouseEvent& e)
{
    ColorShiftingComponent::mouseExit (e);

    // Leaving for the selector (or anything else inside the chart) keeps the selector: the
    // framework reports the exit before it counts the mouse as over the child.
    if (! getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
        fadeSelectorOut (exitFadeMs);
}

void BrickWallChart::mouseDown (const juce::MouseEvent& e)
{
    const auto at = padProportions (e, *this);

    if (xParam != nullptr)
        beginPadEdit (*xParam, at.x);

    if (yParam != nullptr)
        beginPadEdit (*yParam, at.y);

    if (typeSelectorEnabled)
        fadeSelectorOut (dragFadeMs);
}

void BrickWallChart::mouseDrag (const juce::MouseEvent& e)
{
    const auto at = padProportions (e, *this);

    if (xParam != nullptr)
        setPadValue (*xParam, at.x);

    if (yParam != nullptr)
        setPadValue (*yParam, at.y);
}

void BrickWallChart::mouseUp (const juce::MouseEvent&)
{
    if (typeSelectorEnabled)
        fadeSelectorIn (dragFadeMs);

    endGestures();
}

void BrickWallChart::focusLost (FocusChangeType)
{
    endGestures();
}

void BrickWallChart::endGestures()
{
    for (auto* p : { xParam, yParam })
        if (p != nullptr)
            p->endChangeGesture();
}

void BrickWallChart::fadeSelectorIn (int milliseconds)
{
    animator.fadeIn (&typeSelector, milliseconds);
}

void BrickWallChart::fadeSelectorOut (int milliseconds)
{
    animator.fadeOut (&typeSelector, milliseconds);
}

//==============================================================================
void BrickWallChart::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    const auto shownIndex = indexForType (processor.filterType);

    if (source == &typeSelector)
    {
        // A selection that already shows the stage's kind is the mirror's echo, not a pick.
        if (const auto picked = typeSelector.getSelectedIndex(); picked >= 0 && picked != shownIndex)
            processor.setFilterType (typeForIndex (picked));
    }
    else if (source == &processor && shownIndex >= 0)
    {
        typeSelector.setSelectedIndex (shownIndex);
    }
}
