/*
 * Samples a filter's magnitude response into a path on each timer tick and draws it over a live
 * spectrum, with a ring that the mouse moves. The tick leaves behind two results, the path and its
 * vertical scale, and painting only reads them, so a repaint never takes the design lock. The
 * curve and the unity line go through one transform and so stay aligned. Press, drag and release
 * open, feed and close one edit of both axis parameters.
 */
#include "ui/effects/graphs/DynFilterDisplay.h"

#include "base/style/StyleSheet.h"
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "ui/effects/graphs/FFTGraphView.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // The curve fills the display inside this margin.
    constexpr int curveMargin = 4;

    // The frequency axis: three decades, 10^(3b + 1) Hz asked at that frequency / 20000.
    constexpr double axisDecades = 3.0, axisLowestDecade = 1.0, axisScale = 20000.0;

    // Magnitude spans below this are drawn at the fixed scale, so a flat curve stays visible.
    constexpr float smallestSpan = 0.02f, flatScale = 50.0f;

    constexpr float ringSize = 10.0f;
}

DynFilterDisplay::DynFilterDisplay (DynFilterProcessor& processorToShow)
    : processor (processorToShow),
      spectrumView (std::make_unique<FFTGraphView> (processorToShow.analyser))
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (*spectrumView);
    startTimer (tickIntervalMs);
}

// Defined here, where FFTGraphView is a complete type, because the unique_ptr member needs that to
// delete it.
DynFilterDisplay::~DynFilterDisplay()
{
    stopTimer();
}

juce::Component* DynFilterDisplay::getSpectrumView() const noexcept
{
    return spectrumView.get();
}

void DynFilterDisplay::resized()
{
    spectrumView->setBounds (getLocalBounds());
}

void DynFilterDisplay::timerCallback()
{
    rebuildResponsePath();
    repaint();
}

//==============================================================================
void DynFilterDisplay::rebuildResponsePath()
{
    responsePath.clear();

    // With no columns to sample the call still succeeds, leaving just the origin point, a span of
    // 0 and the fixed scale.
    if (addResponsePoints (juce::jmax (getWidth() - 2 * curveMargin, 0)))
        responsePath.startNewSubPath (0.0f, 0.0f);   // so that the span reaches magnitude 0
    else
        responsePath.clear();

    const auto span = responsePath.getBounds().getHeight();
    // The origin point makes the span equal the largest magnitude: a peak of 2 gives 0.5, and a
    // flat response at 1 still gives 1. Just responses that stay at or under 0.02 throughout take
    // the fixed scale.
    yScale = span > smallestSpan ? 1.0f / span : flatScale;
}

/** (b, |H|) for b = i / numPoints; false at the first magnitude that is not a number, or when
    there is no design to ask.
*/
bool DynFilterDisplay::addResponsePoints (int numPoints)
{
    for (int i = 0; i < numPoints; ++i)
    {
        const auto b = (double) i / numPoints;
        // b = 0 asks at 10 / 20000 = 0.0005; b stops one step short of 1, so the last point lies
        // just under 0.5.
        const auto f = std::pow (10.0, axisDecades * b + axisLowestDecade);
        float m;

        {
            // The design pointer is fetched and used within one hold of the lock and is not kept
            // for the next point.
            const juce::ScopedLock lock (processor.designLock);
            const auto* design = processor.getDesign();

            if (design == nullptr)
                return false;

            m = (float) std::abs (design->response (f / axisScale));
        }

        if (std::isnan (m))
            return false;

        if (i == 0)
            responsePath.startNewSubPath ((float) b, m);
        else
            responsePath.lineTo ((float) b, m);
    }

    return true;
}

juce::AffineTransform DynFilterDisplay::responseTransform() const noexcept
{
    const auto w = (float) juce::jmax (getWidth() - 2 * curveMargin, 0);
    const auto h = (float) juce::jmax (getHeight() - 2 * curveMargin, 0);

    // The negative scale turns y upwards. At a height of 108, h is 100; with a peak of 2,
    // magnitude 2 lands at y = 4, 1 at 54 and 0 at 104.
    return juce::AffineTransform::scale (w, -yScale * h).translated ((float) curveMargin, curveMargin + h);
}

//==============================================================================
void DynFilterDisplay::paintOverChildren (juce::Graphics& g)
{
    const auto transform = responseTransform();
    const auto unityY = juce::Point<float> (0.0f, 1.0f).transformedBy (transform).y;

    g.setColour (juce::Colours::darkgreen);

    // The fixed scale can put unity thousands of pixels above the top; the limit keeps the
    // conversion to int defined.
    if (std::isfinite (unityY) && std::abs (unityY) < 1.0e6f)
        g.fillRect (1, (int) unityY, getWidth() - 2, 1);

    g.setColour (juce::Colours::goldenrod);
    // The transform is applied to the points before stroking, so the line stays one pixel thick
    // however far the path is stretched.
    g.strokePath (responsePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), transform);

    g.setColour (findColour (StyleSheet::schemeTextId));
    g.drawRect (getLocalBounds(), 1);

    if (xParam == nullptr || yParam == nullptr)
        return;

    const auto x = finiteProportion (xParam->getProportion()) * (float) getWidth();
    const auto y = (1.0f - finiteProportion (yParam->getProportion())) * (float) getHeight();
    g.setColour (juce::Colours::orangered);
    g.drawEllipse (juce::Rectangle<float> (ringSize, ringSize).withCentre ({ x, y }), 1.0f);
}

//==============================================================================
void DynFilterDisplay::setFromMouse (const juce::MouseEvent& e, bool opensGesture)
{
    if (xParam == nullptr || yParam == nullptr)
        return;

    const auto at = padProportions (e, *this);

    if (opensGesture)
    {
        beginPadEdit (*xParam, at.x);
        beginPadEdit (*yParam, at.y);
    }
    else
    {
        setPadValue (*xParam, at.x);
        setPadValue (*yParam, at.y);
    }

    repaint();
}

void DynFilterDisplay::mouseDown (const juce::MouseEvent& e)
{
    setFromMouse (e, true);
}

void DynFilterDisplay::mouseDrag (const juce::MouseEvent& e)
{
    setFromMouse (e, false);
}

void DynFilterDisplay::mouseUp (const juce::MouseEvent&)
{
    for (auto* p : { xParam, yParam })
        if (p != nullptr)
            p->endChangeGesture();
}
