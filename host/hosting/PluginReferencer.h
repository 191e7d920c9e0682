#pragma once

#include "host/hosting/PluginEffect.h"

class EffectsHost;

/** One slot of an effects chain: it owns the slot's node, remembers which plug-in the user chose
    (the wanted description) and carries ten slot parameters "FX<s>.<i>" whose identities stay the
    same whatever plug-in is loaded. MIDI maps, automation and the rack bind to those; the slot
    links them to the loaded plug-in's parameters.

    Choosing only records the wish and posts; the exchange of the hosted plug-in happens in `sync`,
    on the message thread. Everything here runs on the message thread, except that the chain's
    state operations may run on its load-save thread.
*/
class PluginReferencer  : public juce::ChangeBroadcaster,
                          public juce::ReferenceCountedObject,
                          public juce::Value::Listener,
                          public juce::ChangeListener,
                          public ObjectWithParamArray
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PluginReferencer>;

    /** The first item id of the framework's plug-in menus (0x324503f4). */
    static constexpr int firstPluginMenuItemId = 843383796;

    PluginReferencer (EffectsHost* chain, int slotIndex);
    ~PluginReferencer() override;

    //==============================================================================
    /** Chooses a plug-in for the slot (a description without name does nothing); with reset the
        node's stored state is dropped and "enabled" set to 1. `sync` follows asynchronously.
    */
    void setWanted (const juce::PluginDescription& description, bool reset);

    /** Chooses the effect type behind a plug-in menu item of the shared known plug-in list. */
    void selectByMenuResult (int menuResult);

    /** The completion of a preset selector's menu: result r > 0 loads preset file r - 1 of an
        internal plug-in, or selects program r - 1 of any other processor. Results of 0 or less,
        past the list, or without a processor do nothing.
    */
    static void selectProgramFromMenu (int result, juce::AudioProcessor* processor);

    /** Chooses no plug-in; the slot's unload is pending until `sync` has unloaded it. */
    void clearSelection();

    /** Whether the plug-in still hosted is about to go: views show the slot as empty. */
    bool isUnloadPending() const noexcept                       { return unloadPending; }

    /** Makes the node host the wanted plug-in and links the slot parameters to it. */
    void sync();

    /** Unloads the node's plug-in and returns the slot parameters to "p.<i>" over 0..1. */
    void unloadAndReset();

    //==============================================================================
    /** The slot parameters and the node's parameters, under "plugRefNode". */
    void writeSlotState (juce::ValueTree parent);
    void readSlotState (juce::ValueTree parent);

    /** The node's plug-in and state, and an empty "linkages" child. */
    void writeChainEntry (juce::ValueTree entry);
    void readChainEntry (juce::ValueTree entry);

    //==============================================================================
    PluginEffect* getNode() const noexcept                      { return node.get(); }
    const juce::PluginDescription& getWanted() const noexcept   { return wanted; }

    void valueChanged (juce::Value&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::String hostName { "host" };

private:
    void hostWantedPlugin();
    void updateParameterActivity();

    PluginEffect::Ptr node;
    juce::SharedResourcePointer<MySharedData> shared;
    juce::ChangeBroadcaster selectionChanged;
    juce::PluginDescription wanted;
    bool unloadPending = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginReferencer)
    JUCE_DECLARE_NON_COPYABLE (PluginReferencer)
};
