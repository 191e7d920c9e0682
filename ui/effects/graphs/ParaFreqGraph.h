#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "platform/dsp_filters/ParamInfo.h"
#include "ui/effects/graphs/FFTGraphView.h"

class DynFilterProcessor;
class MidiParam;
class ParametricEQProcessor;

/**
    The parametric equaliser's graph: the combined magnitude response of its enabled bands over
    a logarithmic frequency axis (the first band's frequency mapping, 10 Hz to 22 kHz) and a
    ±20 dB level axis, a grid with "100", "1k" and "10k", a frame, one numbered ring per band
    and the live spectrum over all of it. Curve and frame dim while the equaliser is off.

    A press near a ring picks that band (the higher band where two are in reach) and sends a
    change message; a press far from every ring clears the pick and sends none. A drag moves the
    picked band's parameters 0 (across) and 1 (up), held at 0 and 1 past the edges.

    The 50-ms timer rebuilds the curve, one response query per column, each under the bands'
    design locks for that query alone. Message thread; the equaliser must outlive the graph.
*/
class ParaFreqGraph  : public ColorShiftingComponent,
                       public juce::Timer,
                       public juce::ChangeBroadcaster
{
public:
    explicit ParaFreqGraph (ParametricEQProcessor& processorToShow);
    ~ParaFreqGraph() override;

    /** Rebuilds the curve and repaints. */
    void timerCallback() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The curve: one point per column but the last 8, at y = (20 - level in dB) / 40 × height. */
    void rebuildResponsePath();
    const juce::Path& getResponsePath() const noexcept      { return responsePath; }

    /** The frequency at a fraction of the axis, and the fraction of a frequency (0 without a
        frequency mapping on the first band).
    */
    double frequencyAt (double fraction) const noexcept;
    double fractionOf (double frequency) const noexcept;

    /** The colour of the band's ring: the pick's, else the active or the switched-off one. */
    juce::Colour ringColour (int band) const;

    /** The curve's colour: goldenrod while the equaliser is on, else dimmed text. */
    juce::Colour curveColour() const;

    /** The band's ring centre in the graph; false without both of its parameters. */
    bool ringCentre (int band, juce::Point<float>& centre) const;

    FFTGraphView& getSpectrumView() noexcept                { return spectrumView; }

    /** The band the last press picked, or null; the equaliser's panel writes it too. */
    DynFilterProcessor* selectedBand = nullptr;

    static constexpr int tickIntervalMs = 50;

    /** The level axis: +20 dB at the top edge, -20 dB at the bottom. */
    static constexpr float topLevelDb = 20.0f, levelSpanDb = 40.0f;

private:
    void refreshFrequencyAxis();
    void paintGrid (juce::Graphics& g, juce::Colour gridColour);
    void paintRings (juce::Graphics& g);
    bool isActive() const;
    juce::Point<float> mouseFractions (const juce::MouseEvent& e) const;
    void endGestures();

    ParametricEQProcessor& processor;
    Dsp::ParamInfo frequencyAxis;
    juce::Path responsePath;
    FFTGraphView spectrumView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParaFreqGraph)
};
