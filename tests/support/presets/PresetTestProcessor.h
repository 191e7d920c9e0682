#pragma once

#include "plugin/frame/PlugLoadSave.h"
#include "support/CountedChanges.h"
#include "support/MessagePump.h"

#include <atomic>

/** A processor with a chosen name and two parameters, whose extra state is one property and
    whose state restore can be held open by the test.
*/
class PresetTestProcessor  : public InternalPlugin
{
public:
    explicit PresetTestProcessor (const juce::String& processorName = "Reverb")
        : InternalPlugin (BusesProperties().withInput ("In", juce::AudioChannelSet::stereo(), true)
                                           .withOutput ("Out", juce::AudioChannelSet::stereo(), true)),
          name (processorName)
    {
        size = addParameter (std::make_unique<MidiParam> ("Size", juce::NormalisableRange<float> (0.0f, 1.0f)));
        tone = addParameter (std::make_unique<MidiParam> ("Tone", juce::NormalisableRange<float> (0.0f, 1.0f)));
    }

    ~PresetTestProcessor() override
    {
        releaseRestore();
        // Restores and rescanners call into this subclass: their threads end before it goes.
        stopContentRescans();
        loadSaveThread->stopThread (PlugLoadSave::ownerStopTimeoutMs);
    }

    const juce::String getName() const override                 { return name; }
    void prepareInternal (double, int) override {}
    void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override    { ++blocks; }
    juce::Component* createPanel() override                     { return nullptr; }

    void saveExtraState (juce::ValueTree tree) override         { tree.setProperty ("extraValue", extraValue.load(), nullptr); }

    void restoreExtraState (juce::ValueTree tree) override
    {
        if (holdRestore)
        {
            restoreHeld = true;
            restoreReleased.wait (-1);
        }

        extraValue = (int) tree.getProperty ("extraValue", -1);
        ++restores;
    }

    /** Makes the next restores wait until `releaseRestore`. */
    void holdNextRestores()                                     { holdRestore = true; restoreReleased.reset(); }
    void releaseRestore()                                       { holdRestore = false; restoreHeld = false; restoreReleased.signal(); }

    /** True while a restore waits for `releaseRestore`. */
    bool isRestoreHeld() const noexcept                         { return restoreHeld; }

    /** Hands a state block over and waits until the load-save thread has applied it. */
    bool restoreAndWait (const juce::MemoryBlock& block)
    {
        setStateInformation (block.getData(), (int) block.getSize());
        pumpMessages (20);
        return pumpMessagesUntil ([this] { return ! isBusyLoading(); });
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        getStateInformation (block);
        return block;
    }

    juce::String name;
    MidiParam* size = nullptr;
    MidiParam* tone = nullptr;
    std::atomic<int> extraValue { 0 }, restores { 0 }, blocks { 0 };

private:
    std::atomic<bool> holdRestore { false }, restoreHeld { false };
    juce::WaitableEvent restoreReleased { true };
};

/** Counts the host notifications a processor sends. */
struct CountingHostListener  : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        const juce::SpinLock::ScopedLockType guard (lock);
        received.add (details);
    }

    juce::Array<ChangeDetails> get() const
    {
        const juce::SpinLock::ScopedLockType guard (lock);
        return received;
    }

    mutable juce::SpinLock lock;
    juce::Array<ChangeDetails> received;
};

/** Counts change messages of a broadcaster. */
using ChangeCounter = CountedChanges;
