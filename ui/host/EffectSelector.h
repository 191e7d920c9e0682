#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "host/hosting/PluginReferencer.h"

/** The strip at the top of a rack panel: it names the slot's plug-in the way a combo box shows
    its choice ("Effect" while the slot is empty, "<load>" for a slot without node) and opens the
    plug-in menu when pressed. Message thread only.
*/
class EffectSelector  : public ColorShiftingComponent,
                        public juce::ChangeListener
{
public:
    explicit EffectSelector (PluginReferencer* slotToShow);
    ~EffectSelector() override;

    /** Follows another slot (none shows " - "). */
    void setSlot (PluginReferencer* newSlot);

    /** The text the strip shows now. */
    juce::String getCaption() const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }

    static constexpr const char* emptyCaption = "Effect";

private:
    void drawFrame (juce::Graphics& g);

    PluginReferencer::Ptr slot;
    juce::SharedResourcePointer<MySharedData> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectSelector)
};
