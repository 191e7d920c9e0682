#pragma once

#include "ui/effects/graphs/LimiterGraph.h"
#include "ui/widgets/VL_Slider.h"

class LimiterProcessor;

/**
    The "Limiter" panel (650 × 350): the limiter graph across almost the whole panel and, over
    its right third, twelve knobs in the rows "Compress", "Expand" and "Gate", each row tinted
    like its stage's traces. "Pregain" and "Post Gain" have sliders but no place. The processor
    must outlive the panel.
*/
class LimiterUI  : public ColorShiftingComponent
{
public:
    /** The knob panel: one slider per parameter, the twelve stage knobs in three rows. Each
        row is a child of its own that carries the stage colour, from which its knobs take their
        tint when they paint, and draws the row's caption and tinted box under them.
    */
    class LimiterControls  : public ColorShiftingComponent
    {
    public:
        explicit LimiterControls (LimiterProcessor& processorToEdit);

        void resized() override;

        VL_Slider* getSlider (int index) const noexcept     { return sliders[index]; }

        /** Where a slider lies in this panel's coordinates. */
        juce::Rectangle<int> boundsOfSlider (int index) const;

        static constexpr int knobsPerRow = 4, numRows = 3;

    private:
        class StageRow  : public juce::Component
        {
        public:
            StageRow (const juce::String& caption, juce::Colour stageColour);
            void paint (juce::Graphics& g) override;
        };

        juce::OwnedArray<VL_Slider> sliders;
        juce::OwnedArray<StageRow> rows;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimiterControls)
    };

    explicit LimiterUI (LimiterProcessor& processorToEdit);
    ~LimiterUI() override;

    void resized() override;

    LimiterGraph& getGraph() noexcept                   { return graph; }
    LimiterControls& getControls() noexcept             { return controls; }

    static constexpr int defaultWidth = 650, defaultHeight = 350;

private:
    LimiterGraph graph;
    LimiterControls controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimiterUI)
};
