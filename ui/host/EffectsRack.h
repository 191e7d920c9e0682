#pragma once

#include "ui/host/EffectPanel.h"
#include "host/hosting/EffectsReferencer.h"

/** The quick-control view of one effects chain: four slot panels side by side, each following
    whatever its slot hosts. A change of the chain rebinds every panel. A rack built on no chain
    has no panels; one whose chain has gone keeps its panels as they were. Message thread only.
*/
class EffectsRack  : public ColorShiftingComponent,
                     public juce::TooltipClient,
                     public juce::ChangeListener
{
public:
    explicit EffectsRack (EffectsHost* chain);
    ~EffectsRack() override;

    /** Binds every panel to the chain's slot of its place and refreshes it. */
    void refreshPanels();

    const juce::OwnedArray<EffectPanel>& getPanels() const noexcept { return panels; }
    EffectsReferencer& getReferencer() noexcept                 { return *referencer; }

    void resized() override;
    juce::String getTooltip() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr int numPanels = 4;

private:
    EffectsReferencer::Ptr referencer;
    juce::OwnedArray<EffectPanel> panels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsRack)
};
