#pragma once

#include "params/model/AtomicText.h"
#include "params/model/MidiGlowEffect.h"
#include "params/model/MidiMapping.h"
#include "params/model/MidiMappingTable.h"
#include "platform/RealtimeAsyncUpdater.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

/** The MIDI half of every parameter: its MIDI map, learning by example, the matching of incoming
    MIDI and the map's stored form, together with the parameter's identifier, display name and
    inversion flag.

    `processMidi` runs on the audio thread; learning, editing the map and the menu run on the
    message thread. The map is a published table (`MidiMappingTable`): a change builds a new
    table outside anything the audio thread waits for and publishes it with one atomic store;
    the table it replaces is retired and freed later on the message thread, once no reader is
    counted, so no edit waits for the audio thread. The audio thread only counts itself in and
    out as a reader, so it never waits, spins or frees. The map tree is read and edited under the
    edit lock, on whichever thread a map loads. A message learned on the audio thread is handed
    over through a slot the two threads never hold at once; the message thread adds the mapping
    and shows the notice, and it applies from the next block on.

    Change messages are only sent while someone listens, so that a parameter changed on the audio
    thread posts nothing when no view watches it.
*/
class MidiLearner  : public juce::ChangeBroadcaster,
                     private RealtimeAsyncUpdater
{
public:
    /** Learn menu item ids. */
    static constexpr int addMidiTriggerItem = 221;
    static constexpr int clearShortcutsItem = 222;
    static constexpr int firstMappedItem = 3;

    MidiLearner();
    ~MidiLearner() override;

    /** Called for each matched MIDI message with its value (0..1) and sample position. */
    virtual void handleMidiValue (float value, double time);

    /** The parameter's value as a MIDI value byte. */
    virtual int getMidiValue() const;

    //==============================================================================
    /** The next note or controller message becomes a mapping. */
    void startLearning();

    /** Ends a wait for a message without a new mapping; the mappings learned before stay. */
    void cancelLearning();

    /** Appends a mapping and writes its "mapEntry" under the map tree. Message thread. */
    void addMapping (const MidiMapping& entry);

    /** The parameter editor's learn action: maps a captured note or controller (no device);
        other messages do nothing.
    */
    void learnFromMessage (const juce::MidiMessage& message);

    /** Removes every mapping and every stored "mapEntry"; ends learning. */
    void clearMappings();

    /** Marks the mappings of this controller or note number as the fine half of a pair. */
    void setFine (const juce::MidiMessage& message, bool fine);

    /** Learns or applies one block's MIDI; current is the parameter's host value (or -1), the
        coarse value a fine message refines when no coarse one came first.
    */
    void processMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out, const juce::String& device, float current);

    /** Hands a message learned on the audio thread over to the message thread, which adds it
        as a mapping with the device and shows "Mapped ...". No allocation for notes and
        controllers.
    */
    void handOverLearnedMessage (const juce::MidiMessage& message, const juce::String& device) noexcept;

    /** Queues a message for the MIDI output; sent with the next block that brings MIDI in. */
    void queueOutgoingMidi (const juce::MidiMessage& message, int samplePosition);

    /** True when a mapping matches (device empty matches all devices); stores the message's
        value in the first matching entry.
    */
    bool matchesMessage (const juce::MidiMessage& message, const juce::String& device, bool fullCompare, bool includeFine) noexcept;

    /** Some entry last received exactly 1.0. */
    bool isAnyEntryHeld() const noexcept;

    /** Adds the mappings stored in tree under this parameter's element; entries already
        present are skipped. The tree becomes the map tree new mappings are written into.
    */
    void loadMidiMap (juce::ValueTree tree);

    /** A copy of the entries, for views. */
    juce::Array<MidiMapping> getMappings() const;
    int getNumMappings() const noexcept                         { return numEntries.load(); }

    /** The message of the first entry, or an empty message when there is none. Safe on the audio
        thread: short messages are copied without allocating.
    */
    juce::MidiMessage getFirstMappedMessage() const noexcept;
    juce::StringArray getDeviceNames() const;

    juce::ValueTree getMapTree() const                          { const juce::ScopedLock edit (editLock); return mapRoot; }

    void addLearnMenuItems (juce::PopupMenu& menu) const;

    /** 221 starts learning, 222 clears; other results do nothing. */
    void handleLearnMenuResult (int result);

    bool isMidiOff() const noexcept                             { return midiOff.load(); }
    void setMidiOff (bool shouldIgnoreMidi) noexcept            { midiOff = shouldIgnoreMidi; }

    double getLastMessageTime() const noexcept                  { return lastMessageTime.load(); }

    MidiGlowEffect& getGlow() noexcept                          { return glow; }

    /** Reads a stored map from the "Midi Maps" folder; anything wrong gives an invalid tree. */
    static juce::ValueTree readMidiMapFile (const juce::String& name);

    //==============================================================================
    const juce::Identifier& getIdentifier() const noexcept     { return identifier; }

    /** The identifier as stored-state text: "invalid" when it is empty. */
    juce::String getIdentifierText() const;

    juce::String getDisplayName() const                         { return displayName.get(); }

    bool isInverted() const noexcept                            { return inverted.load (std::memory_order_relaxed); }
    void setInverted (bool shouldBeInverted) noexcept           { inverted = shouldBeInverted; }

    bool isLearning() const noexcept                            { return learning.load(); }

    //==============================================================================
    /** These hide the broadcaster's own so that the learner knows whether anyone listens. */
    void addChangeListener (juce::ChangeListener* listener);
    void removeChangeListener (juce::ChangeListener* listener);
    void removeAllChangeListeners();

    bool hasChangeListeners() const noexcept                    { return changeListenerCount.load() > 0; }

    /** Sends a change message when anyone listens. */
    void sendChangeMessageIfListened();

    /** The text with every character but ASCII letters, digits and "_" removed. */
    static juce::String filterIdentifier (const juce::String& text);

protected:
    /** Withdraws a pending hand-over and waits for one being delivered on another thread: the
        first call of a deriving class's destructor, so that no delivery meets it half gone.
    */
    void withdrawHandOver() noexcept;

    juce::Identifier identifier { "none" };
    AtomicText displayName { "none" };
    std::atomic<bool> inverted { false };
    std::atomic<bool> learning { false };

private:
    enum class Match { none, coarse, fine };

    /** The published table for as long as it lives; any thread, without waiting. */
    class TableReading;

    /** matchesMessage's partial test for a coarse entry, then a fine one, in one walk. */
    Match findMatch (const juce::MidiMessage& message, const juce::String& device, bool fullCompare) noexcept;

    /** The index of the first matching entry of the table, or -1. */
    static int findEntry (const MidiMappingTable& table, const juce::MidiMessage& message, const juce::String& device,
                          bool fullCompare, bool includeFine) noexcept;

    /** Publishes the table built from entries (under `editLock`) and retires the one it
        replaces, without waiting for its readers.
    */
    void publish (const juce::Array<MidiMapping>& entries);

    /** Frees the retired tables once no reader is counted (message thread). */
    void freeRetiredTables();

    void handleAsyncUpdate() override;
    void flushOutgoingMidi (juce::MidiBuffer& out);
    void applyEvent (const juce::MidiMessage& message, const juce::String& device, int samplePosition);
    juce::ValueTree getOrCreateMidiMapElement();

    MidiGlowEffect glow;
    std::atomic<double> lastMessageTime { 0.0 };
    juce::MidiBuffer outgoingMidi;

    // The changing side's own reference to the published table; changes are made one at a
    // time under the edit lock, which the audio thread never takes.
    std::unique_ptr<MidiMappingTable> ownedTable;
    std::vector<std::unique_ptr<MidiMappingTable>> retiredTables;
    mutable juce::CriticalSection editLock;
    std::atomic<const MidiMappingTable*> publishedTable { nullptr };
    mutable std::atomic<int> tableReaders { 0 };
    std::atomic<int> numEntries { 0 };

    float lastCoarseValue = -1.0f;
    juce::ValueTree mapRoot { "settings" };
    std::atomic<bool> midiOff { false };

    struct LearnedMessage
    {
        juce::MidiMessage message;
        juce::String device;
    };

    // Who holds the learned message: nobody (the audio side may fill it), the audio side while
    // it fills it, or the message side once it is full.
    enum class LearnedSlot { empty, filling, full };

    LearnedMessage learned;
    std::atomic<LearnedSlot> learnedState { LearnedSlot::empty };

    juce::Array<juce::ChangeListener*> changeListeners;
    std::atomic<int> changeListenerCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (MidiLearner)
};
