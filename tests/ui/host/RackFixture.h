#pragma once

#include "appdata/InternalEffectCatalogue.h"
#include "effects/base/InternalEffect.h"
#include "host/chain/EffectsHost.h"
#include "support/GuiTestSupport.h"
#include "support/MessagePump.h"
#include "support/ServiceSwitchedOff.h"
#include "support/TemporaryAppData.h"
#include "support/hosting/TestPluginFolder.h"
#include "ui/effects/EffectPanels.h"
#include "ui/windows/Screen.h"
#include "ui/windows/SettingsWindow.h"

/** A fresh application-data root, the VST3 test plug-ins scanned into the shared known plug-in
    list beside the internal effects, a 48 kHz / 512 device set-up and a chain to put them in.
    Internal effects get the panel `panelMaker` makes (none by default) for the test's length.
*/
class RackFixture  : public InstalledStyleSheet
{
protected:
    void SetUp() override
    {
        InstalledStyleSheet::SetUp();
        shared->deviceSetup.sampleRate = 48000.0;
        shared->deviceSetup.bufferSize = 512;
        removeVst3Types();

        if (scansTestPlugins())
            ASSERT_TRUE (folder.scanInto (shared->knownPluginList).isEmpty());

        setEffectPanelMaker ([this] (InternalEffect&) -> juce::Component*
                             { return panelMaker != nullptr ? panelMaker() : nullptr; });
    }

    void TearDown() override
    {
        setEffectPanelMaker ({});
        installEffectPanels();
        removeVst3Types();
        InstalledStyleSheet::TearDown();
    }

    /** Whether the fixture scans the VST3 test plug-ins; one that hosts only internal effects
        says no, so that its program needs no plug-in bundles (sanitizer builds make none).
    */
    virtual bool scansTestPlugins() const       { return true; }

    void removeVst3Types()
    {
        for (const auto& type : shared->knownPluginList.getTypes())
            if (type.pluginFormatName == "VST3")
                shared->knownPluginList.removeType (type);
    }

    juce::PluginDescription typeOf (const char* name) const
    {
        auto type = TestPluginFolder::findType (shared->knownPluginList, name);
        return type != nullptr ? *type : juce::PluginDescription();
    }

    static juce::PluginDescription internalType (const juce::String& name)
    {
        for (const auto& entry : InternalEffectCatalogue::entries)
            if (name == entry.name)
                return InternalEffectCatalogue::describe (entry);

        return {};
    }

    /** Chooses the plug-in for the slot and waits until the slot hosts it. */
    static bool load (PluginReferencer& slot, const juce::PluginDescription& type)
    {
        slot.setWanted (type, true);
        return pumpMessagesUntil ([&] { return slot.getNode()->getPlugin() != nullptr
                                               && slot.getNode()->getPlugin()->getName() == type.name; });
    }

    /** What the component and its children show. */
    static juce::Image snapshotOf (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    /** The overlay screen a button opened on the desktop, if any. */
    static Screen* findScreen()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* screen = dynamic_cast<Screen*> (desktop.getComponent (i)))
                return screen;

        return nullptr;
    }

    /** The screen's settings window, once a button has opened one: closed and gone on return. */
    static juce::String titleOfOpenedWindowThenClose (std::function<bool (juce::Component*)> contentMatches)
    {
        if (! pumpMessagesUntil ([] { return findScreen() != nullptr; }))
            return {};

        juce::Component::SafePointer<Screen> screen (findScreen());
        auto* window = dynamic_cast<SettingsWindow*> (screen->getContent());

        if (window == nullptr)
            return {};

        const auto title = contentMatches (window->getContent()) ? window->getTitle() : juce::String ("(other content)");
        window->getCloseButton().triggerClick();
        pumpMessagesUntil ([&] { return screen == nullptr; });
        return title;
    }

    static std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<juce::PopupMenu::Item> items;

        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
            items.push_back (it.getItem());

        return items;
    }

    TemporaryAppData appData;
    ServiceSwitchedOff noService;
    juce::SharedResourcePointer<MySharedData> shared;
    TestPluginFolder folder;
    std::function<juce::Component*()> panelMaker;
    EffectsHost chain;
};
