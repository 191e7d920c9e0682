#pragma once

#include "host/hosting/PluginReferencer.h"

/** An effects chain: an ordered list of plug-in slots, each hosting an internal effect or an
    external plug-in, mixed with the dry input under "Master FX Mix" and switched by "FX Enable".

    The slots' MIDI output is merged; every slot sees the chain's input MIDI, never another slot's
    output. Slot parameters are numbered 2000 + 50 × slot + parameter for MIDI learn and the rack.

    `process` and `processMidi` run on the audio thread without locks and allocate nothing at the
    prepared block size. Slots are only ever added (on the message thread, under the
    message-manager lock), into storage reserved up front so that the audio thread's walk never
    meets a moving array; loading a shorter chain clears the surplus slots instead.
*/
class EffectsHost  : public juce::ChangeBroadcaster,
                     public juce::ChangeListener,
                     public ObjectWithParamArray
{
public:
    /** Slot parameter numbers start here; each slot has room for this many parameters. */
    static constexpr int firstSlotParameterNumber = 2000;
    static constexpr int parametersPerSlot = 50;

    /** A chain never holds more slots than this. */
    static constexpr int maximumSlots = 64;

    EffectsHost();
    ~EffectsHost() override;

    //==============================================================================
    virtual juce::StringArray getExtraPanelNames()              { return {}; }
    virtual juce::Component* createExtraPanel (int)             { return nullptr; }
    virtual void updateExtras() {}
    virtual juce::Array<juce::Component*> createExtraNodeViews() { return {}; }

    //==============================================================================
    /** Appends a slot; none when the chain is full or the calling thread is asked to exit while
        waiting for the message-manager lock.
    */
    PluginReferencer* addSlot();

    /** The slot at index, adding slots until it exists; none when that is not possible. */
    PluginReferencer* getSlot (int index);

    /** The processor that slot index hosts, or none. */
    juce::AudioProcessor* getPluginInstance (int index) const;

    /** Puts the plug-in into the first empty slot, appending one when all are taken. */
    void addPlugin (const juce::PluginDescription& description);

    int getNumSlots() const noexcept                            { return numSlots.load(); }

    /** The position of the slot owning node, or -1. */
    int indexOfNode (const PluginEffect* node) const;

    //==============================================================================
    void prepare (double sampleRate, int blockSize);
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Hands the block's MIDI to the mapped parameters of the chain and of every slot. */
    void processMidi (const juce::MidiBuffer& midi, juce::MidiBuffer& out);

    void setPlayHeadForAll (juce::AudioPlayHead* playHead);
    void setHostName (const juce::String& text);
    void setDisplayName (const juce::String& text)              { displayName = text; }
    const juce::String& getDisplayName() const noexcept         { return displayName; }

    //==============================================================================
    /** Below the slot numbers, the chain's own parameters; from 2000 on, parameter n of slot s's
        node. None outside.
    */
    MidiParam* getParameter (int number) const override;
    juce::String getParameterName (int number) const override;

    MidiParam* getSlotParameter (int number) const;

    /** "hmmm" for a slot that hosts nothing, else the hosted parameter's name (10 characters). */
    juce::String getSlotParameterName (int number) const;

    /** Only the first slots, which the rack shows, name their plug-in before a parameter's name. */
    static constexpr int namingSlots = 4;

    /** "(" + plug-in name + ") " for each of the first four slots that hosts a plug-in and holds
        the parameter among its slot parameters, each in front of the ones before.
    */
    juce::String slotPrefixFor (const MidiParam& parameter) const;

    //==============================================================================
    /** The chain layout: an "effectsChain" child with "numOfEffects" and "effect<i>" entries. */
    void saveChainTo (juce::ValueTree parent);
    void loadChainFrom (juce::ValueTree parent);

    /** The number of slots a stored chain layout names; 0 when there is none. */
    static int countStoredSlots (const juce::ValueTree& parent);

    /** The slot-list layout: "numOfEffects" and "plugRef<i>" children directly in the tree. */
    void saveSlotsTo (juce::ValueTree tree);
    void loadSlotsFrom (juce::ValueTree tree);

    void changeListenerCallback (juce::ChangeBroadcaster*) override   { sendChangeMessage(); }

    //==============================================================================
    juce::SharedResourcePointer<MySharedData> shared;
    juce::Value hostName;
    juce::ValueTree uiState { "UIState" };
    MidiParam& fxMixParam;
    MidiParam& fxEnableParam;

private:
    /** Adds slots until there are n; false when that is not possible or the thread must exit. */
    bool growTo (int n);
    PluginReferencer* slotAt (int index) const noexcept;
    void mixWithDry (juce::AudioBuffer<float>& buffer, bool enabled) noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> wetLevel { 1.0f };
    juce::AudioBuffer<float> dryBuffer;
    juce::MidiBuffer slotMidi, mergedMidi;
    juce::String displayName;
    juce::ReferenceCountedArray<PluginReferencer> slots;
    std::atomic<int> numSlots { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (EffectsHost)
    JUCE_DECLARE_NON_COPYABLE (EffectsHost)
};
