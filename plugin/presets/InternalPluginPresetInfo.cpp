// The preset information members that the store operations complete. The base keeps what the
// preset files need locally: ownership recorded in the information, nothing asked of the service.

#include "plugin/frame/InternalPlugin.h"

namespace
{
    const juce::Identifier ownedProperty ("owned");
}

void InternalPlugin::applyPresetInfo (const juce::ValueTree&) {}
void InternalPlugin::applyAssetInfo (const juce::ValueTree&) {}
void InternalPlugin::requestPresetInfo() {}
void InternalPlugin::requestPresetUpdate (const juce::String&) {}
void InternalPlugin::downloadPreset (const juce::String&) {}

bool InternalPlugin::isOwned()
{
    return presetInfo[ownedProperty];
}

void InternalPlugin::setOwned (bool owned)
{
    if ((bool) presetInfo.getProperty (ownedProperty, false) != owned)
        presetInfo.setProperty (ownedProperty, owned, nullptr);
}
