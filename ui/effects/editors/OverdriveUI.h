#pragma once

#include "ui/effects/graphs/AmpOscScope.h"
#include "ui/effects/graphs/DynamicsCurveGraph.h"
#include "ui/widgets/VL_Slider.h"

#include <memory>

class OverdriveProcessor;

/**
    The "Overdrive 5" panel (700 × 220), its chain side by side: "Pre Gain" along the left edge;
    the oscilloscope of the output over the five distortion knobs; the tone stage's own
    equaliser panel; the compressor's curve graph with "Threshold" on its left, "Ratio" under it
    and "Gain" and "Mix" on its right. Each section is captioned; the sliders show no names.

    The tone stage's band gains are edited in its own panel, so their sliders here stay unplaced.
    The processor must outlive the panel.
*/
class OverdriveUI  : public ColorShiftingComponent
{
public:
    explicit OverdriveUI (OverdriveProcessor& processorToEdit);
    ~OverdriveUI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }
    AmpOscScope& getScope() noexcept                        { return scope; }
    DynamicsCurveGraph& getCurveGraph() noexcept            { return *curveGraph; }

    /** The tone stage's panel; none when no panel maker is installed. */
    juce::Component* getEqEditor() const noexcept           { return eqEditor.get(); }

    static constexpr int defaultWidth = 700, defaultHeight = 220;

private:
    void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> below);

    OverdriveProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    AmpOscScope scope;
    std::unique_ptr<DynamicsCurveGraph> curveGraph;
    std::unique_ptr<juce::Component> eqEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverdriveUI)
};
