#include "params/model/MidiLearner.h"

#include "base/shell/ProgramConstants.h"
#include "params/model/NoticeSink.h"
#include "params/model/ValueTreeStreamCheck.h"

namespace
{
    const juce::Identifier midiMapElement ("midiMap");

    // One coarse step of a 7-bit controller, as single precision has always written it.
    constexpr float coarseStep = 0.007874016f;

    // Outgoing messages at or beyond this sample position belong to no block and are dropped.
    constexpr int outgoingHorizon = 1000;

    // Room for a block's feedback to the controller: some 50 messages, far more than one
    // parameter sends in a block.
    constexpr int reservedOutgoingMidiBytes = 512;

    // Stored maps are a few kilobytes; anything much larger is not one.
    constexpr juce::int64 largestMapFileBytes = 4 * 1024 * 1024;

    // Characters the value-tree type of a parameter's element may hold.
    const char* const treeNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-:#@$%";

    /** A note on or off, or a controller, of exactly three bytes: the only messages learned or
        matched. Checked on the raw bytes so that nothing else is ever copied.
    */
    bool isLearnable (const juce::MidiMessageMetadata& event) noexcept
    {
        if (event.numBytes != 3)
            return false;

        const auto status = event.data[0];
        return (status >= 0x80 && status <= 0x9f) || (status & 0xf0) == 0xb0;
    }

    bool isController (const juce::MidiMessage& message) noexcept   { return message.isController(); }

    /** An entry without a device takes every device; a message without one every entry. */
    bool acceptsDevice (const MidiMapping& entry, const juce::String& device) noexcept
    {
        return device.isEmpty() || entry.device.isEmpty() || device == entry.device;
    }
    bool isNote (const juce::MidiMessage& message) noexcept         { return message.isNoteOnOrOff(); }

    bool sameFamilyAndNumber (const juce::MidiMessage& a, const juce::MidiMessage& b) noexcept
    {
        if (isController (a) && isController (b))
            return a.getControllerNumber() == b.getControllerNumber();

        if (isNote (a) && isNote (b))
            return a.getNoteNumber() == b.getNoteNumber();

        return false;
    }
}

//==============================================================================
/** Counts the thread in as a reader before it loads the table and out when it is done. A
    publisher stores the new table before it looks at the count, so a reader either sees the new
    table or is counted while it holds the old one.
*/
class MidiLearner::TableReading
{
public:
    explicit TableReading (const MidiLearner& learnerToRead) noexcept
        : learner (learnerToRead)
    {
        learner.tableReaders.fetch_add (1);
        table = learner.publishedTable.load();
    }

    ~TableReading() noexcept
    {
        learner.tableReaders.fetch_sub (1);
    }

    const MidiMappingTable& operator*() const noexcept      { return *table; }
    const MidiMappingTable* operator->() const noexcept     { return table; }

private:
    const MidiLearner& learner;
    const MidiMappingTable* table;

    JUCE_DECLARE_NON_COPYABLE (TableReading)
};

//==============================================================================
MidiLearner::MidiLearner()
    : ownedTable (std::make_unique<MidiMappingTable>())
{
    publishedTable = ownedTable.get();
    outgoingMidi.ensureSize (reservedOutgoingMidiBytes);
}

MidiLearner::~MidiLearner()
{
    cancelPendingUpdate();

    // No reader is left: the processor that ran this map's blocks is gone.
    retiredTables.clear();
}

void MidiLearner::withdrawHandOver() noexcept
{
    cancelPendingUpdate();
}

void MidiLearner::handleMidiValue (float, double) {}

int MidiLearner::getMidiValue() const
{
    return 0;
}

//==============================================================================
void MidiLearner::startLearning()
{
    learning = true;
    NoticeSink::show (" Waiting for Midi ");
    sendChangeMessageIfListened();
}

void MidiLearner::cancelLearning()
{
    learning = false;
    sendChangeMessageIfListened();
}

juce::ValueTree MidiLearner::getOrCreateMidiMapElement()
{
    return mapRoot.getOrCreateChildWithName (getIdentifierText(), nullptr)
                  .getOrCreateChildWithName (midiMapElement, nullptr);
}

void MidiLearner::addMapping (const MidiMapping& entry)
{
    JUCE_ASSERT_MESSAGE_THREAD

    {
        const juce::ScopedLock edit (editLock);
        auto entries = ownedTable->copyEntries();
        entries.add (entry);
        publish (entries);
        getOrCreateMidiMapElement().appendChild (entry.toValueTree(), nullptr);
    }

    learning = false;
    sendChangeMessageIfListened();
}

void MidiLearner::learnFromMessage (const juce::MidiMessage& message)
{
    if (message.isNoteOnOrOff() || message.isController())
        addMapping (MidiMapping::makeMapEntry (message));
}

void MidiLearner::clearMappings()
{
    JUCE_ASSERT_MESSAGE_THREAD

    {
        const juce::ScopedLock edit (editLock);
        publish ({});
        getOrCreateMidiMapElement().removeAllChildren (nullptr);
    }

    learning = false;
}

void MidiLearner::setFine (const juce::MidiMessage& message, bool fine)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const juce::ScopedLock edit (editLock);
    auto entries = ownedTable->copyEntries();

    for (auto& entry : entries)
        if (sameFamilyAndNumber (entry.message, message))
            entry.fine = fine;

    publish (entries);

    if (! isController (message) && ! isNote (message))
        return;

    const auto key = isController (message) ? MidiMapKeys::controllerNumberKey : MidiMapKeys::numberKey;
    const auto number = isController (message) ? message.getControllerNumber() : message.getNoteNumber();

    for (auto stored : getOrCreateMidiMapElement())
    {
        if (stored.hasProperty (key) && (int) stored[key] == number)
        {
            stored.setProperty (MidiMapKeys::fineKey, fine, nullptr);
            break;
        }
    }
}

//==============================================================================
void MidiLearner::processMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out, const juce::String& device, float current)
{
    if (isMidiOff())
        return;

    lastCoarseValue = current;

    if ((! isLearning() && getNumMappings() == 0) || in.isEmpty())
        return;

    for (const auto event : in)
    {
        if (! isLearnable (event))
            continue;

        applyEvent (juce::MidiMessage (event.data, event.numBytes, event.samplePosition), device, event.samplePosition);
    }

    flushOutgoingMidi (out);
}

void MidiLearner::applyEvent (const juce::MidiMessage& message, const juce::String& device, int samplePosition)
{
    if (learning.exchange (false))
    {
        handOverLearnedMessage (message, device);
        lastMessageTime = samplePosition;
        return;
    }

    switch (findMatch (message, device, false))
    {
        case Match::coarse:
        {
            const auto v = MidiMapping::normalisedValue (message);
            lastCoarseValue = v;
            handleMidiValue (v, samplePosition);
            lastMessageTime = samplePosition;
            break;
        }

        case Match::fine:
        {
            const auto base = lastCoarseValue - std::fmod (lastCoarseValue, coarseStep);
            handleMidiValue (base + MidiMapping::normalisedValue (message) / 127.0f, samplePosition);
            lastMessageTime = samplePosition;
            break;
        }

        case Match::none:
            break;
    }
}

void MidiLearner::flushOutgoingMidi (juce::MidiBuffer& out)
{
    for (const auto event : outgoingMidi)
    {
        if (event.samplePosition < 0)
            continue;

        if (event.samplePosition >= outgoingHorizon)
            break;

        out.addEvent (event.data, event.numBytes, event.samplePosition);
    }

    outgoingMidi.clear();
}

void MidiLearner::queueOutgoingMidi (const juce::MidiMessage& message, int samplePosition)
{
    // A block's feedback beyond the reserved room is dropped: growing it would allocate on the
    // audio thread. Each event takes its time stamp and its length besides its bytes.
    const auto needed = outgoingMidi.data.size() + (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + message.getRawDataSize();

    if (needed <= reservedOutgoingMidiBytes)
        outgoingMidi.addEvent (message, samplePosition);
}

void MidiLearner::handOverLearnedMessage (const juce::MidiMessage& message, const juce::String& device) noexcept
{
    learning = false;

    // The slot is the audio side's only while it fills it; one message already waiting keeps
    // it, and this one is dropped (a learn takes one message).
    auto expected = LearnedSlot::empty;

    if (! learnedState.compare_exchange_strong (expected, LearnedSlot::filling))
        return;

    // The message thread moved the last device name out: the old text freed nothing here.
    learned.message = message;
    learned.device = device;
    learnedState.store (LearnedSlot::full);
    triggerAsyncUpdate();
}

void MidiLearner::handleAsyncUpdate()
{
    freeRetiredTables();

    if (learnedState.load() != LearnedSlot::full)
        return;

    const auto message = learned.message;
    const auto device = std::move (learned.device);
    learned.device = {};
    learnedState.store (LearnedSlot::empty);

    addMapping (MidiMapping::makeMapEntry (message, device));
    NoticeSink::show ("Mapped " + device + message.getDescription());
}

//==============================================================================
bool MidiLearner::matchesMessage (const juce::MidiMessage& message, const juce::String& device,
                                  bool fullCompare, bool includeFine) noexcept
{
    const TableReading table (*this);
    const auto index = findEntry (*table, message, device, fullCompare, includeFine);

    if (index < 0)
        return false;

    table->setLastValue (index, MidiMapping::normalisedValue (message));
    return true;
}

MidiLearner::Match MidiLearner::findMatch (const juce::MidiMessage& message, const juce::String& device, bool fullCompare) noexcept
{
    const TableReading table (*this);

    // One walk serves both of matchesMessage's passes: a coarse entry anywhere wins over a
    // fine one, and the first fine entry is kept in case none comes.
    int fineIndex = -1;

    for (int i = 0; i < table->size(); ++i)
    {
        const auto& entry = table->getEntry (i);

        if (! acceptsDevice (entry, device) || (entry.fine && fineIndex >= 0)
             || ! MidiMapping::matchesEntry (entry, message, fullCompare))
            continue;

        if (! entry.fine)
        {
            table->setLastValue (i, MidiMapping::normalisedValue (message));
            return Match::coarse;
        }

        fineIndex = i;
    }

    if (fineIndex < 0)
        return Match::none;

    table->setLastValue (fineIndex, MidiMapping::normalisedValue (message));
    return Match::fine;
}

int MidiLearner::findEntry (const MidiMappingTable& table, const juce::MidiMessage& message, const juce::String& device,
                            bool fullCompare, bool includeFine) noexcept
{
    for (int i = 0; i < table.size(); ++i)
    {
        const auto& entry = table.getEntry (i);

        if (entry.fine && ! includeFine)
            continue;

        if (acceptsDevice (entry, device) && MidiMapping::matchesEntry (entry, message, fullCompare))
            return i;
    }

    return -1;
}

bool MidiLearner::isAnyEntryHeld() const noexcept
{
    const TableReading table (*this);

    for (int i = 0; i < table->size(); ++i)
        if (table->getLastValue (i) == 1.0f)
            return true;

    return false;
}

void MidiLearner::publish (const juce::Array<MidiMapping>& entries)
{
    auto next = std::make_unique<MidiMappingTable> (entries, *ownedTable);

    // The count first: a block that finds the new table also finds it not empty.
    numEntries = next->size();
    publishedTable.store (next.get());

    // A reader counted now may hold the table just replaced: it waits, retired, until the
    // message thread sees no reader counted, and is freed there.
    retiredTables.push_back (std::move (ownedTable));
    ownedTable = std::move (next);
    triggerAsyncUpdate();
}

void MidiLearner::freeRetiredTables()
{
    const juce::ScopedLock edit (editLock);

    if (retiredTables.empty())
        return;

    // No reader counted now: every one that could hold a retired table has finished, and any
    // that comes later loads the table published before it.
    if (tableReaders.load() == 0)
    {
        // What readers of a retired table wrote after it was copied carries over, oldest first.
        for (size_t i = 0; i < retiredTables.size(); ++i)
            (i + 1 < retiredTables.size() ? *retiredTables[i + 1] : *ownedTable).carryLastValuesFrom (*retiredTables[i]);

        retiredTables.clear();
    }
    else
        triggerAsyncUpdateFromBlock();   // tried again with the courier's next round, not at once
}

void MidiLearner::loadMidiMap (juce::ValueTree tree)
{
    const auto name = identifier.toString();

    if (name.isEmpty() || ! name.containsOnly (treeNameCharacters))
        return;

    // The map tree is read and replaced under the lock its edits hold.
    const juce::ScopedLock edit (editLock);
    mapRoot = tree;
    const auto stored = tree.getChildWithName (identifier).getChildWithName (midiMapElement);

    auto entries = ownedTable->copyEntries();
    const auto numBefore = entries.size();

    for (const auto& storedEntry : stored)
    {
        const auto entry = MidiMapping::fromValueTree (storedEntry);

        // An entry already mapped (from any device, or from this one) is skipped, so that
        // loading a map twice adds nothing; the entries after it still load.
        const auto duplicate = std::any_of (entries.begin(), entries.end(), [&] (const MidiMapping& existing)
        {
            return MidiMapping::matchesEntry (existing, entry.message, false)
                    && (existing.device.isEmpty() || existing.device == entry.device);
        });

        if (! duplicate)
            entries.add (entry);
    }

    if (entries.size() != numBefore)
        publish (entries);
}

juce::Array<MidiMapping> MidiLearner::getMappings() const
{
    const juce::ScopedLock edit (editLock);
    return ownedTable->copyEntries();
}

juce::MidiMessage MidiLearner::getFirstMappedMessage() const noexcept
{
    const TableReading table (*this);
    return table->isEmpty() ? juce::MidiMessage() : table->getEntry (0).message;
}

juce::StringArray MidiLearner::getDeviceNames() const
{
    const juce::ScopedLock edit (editLock);
    return ownedTable->getDeviceNames();
}

//==============================================================================
void MidiLearner::addLearnMenuItems (juce::PopupMenu& menu) const
{
    menu.addItem (addMidiTriggerItem, "Add Midi Trigger");
    menu.addItem (clearShortcutsItem, "Clear Shortcuts");

    const auto mappings = getMappings();

    if (mappings.isEmpty())
        return;

    menu.addSectionHeader ("Mapped:");

    for (auto i = mappings.size(); --i >= 0;)
        menu.addItem (i + firstMappedItem, mappings.getReference (i).message.getDescription());
}

void MidiLearner::handleLearnMenuResult (int result)
{
    if (result == addMidiTriggerItem)
        startLearning();
    else if (result == clearShortcutsItem)
        clearMappings();
}

//==============================================================================
juce::ValueTree MidiLearner::readMidiMapFile (const juce::String& name)
{
    // The name comes from callers and stored state: it may only name a file inside the folder.
    if (name.isEmpty() || name.contains ("..") || name.containsAnyOf ("/\\:") || juce::File::isAbsolutePath (name))
        return {};

    const auto file = midiMapsFolder.getChildFile (name);

    if (! file.isAChildOf (midiMapsFolder) || ! file.existsAsFile() || file.getSize() > largestMapFileBytes)
        return {};

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || ! ValueTreeStreamCheck::isWellFormed (bytes.getData(), bytes.getSize()))
        return {};

    return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
}

//==============================================================================
juce::String MidiLearner::getIdentifierText() const
{
    return identifier.isNull() ? juce::String ("invalid") : identifier.toString();
}

void MidiLearner::addChangeListener (juce::ChangeListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (listener == nullptr || ! changeListeners.addIfNotAlreadyThere (listener))
        return;

    ChangeBroadcaster::addChangeListener (listener);
    changeListenerCount = changeListeners.size();
}

void MidiLearner::removeChangeListener (juce::ChangeListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD

    changeListeners.removeFirstMatchingValue (listener);
    ChangeBroadcaster::removeChangeListener (listener);
    changeListenerCount = changeListeners.size();
}

void MidiLearner::removeAllChangeListeners()
{
    JUCE_ASSERT_MESSAGE_THREAD

    changeListeners.clear();
    ChangeBroadcaster::removeAllChangeListeners();
    changeListenerCount = 0;
}

void MidiLearner::sendChangeMessageIfListened()
{
    if (hasChangeListeners())
        sendChangeMessage();
}

juce::String MidiLearner::filterIdentifier (const juce::String& text)
{
    return text.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}
