#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "params/model/MidiParam.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/params/AutomationList.h"
#include "ui/widgets/VL_Slider.h"

class InternalPlugin;

/**
    The "Automation" panel: the automated parameters of one plug-in in a list on the right; on
    the left the selected automation's wave with its shape selector, a base slider on the
    automated parameter itself, and sliders for the automation's range (beside the graph), rate
    (under it), skew and phase.

    The panel owns five placeholder parameters ("Base", "Freq", "Skew", "Phase", "Range"). While
    an automation is selected the four setting placeholders share that automator's value
    objects, so the sliders edit the automation itself, and the base slider is bound to the
    automated parameter; pressing or dragging on the graph sets the rate across and the range
    up. Without a selection the sliders and the graph are unbound.

    It holds the plug-in weakly: once the plug-in is gone the panel unbinds (before it repaints
    and on a short timer) so that nothing reads the plug-in's parameters or automators after
    them. Its owner deletes it. Message thread.
*/
class AutomationControl  : public ColorShiftingComponent,
                           public juce::ChangeListener,
                           public juce::TooltipClient,
                           private juce::Timer
{
public:
    AutomationControl();
    ~AutomationControl() override;

    /** Shows the automations of a plug-in (or none). */
    void setPlugin (InternalPlugin* plugin);

    /** Binds the sliders and the graph to the list's selected automator, or unbinds them. */
    void updateFromSelection();

    juce::String getTooltip() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    WaveGeneratorGraph& getGraph() noexcept         { return graph; }
    AutomationList& getList() noexcept              { return list; }
    VL_Slider& getBaseSlider() noexcept             { return baseSlider; }
    VL_Slider& getRangeSlider() noexcept            { return rangeSlider; }
    VL_Slider& getFrequencySlider() noexcept        { return frequencySlider; }
    VL_Slider& getSkewSlider() noexcept             { return skewSlider; }
    VL_Slider& getPhaseSlider() noexcept            { return phaseSlider; }

    /** The panel draws its own background; hosts that draw one clear it. */
    bool drawBackground = true;

    static constexpr int defaultWidth = 620, defaultHeight = 320;

private:
    void timerCallback() override;

    /** Unbinds everything once the plug-in is gone; true when it did. */
    bool unbindIfPluginGone();
    void unbind();
    void bindSettings (ParameterAutomator* automator);
    void setUpPlaceholders();

    WaveGeneratorGraph graph { nullptr };
    juce::WeakReference<InternalPlugin> plugin;
    bool bound = false;

    MidiParam baseParam, frequencyParam, skewParam, phaseParam, rangeParam;
    MidiParam* currentBaseParam = &baseParam;

    VL_Slider baseSlider { &baseParam }, rangeSlider { &rangeParam }, frequencySlider { &frequencyParam },
              skewSlider { &skewParam }, phaseSlider { &phaseParam };

    AutomationList list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutomationControl)
};
