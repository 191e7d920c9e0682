#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/widgets/VL_IconComboBox.h"

#include <memory>

class AutoFilterProcessor;
class MidiParam;

/**
    The editor of a filter stage (an `AutoFilterProcessor` that an effect owns): the stage's live
    spectrum, the magnitude response of its design as a curve over a unity line, and a handle
    that a drag moves, "Freq" across and "Res" up. A selector of seven filter shapes in the top
    right corner fades in while the mouse is over the chart.

    The response is sampled once per pixel column on every paint, each query under the stage's
    `designLock` for that query alone, so the audio thread waits at most one query. The 50-ms
    timer repaints only while the stage is switched on.

    The selector mirrors the stage's kind; only a pick by the user changes it. A kind the
    selector does not offer (band pass with constant peak, all pass) survives being shown.
    The stage must outlive the chart.
*/
class BrickWallChart  : public ColorShiftingComponent,
                        public juce::Timer,
                        public juce::ChangeListener
{
public:
    explicit BrickWallChart (AutoFilterProcessor& filterStage);
    ~BrickWallChart() override;

    /** Shows the shape selector on the stage's current kind; editors call it once. */
    void showFilterTypeSelector();

    /** The row the last rebuild's mapping puts a magnitude at. */
    int magnitudeToY (float magnitude) const noexcept;

    /** The kind a selector index picks (0 … 6: 1, 2, 4, 5, 6, 7, 8), and the index that shows a
        kind (-1 for none; the two kinds not offered show their neighbours' or no icon).
    */
    static int typeForIndex (int index) noexcept;
    static int indexForType (int type) noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void focusLost (FocusChangeType cause) override;

    /** Repaints while the stage is switched on. */
    void timerCallback() override;

    /** A pick in the selector sets the stage's kind; a change of the stage is mirrored. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    VL_IconComboBox& getTypeSelector() noexcept             { return typeSelector; }
    juce::Component* getSpectrumView() const noexcept       { return spectrumView.get(); }
    const juce::Path& getResponsePath() const noexcept      { return responsePath; }

    static constexpr int tickIntervalMs = 50;

private:
    void rebuildResponsePath();
    bool addResponsePoints (int numPoints);
    void updateCurveTransform();
    void fadeSelectorIn (int milliseconds);
    void fadeSelectorOut (int milliseconds);
    void endGestures();

    MidiParam* xParam = nullptr;
    MidiParam* yParam = nullptr;
    juce::Path responsePath;
    juce::AffineTransform curveTransform;
    std::unique_ptr<juce::Component> spectrumView;
    AutoFilterProcessor& processor;
    bool typeSelectorEnabled = false;
    VL_IconComboBox typeSelector { {} };
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrickWallChart)
};
