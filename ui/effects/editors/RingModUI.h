#pragma once

#include "ui/effects/graphs/CircleScope.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/VL_Slider.h"

#include <array>

class RingModProcessor;

/**
    The "RingMod" panel: the circle scope on the left with "Mix" as a fader along its left edge
    and "Freq" along its bottom (the scope's pad drives the same two); on the right the carrier's
    wave graph over its four shape sliders, then the "Flanger", "Chorus" and "Filter" switches,
    each heading a column of its section's three knobs, enabled only while the section is on.

    The switches, the knobs' enabling and the wave shape are read anew from the processor at
    construction and on every change message of the processor, the carrier or the shape box.
    The panel only edits parameters; the processor must outlive it.
*/
class RingModUI  : public ColorShiftingComponent,
                   public juce::Button::Listener,
                   public juce::ChangeListener
{
public:
    explicit RingModUI (RingModProcessor& processorToEdit);
    ~RingModUI() override;

    void resized() override;

    /** Switches, enabling and wave shape as the processor has them. */
    void refreshStages();

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    WaveGeneratorGraph& getWaveGraph() noexcept             { return waveGraph; }
    CircleScope& getScope() noexcept                        { return scope; }
    juce::TextButton& getStageButton (int stage) noexcept   { return *stages[(size_t) stage].button; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 620, defaultHeight = 400;

    /** The sections in the order of their buttons. */
    enum Stage { flangerStage = 0, chorusStage, filterStage, numStages };

private:
    struct StageControls
    {
        juce::TextButton* button;
        int enableIndex;     // the section's switch; its three knobs follow it
    };

    void enableStage (const StageControls& stage, bool on);

    RingModProcessor& processor;
    WaveGeneratorGraph waveGraph;
    CircleScope scope;
    juce::TextButton flangerButton { "Flanger" }, chorusButton { "Chorus" }, filterButton { "Filter" };
    juce::OwnedArray<VL_Slider> sliders;
    std::array<StageControls, numStages> stages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RingModUI)
};
