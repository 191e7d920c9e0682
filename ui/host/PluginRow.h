#pragma once

#include "ui/widgets/DynamicControl.h"
#include "host/hosting/PluginReferencer.h"

/** The base of a rack row: a collapsible control bound to one plug-in slot, whose chain it
    belongs to. A row that hosts an instrument paints a gradient panel of its own. New rows are
    collapsed (20 × 150). The row holds its slot, so the slot lives at least as long as the row.
    Message thread only.
*/
class PluginRow  : public DynamicControl,
                   public juce::ChangeListener
{
public:
    PluginRow (const juce::String& name, PluginReferencer* slotToShow);
    ~PluginRow() override;

    /** Shows the slot's state anew; every change of the slot calls it. */
    virtual void update() {}

    PluginReferencer& getSlot() const noexcept                  { return *slot; }

    /** Whether the slot hosts a plug-in that is not about to go. */
    bool showsPlugin() const;

    void paint (juce::Graphics& g) override;
    void resized() override                                     { DynamicControl::resized(); }
    juce::String getTooltip() override                          { return "Plugin Row"; }
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { update(); }

    /** The background of a row that hosts an instrument, over the whole of c. */
    static void paintGradientPanel (juce::Graphics& g, juce::Component& c);

    const juce::String rowName;

private:
    PluginReferencer::Ptr slot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginRow)
};
