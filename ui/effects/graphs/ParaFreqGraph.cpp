/*
 * Shows an equaliser's response curve with a numbered ring per band that can be dragged to set the
 * band's first two parameters. Each timer tick copies the frequency axis, rebuilds responsePath
 * from the processor and repaints; paint strokes that stored path and reads the ring positions
 * straight from the parameters. The mouse methods share selectedBand: a press chooses it and opens
 * the gestures, a drag sets the values and the release closes the gestures. The selection outlasts
 * the release, so the ring stays highlighted until the next press.
 */
#include "ui/effects/graphs/ParaFreqGraph.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"

#include <cmath>

namespace
{
    // The curve leaves the last 8 columns out; the grid spans the full width.
    constexpr int curveShortening = 8;

    // The designs are asked at (f + 10) / 22040 of half the sample rate.
    constexpr double queryOffsetHz = 10.0, queryScaleHz = 22040.0;

    // Levels below this (and responses of 0 or not a number) are drawn at it.
    constexpr float floorDb = -100.0f;

    // The grid: lines from 10 Hz in steps of the decade, up to 20 kHz, labelled at three of them.
    constexpr double firstGridLine = 10.0, lastGridLine = 20000.0;
    constexpr float gridBrightness = 0.3f, dimming = 0.4f;
    constexpr float labelFontHeight = 10.0f;
    constexpr int labelWidth = 20, labelHeight = 10, labelLift = 12, labelIndent = 2;

    // A ring is in reach within these fractions of the width and the height.
    constexpr float reachAcross = 0.05f, reachUp = 0.1f;
    // In pixels, whereas the reach scales with the graph: on a width of 400 a press counts up to
    // 20 pixels to either side of a ring's centre.
    constexpr float ringRadius = 6.0f;

    bool isOn (const MidiParam& enabled)
    {
        // "Enabled" counts as on unless it is exactly 0 (a value that is not a number is on).
        return enabled.getValueObject() == nullptr || enabled.getUnitValue() != 0.0f;
    }

    // Exact comparison works because paintGrid reaches these values by adding whole numbers, which
    // a double holds exactly.
    const char* gridLabel (double frequency)
    {
        if (frequency == 100.0)   return "100";
        if (frequency == 1000.0)  return "1k";
        if (frequency == 10000.0) return "10k";
        return nullptr;
    }
}

ParaFreqGraph::ParaFreqGraph (ParametricEQProcessor& processorToShow)
    : processor (processorToShow),
      spectrumView (processorToShow.analyser)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (spectrumView);
    // Gives the grid its axis for a paint that comes before the first tick; the curve stays empty
    // until then.
    refreshFrequencyAxis();
    startTimer (tickIntervalMs);
}

ParaFreqGraph::~ParaFreqGraph()
{
    stopTimer();
}

void ParaFreqGraph::resized()
{
    spectrumView.setBounds (getLocalBounds());
}

// Polls on every tick, so a changed parameter or a new size shows in the curve without any
// listener, at the latest one tick later.
void ParaFreqGraph::timerCallback()
{
    rebuildResponsePath();
    repaint();
}

//==============================================================================
/** The first band's frequency description, copied under its lock (invalid without a design). */
void ParaFreqGraph::refreshFrequencyAxis()
{
    auto& band = processor.getBand (0);
    // Held until the description is copied, because the design is used through a plain pointer.
    // The copy is then read without the lock.
    const juce::ScopedLock lock (band.designLock);
    const auto* design = band.getDesign();
    frequencyAxis = design != nullptr ? design->getParamInfo (design->findParamId (Dsp::idFrequency)) : Dsp::ParamInfo();
}

double ParaFreqGraph::frequencyAt (double fraction) const noexcept
{
    // Without a valid axis both conversions give 0, which puts the grid lines at the left edge.
    return frequencyAxis.isValid() ? frequencyAxis.toNativeValue (fraction) : 0.0;
}

double ParaFreqGraph::fractionOf (double frequency) const noexcept
{
    return frequencyAxis.isValid() ? frequencyAxis.toControlValue (frequency) : 0.0;
}

void ParaFreqGraph::rebuildResponsePath()
{
    refreshFrequencyAxis();
    responsePath.clear();

    // Zero for a graph of 8 columns or fewer, which leaves the path empty and keeps the division
    // by n below from being reached.
    const auto n = juce::jmax (0, getWidth() - curveShortening);
    const auto h = (float) getHeight();

    for (int i = 0; i < n; ++i)
    {
        const auto f = frequencyAt ((double) i / n);
        // At 1000 Hz the argument is 1010 / 22040, about 0.0458.
        const auto m = (float) processor.getMagnitudeResponse ((f + queryOffsetHz) / queryScaleHz).real();
        // The tests come before the logarithm, which has no finite value at 0 and none at all
        // below it. A response of 1 gives 0 dB, 0.1 gives -20 dB.
        const auto level = std::isnan (m) || m <= 0.0f ? floorDb : juce::jmax (20.0f * std::log10 (m), floorDb);
        const auto y = (topLevelDb - level) / levelSpanDb * h;

        if (i == 0)
            responsePath.startNewSubPath ((float) i, y);
        else
            responsePath.lineTo ((float) i, y);
    }
}

//==============================================================================
bool ParaFreqGraph::isActive() const
{
    return isOn (processor.enabledParam);
}

void ParaFreqGraph::paint (juce::Graphics& g)
{
    updateShiftedColours();
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));

    const auto text = findColour (StyleSheet::schemeTextId);
    paintGrid (g, text.withMultipliedBrightness (gridBrightness));

    g.setColour (curveColour());
    g.strokePath (responsePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (isActive() ? text : withChannelsDarkened (text, dimming));
    g.drawRect (getLocalBounds(), 1);

    paintRings (g);
}

juce::Colour ParaFreqGraph::curveColour() const
{
    return isActive() ? juce::Colours::goldenrod : withChannelsDarkened (findColour (StyleSheet::schemeTextId), dimming);
}

juce::Colour ParaFreqGraph::ringColour (int band) const
{
    // The selection goes before the on/off state, so the chosen ring keeps its colour while the
    // equaliser is off.
    if (&processor.getBand (band) == selectedBand)
        return juce::Colours::orangered;

    return isActive() ? juce::Colours::darkorange : findColour (StyleSheet::schemeRaisedId);
}

void ParaFreqGraph::paintGrid (juce::Graphics& g, juce::Colour gridColour)
{
    const auto w = (float) getWidth();
    const auto h = getHeight();
    g.setFont (juce::Font (labelFontHeight, juce::Font::plain));
    auto step = firstGridLine;

    for (auto c = firstGridLine; c <= lastGridLine; c += step)
    {
        // Raised before the loop adds it: at 100 the step turns from 10 to 100, so the next line
        // is 200. The lines run 10, 20 ... 100, 200 ... 1000, 2000 ... 10000, 20000.
        if (c >= 10.0 * step)
            step *= 10.0;

        const auto x = (int) (w * (float) fractionOf (c));
        g.setColour (gridColour);

        if (h > 0)
            g.drawVerticalLine (x, 0.0f, (float) h);

        if (const auto* label = gridLabel (c))
        {
            g.setColour (findColour (StyleSheet::schemeTextId));
            g.drawText (label, x + labelIndent, h - labelLift, labelWidth, labelHeight, juce::Justification::centredLeft, true);
        }
    }
}

bool ParaFreqGraph::ringCentre (int band, juce::Point<float>& centre) const
{
    // Parameter 0 runs across and parameter 1 upwards, hence the flip: a proportion of 0.25 on a
    // height of 200 puts the centre at y = 150. If either is absent, centre stays untouched and
    // the ring is skipped.
    auto& b = processor.getBand (band);
    const auto* across = b.ObjectWithParamArray::getParameter (0);
    const auto* up = b.ObjectWithParamArray::getParameter (1);

    if (across == nullptr || up == nullptr)
        return false;

    centre = { (float) getWidth() * across->getProportion(), (float) getHeight() * (1.0f - up->getProportion()) };
    return true;
}

void ParaFreqGraph::paintRings (juce::Graphics& g)
{
    g.setFont (juce::Font (labelFontHeight, juce::Font::plain));

    for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
    {
        juce::Point<float> centre;

        if (! ringCentre (i, centre))
            continue;

        g.setColour (ringColour (i));
        g.drawEllipse (centre.x - ringRadius, centre.y - ringRadius, 2 * ringRadius, 2 * ringRadius, 1.0f);
        g.drawText (juce::String (i + 1), (int) (centre.x - 3), (int) (centre.y - 5), 10, 10, juce::Justification::centredLeft, false);
    }
}

//==============================================================================
juce::Point<float> ParaFreqGraph::mouseFractions (const juce::MouseEvent& e) const
{
    // At least 1, so a graph without area does not divide by zero. The limits below hold a drag
    // that leaves the graph at its edge.
    const auto w = (float) juce::jmax (1, getWidth()), h = (float) juce::jmax (1, getHeight());
    const auto at = e.getPosition();

    return { juce::jlimit (0.0f, 1.0f, (float) at.x / w), juce::jlimit (0.0f, 1.0f, (h - (float) at.y) / h) };
}

void ParaFreqGraph::mouseDown (const juce::MouseEvent& e)
{
    const auto at = mouseFractions (e);
    selectedBand = nullptr;

    // The loop does not stop at a match, so where rings overlap the band with the highest number
    // is selected.
    for (int i = 0; i < ParametricEQProcessor::numBands; ++i)
    {
        auto& band = processor.getBand (i);
        const auto* across = band.ObjectWithParamArray::getParameter (0);
        const auto* up = band.ObjectWithParamArray::getParameter (1);

        if (across != nullptr && up != nullptr
             && std::abs (across->getProportion() - at.x) < reachAcross
             && std::abs (up->getProportion() - at.y) < reachUp)
        {
            selectedBand = &band;
            sendChangeMessage();
        }
    }

    // Gestures open only after the loop, for the final choice alone, so that endGestures closes
    // exactly the ones opened here.
    if (selectedBand != nullptr)
        for (int p = 0; p < 2; ++p)
            selectedBand->ObjectWithParamArray::getParameter (p)->beginChangeGesture();
}

void ParaFreqGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (selectedBand == nullptr)
        return;

    const auto at = mouseFractions (e);
    // No null check is needed: mouseDown selects only a band that has both parameters.
    selectedBand->ObjectWithParamArray::getParameter (0)->setNormalisedValue (at.x, true, 0.0);
    selectedBand->ObjectWithParamArray::getParameter (1)->setNormalisedValue (at.y, true, 0.0);
}

void ParaFreqGraph::mouseUp (const juce::MouseEvent&)
{
    endGestures();
}

void ParaFreqGraph::endGestures()
{
    // A press that hit no ring left selectedBand null, so there is no gesture to close.
    if (selectedBand != nullptr)
        for (int p = 0; p < 2; ++p)
            selectedBand->ObjectWithParamArray::getParameter (p)->endChangeGesture();
}
