#pragma once

#include "host/hosting/EffectsReferencer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ControlsContainer;

/** The screen a controls container shows over itself while it controls no chain: a rounded
    background with a box, drawn like a combo box, that reads "Item to Control". It holds the
    container's effects reference, or a new one without chain. It reacts to no input itself.
*/
class HostSelectorScreen  : public juce::Component,
                            public juce::ChangeBroadcaster
{
public:
    explicit HostSelectorScreen (ControlsContainer* owner);
    ~HostSelectorScreen() override;

    EffectsReferencer& getReferencer() noexcept                 { return *referencer; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The "Item to Control" box. */
    class SelectorBox  : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;

        static constexpr const char* text = "Item to Control";
    };

    SelectorBox& getBox() noexcept                              { return box; }

private:
    SelectorBox box;
    ControlsContainer* container;
    EffectsReferencer::Ptr referencer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostSelectorScreen)
};
