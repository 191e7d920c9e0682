/*
 * Runs a block through the slots in order, each plug-in working in place on the previous one's
 * output, and then blends the result with a copy of the input. `prepare` has to come first,
 * because it sizes the dry copy and the MIDI buffers and settles the wet ramp that `process`
 * continues from block to block. Slots are appended on one side and walked on the other: `addSlot`
 * stores the pointer and then raises the atomic count, and readers go through `slotAt`, which
 * trusts that count alone. Parameter lookups split at 2000 between the chain's own array and the
 * slots.
 */
#include "host/chain/EffectsHost.h"

#include "base/shell/ProgramConstants.h"
#include "dsp/blocks/WetDryCrossfade.h"

namespace
{
    // The first block after preparation fades the wet share in over this time.
    constexpr double preparedRampSeconds = 0.05;

    // Room for a block's MIDI per slot and merged: a few hundred channel messages.
    constexpr size_t reservedMidiBytes = 8192;

    // Host-visible parameter names are cut to this length.
    constexpr int hostNameLength = 10;

    // Counts up and is not lowered when a chain dies, so a number is not reused: the first chain
    // is "Effect Host 1".
    std::atomic<int> chainsCreated { 0 };
}

EffectsHost::EffectsHost()
    : hostName ("Effect Host " + juce::String (++chainsCreated)),
      fxMixParam (*addParameter (std::make_unique<MidiParam> ("FX Mix", juce::NormalisableRange<float> (0.0f, 1.0f)))),
      fxEnableParam (*addParameter (std::make_unique<MidiParam> ("FX Enable", buttonRange)))
{
    // The range is widened before the value is set, since 100 lies outside the 0 to 1 the
    // parameter was created with.
    fxMixParam.setName ("Master FX Mix");
    fxMixParam.setRange (0.0f, 100.0f);
    fxMixParam.setUnits ("%");
    fxMixParam.setUnitValue (100.0f);

    fxEnableParam.setName ("FX Enable");
    fxEnableParam.getValueObject()->setWholeNumbers (true);
    fxEnableParam.setUnitValue (1.0f);

    wetLevel.setCurrentAndTargetValue (1.0f);

    // Never reallocated: the audio thread walks the slots without a lock while slots are added.
    slots.ensureStorageAllocated (maximumSlots);
}

EffectsHost::~EffectsHost()
{
    // Weak references read as null from here on, so a referencer asked during the teardown finds
    // no chain.
    masterReference.clear();

    // Going from the end keeps the remaining indices valid. This drops the chain's reference; a
    // slot held elsewhere lives on.
    for (int i = slots.size(); --i >= 0;)
        slots.remove (i);
}

//==============================================================================
PluginReferencer* EffectsHost::addSlot()
{
    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (! lock.lockWasGained() || slots.size() >= maximumSlots)
        return nullptr;

    // The size is read before the slot is added, so it is the new slot's own index: 2 for the
    // third slot.
    auto* slot = slots.add (new PluginReferencer (this, slots.size()));
    // Raised after the pointer is stored: a walker that sees the new count finds the slot in
    // place. The audio thread may meet the slot from here on.
    numSlots = slots.size();
    slot->addChangeListener (this);
    sendChangeMessage();
    return slot;
}

// Slots added before a failure stay. Asked for 65, it fills the chain to 64, gets nothing from the
// next `addSlot` and returns false.
bool EffectsHost::growTo (int n)
{
    while (getNumSlots() < n)
        if (juce::Thread::currentThreadShouldExit() || addSlot() == nullptr)
            return false;

    return true;
}

PluginReferencer* EffectsHost::getSlot (int index)
{
    if (index < 0 || ! growTo (index + 1))
        return nullptr;

    return slotAt (index);
}

PluginReferencer* EffectsHost::slotAt (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, getNumSlots()) ? slots.getObjectPointerUnchecked (index) : nullptr;
}

juce::AudioProcessor* EffectsHost::getPluginInstance (int index) const
{
    auto* slot = slotAt (index);
    return slot != nullptr ? slot->getNode()->getPlugin() : nullptr;
}

// Does nothing when the slots are all taken and no further one can be added.
void EffectsHost::addPlugin (const juce::PluginDescription& description)
{
    PluginReferencer* target = nullptr;

    for (int i = 0; i < getNumSlots() && target == nullptr; ++i)
        if (slotAt (i)->getNode()->getPlugin() == nullptr)
            target = slotAt (i);

    if (target == nullptr)
        target = addSlot();

    if (target != nullptr)
        target->setWanted (description, false);
}

int EffectsHost::indexOfNode (const PluginEffect* node) const
{
    for (int i = 0; i < getNumSlots(); ++i)
        if (slotAt (i)->getNode() == node)
            return i;

    return -1;
}

//==============================================================================
void EffectsHost::prepare (double sampleRate, int blockSize)
{
    for (int i = 0; i < getNumSlots(); ++i)
        slotAt (i)->getNode()->prepare (sampleRate, blockSize);

    // At 48000 Hz the ramp is 2400 samples long. The level itself is settled, so a fade starts
    // only if the target differs in the next block.
    wetLevel.reset (sampleRate, preparedRampSeconds);
    wetLevel.setCurrentAndTargetValue (wetLevel.getTargetValue());

    if (dryBuffer.getNumChannels() != 2 || dryBuffer.getNumSamples() != blockSize)
        dryBuffer.setSize (2, blockSize);

    dryBuffer.clear();
    slotMidi.ensureSize (reservedMidiBytes);
    mergedMidi.ensureSize (reservedMidiBytes);
}

void EffectsHost::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto enabled = fxEnableParam.getUnitValue() != 0.0f;

    // Switching off takes one more full block, in which the wet share fades to 0. After that the
    // chain is skipped and both audio and MIDI pass untouched.
    if (! enabled && wetLevel.getCurrentValue() == 0.0f)
        return;

    const auto numSamples = buffer.getNumSamples();
    // Taken before a slot overwrites the buffer. The flag reuses the prepared memory as long as
    // the block fits in it.
    dryBuffer.makeCopyOf (buffer, true);
    mergedMidi.clear();

    for (int i = 0; i < getNumSlots(); ++i)
    {
        const PluginReferencer::Ptr slot (slotAt (i));
        auto* node = slot->getNode();

        // An empty slot contributes no MIDI, so an enabled chain without plug-ins hands on an
        // empty MIDI buffer.
        if (! node->hostsPlugin())
            continue;

        slotMidi.clear();
        // Appending the raw bytes to the emptied buffer keeps the storage reserved in `prepare`.
        slotMidi.data.addArray (midi.data.begin(), midi.data.size());
        node->process (buffer, slotMidi);
        // Events are merged in time order; those stamped at or beyond the block's end are dropped.
        mergedMidi.addEvents (slotMidi, 0, numSamples, 0);
    }

    mixWithDry (buffer, enabled);

    midi.clear();
    midi.addEvents (mergedMidi, 0, numSamples, 0);
}

void EffectsHost::mixWithDry (juce::AudioBuffer<float>& buffer, bool enabled) noexcept
{
    const auto target = enabled ? fxMixParam.getProportion() : 0.0f;
    WetDryCrossfade::apply (buffer, dryBuffer, wetLevel, target);

    // From here on every change ramps over exactly one block.
    wetLevel.reset (0);
    // Settling exactly on the target gives `process` the 0 its early return waits for once a
    // disabled chain has faded out.
    wetLevel.setCurrentAndTargetValue (target);
}

void EffectsHost::processMidi (const juce::MidiBuffer& midi, juce::MidiBuffer& out)
{
    const juce::String noDevice;

    for (auto* parameter : parameters)
        parameter->processMidi (midi, out, noDevice, -1.0f);

    for (int i = 0; i < getNumSlots(); ++i)
    {
        const PluginReferencer::Ptr slot (slotAt (i));

        // The message thread moves the slot parameters onto other value objects under the
        // node's lock; a block that meets it leaves this slot's MIDI rather than wait.
        const juce::ScopedTryLock lock (slot->getNode()->nodeLock);

        if (! lock.isLocked())
            continue;

        for (int n = 0; n < slot->getNumParameters(); ++n)
            slot->getParameter (n)->processMidi (midi, out, noDevice, -1.0f);
    }
}

// Reaches the plug-ins hosted now; one loaded later is given the shared play head by its node.
void EffectsHost::setPlayHeadForAll (juce::AudioPlayHead* playHead)
{
    for (int i = 0; i < getNumSlots(); ++i)
        if (auto* plugin = getPluginInstance (i))
            plugin->setPlayHead (playHead);
}

void EffectsHost::setHostName (const juce::String& text)
{
    hostName = text;

    for (int i = 0; i < getNumSlots(); ++i)
        slotAt (i)->hostName = text;
}

//==============================================================================
MidiParam* EffectsHost::getParameter (int number) const
{
    return number < firstSlotParameterNumber ? ObjectWithParamArray::getParameter (number)
                                             : getSlotParameter (number);
}

juce::String EffectsHost::getParameterName (int number) const
{
    return number < firstSlotParameterNumber ? ObjectWithParamArray::getParameterName (number)
                                             : getSlotParameterName (number);
}

juce::String EffectsHost::slotPrefixFor (const MidiParam& parameter) const
{
    juce::String prefix;

    // With "A" in slot 0 and "B" in slot 1 both holding the parameter, the result is "(B) (A) ".
    for (int i = 0; i < juce::jmin (namingSlots, getNumSlots()); ++i)
        if (auto* plugin = getPluginInstance (i); plugin != nullptr && slotAt (i)->holdsParameter (parameter))
            prefix = "(" + plugin->getName() + ") " + prefix;

    return prefix;
}

MidiParam* EffectsHost::getSlotParameter (int number) const
{
    if (number < firstSlotParameterNumber)
        return nullptr;

    // 2107 gives offset 107, hence slot 2, parameter 7. Parameters from index 50 up have no
    // number, as 2050 already belongs to slot 1.
    const auto offset = number - firstSlotParameterNumber;
    auto* slot = slotAt (offset / parametersPerSlot);
    return slot != nullptr ? slot->getNode()->getParameter (offset % parametersPerSlot) : nullptr;
}

juce::String EffectsHost::getSlotParameterName (int number) const
{
    const auto offset = number - firstSlotParameterNumber;
    // The range is tested before dividing because integer division rounds towards zero: 1999 gives
    // -1 / 50 = 0, which would name slot 0.
    auto* plugin = number >= firstSlotParameterNumber ? getPluginInstance (offset / parametersPerSlot) : nullptr;

    if (plugin == nullptr)
        return "hmmm";

    const auto& hosted = plugin->getParameters();
    const auto index = offset % parametersPerSlot;
    return juce::isPositiveAndBelow (index, hosted.size()) ? hosted[index]->getName (hostNameLength) : juce::String();
}
