#include "ui/host/EffectsRack.h"

#include "host/chain/EffectsHost.h"

EffectsRack::EffectsRack (EffectsHost* chain)
    : referencer (new EffectsReferencer())
{
    referencer->pointAt (chain);
    setName ("Effects Rack");
    setComponentID ("Control" + juce::String (5));
    setInterceptsMouseClicks (false, true);

    // Without a chain there are no slots to show.
    if (chain != nullptr)
    {
        for (int i = 0; i < numPanels; ++i)
        {
            if (auto* slot = chain->getSlot (i))
                addAndMakeVisible (panels.add (new EffectPanel (slot)));
        }
    }

    referencer->addChangeListener (this);
    refreshPanels();
    setSize (400, 200);
}

EffectsRack::~EffectsRack()
{
    referencer->removeChangeListener (this);
}

void EffectsRack::refreshPanels()
{
    auto* chain = referencer->getHost();

    if (chain == nullptr)
        return;

    for (int i = panels.size(); --i >= 0;)
        if (auto* slot = chain->getSlot (i))
            panels.getUnchecked (i)->setSlot (slot);
}

void EffectsRack::resized()
{
    if (panels.isEmpty())
        return;

    const auto width = (float) getWidth() / (float) numPanels;

    for (int i = 0; i < panels.size(); ++i)
        panels.getUnchecked (i)->setBounds ((int) ((float) i * width), 0, (int) width, getHeight());
}

juce::String EffectsRack::getTooltip()
{
    return "Effects Rack\nQuick control of an effects chain";
}

void EffectsRack::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == referencer.get())
        refreshPanels();
}
