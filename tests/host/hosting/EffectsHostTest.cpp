/*
 * Runs blocks of a sine through one chain and compares output with input, then checks slot
 * creation, parameter numbers and allocations. Internal effects are put straight into a node and
 * are there at once, while scanned plug-ins are requested by description and awaited on the
 * message loop. Level tests must first prepare the chain and run some blocks, so that ramps have
 * ended before anything is measured. The sine starts at the same phase in each block, so a freshly
 * made one serves as the reference.
 */
#include "host/hosting/HostingFixture.h"

#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"
#include "support/AllocationCounter.h"

namespace
{
    class EffectsHostTest  : public HostingFixture
    {
    protected:
        /** Hosts a Gain at the given level in the slot. */
        void hostGain (int slotIndex, float decibels)
        {
            auto gain = createInternalEffect (40);
            // The cast picks the getParameter that returns the parameter object, as
            // juce::AudioProcessor has a function of the same name that returns a plain value. The
            // level is set before ownership moves to the node.
            static_cast<ObjectWithParamArray&> (*gain).getParameter (0)->setUnitValue (decibels);
            chain.getSlot (slotIndex)->getNode()->hostInternalPlugin (std::move (gain));
        }

        /** Prepares the chain and runs blocks until every ramp has settled. */
        void prepareAndSettle()
        {
            chain.prepare (sampleRate, blockSize);

            // Six blocks are 3072 samples, well beyond the 1000 samples over which a node fades
            // its wet share.
            for (int block = 0; block < 6; ++block)
                runBlock();
        }

        // Returns the processed audio. A caller that wants to see the notes coming out passes its
        // own buffer, which the chain changes in place.
        juce::AudioBuffer<float> runBlock (juce::MidiBuffer* midi = nullptr)
        {
            auto audio = sine (2, blockSize);
            juce::MidiBuffer none;
            chain.process (audio, midi != nullptr ? *midi : none);
            return audio;
        }

        // The level of the first channel relative to the test sine, so 1 means unchanged and -6 dB
        // gives 10^(-6/20), about 0.501.
        static float gainOf (const juce::AudioBuffer<float>& output)
        {
            const auto input = sine (2, blockSize);
            return output.getRMSLevel (0, 0, blockSize) / input.getRMSLevel (0, 0, blockSize);
        }

        EffectsHost chain;
    };

    TEST_F (EffectsHostTest, FxEnableOffFadesToDryOnceThenPassesUntouched)
    {
        hostGain (0, -6.0f);
        prepareAndSettle();
        EXPECT_NEAR (gainOf (runBlock()), 0.501f, 0.005f);

        chain.fxEnableParam.setUnitValue (0.0f);
        // The whole fade must fit into this one block, so its last sample already has to match the
        // dry sine.
        const auto fading = runBlock();
        EXPECT_NEAR (fading.getSample (0, blockSize - 1), sine (2, blockSize).getSample (0, blockSize - 1), 0.01f);

        for (int block = 0; block < 2; ++block)
        {
            const auto input = sine (2, blockSize);
            auto audio = input;
            juce::MidiBuffer midi;
            // Placed at sample 7 and not at the start, so that a change of the event's time would
            // show as well.
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 7);
            const auto midiBefore = midi.data;

            chain.process (audio, midi);

            // Compared bit for bit and not within a tolerance: once faded out, a disabled chain
            // must return the samples exactly as they came.
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_EQ (std::memcmp (audio.getReadPointer (channel), input.getReadPointer (channel), sizeof (float) * blockSize), 0);

            EXPECT_EQ (midi.data, midiBefore);
        }
    }

    TEST_F (EffectsHostTest, MasterMixBlendsProcessedAndInputFromTheBlockAfterTheChange)
    {
        hostGain (0, -6.0f);
        prepareAndSettle();

        chain.fxMixParam.setUnitValue (50.0f);
        // This block may still carry the change from the old mix to the new one, so the next one
        // is measured.
        runBlock();

        const auto input = sine (2, blockSize);
        const auto output = runBlock();
        const auto processed = juce::Decibels::decibelsToGain (-6.0f);

        // At 50 % the gain is 0.5 * 0.501 + 0.5, about 0.751. Comparing sample by sample also
        // catches a time shift between the two parts, which a level measurement could miss.
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (output.getSample (0, i), 0.5f * processed * input.getSample (0, i) + 0.5f * input.getSample (0, i), 1.0e-3f) << i;
    }

    TEST_F (EffectsHostTest, EverySlotSeesTheChainInputAndAllNotesComeOut)
    {
        // The probes add notes 70 and 71 to whatever they receive, which makes visible what passes
        // from slot to slot.
        auto first = std::make_unique<ProbeEffect> (2, 70);
        auto second = std::make_unique<ProbeEffect> (2, 71);
        auto* secondProbe = second.get();
        chain.getSlot (0)->getNode()->hostInternalPlugin (std::move (first));
        chain.getSlot (1)->getNode()->hostInternalPlugin (std::move (second));
        chain.prepare (sampleRate, blockSize);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);
        runBlock (&midi);

        // One and not two: the second slot gets note 60 from the chain's input, but not the note
        // 70 added by the first slot.
        EXPECT_EQ (secondProbe->notesReceived, 1);

        juce::Array<int> notes;

        for (const auto metadata : midi)
            notes.add (metadata.getMessage().getNoteNumber());

        // The notes added by both slots end up in the caller's buffer.
        EXPECT_TRUE (notes.contains (70));
        EXPECT_TRUE (notes.contains (71));
    }

    TEST_F (EffectsHostTest, SlotParameterNumbersAddressSlotAndIndex)
    {
        chain.getSlot (2);

        for (int i = 0; i < 3; ++i)
            hostGain (i, 0.0f);

        // Slot parameters start at 2000 with 50 numbers for each slot, so 2103 = 2000 + 2 * 50 + 3
        // is parameter 3 of slot 2. The numbers 0 and 1 belong to the chain itself.
        EXPECT_EQ (chain.getParameter (2103), chain.getSlot (2)->getNode()->getParameter (3));
        EXPECT_EQ (chain.getParameter (2000), chain.getSlot (0)->getNode()->getParameter (0));
        EXPECT_EQ (chain.getParameter (0), &chain.fxMixParam);
        EXPECT_EQ (chain.getParameter (1), &chain.fxEnableParam);

        // Outside the slots, or beyond a node's parameters.
        for (const auto number : { 1999, 2049, 2150, 5000, -1 })
            EXPECT_EQ (chain.getParameter (number), nullptr) << number;

        EXPECT_EQ (chain.getSlotParameterName (2000), "Gain");
        // Slot 3 now exists but hosts nothing. Its first number, 2000 + 3 * 50 = 2150, gives the
        // same placeholder text as 9000, which lies far beyond the slots.
        chain.getSlot (3);
        EXPECT_EQ (chain.getSlotParameterName (2150), "hmmm");
        EXPECT_EQ (chain.getSlotParameterName (9000), "hmmm");
    }

    TEST_F (EffectsHostTest, AddPluginFillsTheFirstEmptySlotOrAppendsOne)
    {
        hostGain (0, 0.0f);
        // Leaves a gap between two filled slots, which the first added plug-in has to fill without
        // changing the count of three.
        chain.getSlot (1);
        hostGain (2, 0.0f);

        chain.addPlugin (typeOf (TestPluginFolder::gainName));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return chain.getPluginInstance (1) != nullptr; }));
        EXPECT_EQ (chain.getNumSlots(), 3);

        // With the gap closed, the next plug-in needs a new slot, at index 3.
        chain.addPlugin (typeOf (TestPluginFolder::gainName));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return chain.getPluginInstance (3) != nullptr; }));
        EXPECT_EQ (chain.getNumSlots(), 4);
    }

    TEST_F (EffectsHostTest, AFullChainGivesNoSlotRatherThanLooping)
    {
        EXPECT_EQ (chain.getSlot (-1), nullptr);
        EXPECT_EQ (chain.getSlot (EffectsHost::maximumSlots), nullptr);
        // Both requests gave null, yet the chain has grown to its limit by now, since asking for a
        // slot creates the ones up to it.
        EXPECT_EQ (chain.getNumSlots(), EffectsHost::maximumSlots);
        EXPECT_NE (chain.getSlot (EffectsHost::maximumSlots - 1), nullptr);

        // The slots are still empty, so the plug-in has room without a new one and the count must
        // stay at the limit.
        chain.addPlugin (typeOf (TestPluginFolder::gainName));
        EXPECT_EQ (chain.getNumSlots(), EffectsHost::maximumSlots);
    }

    TEST_F (EffectsHostTest, ASteadyChainOfInternalSlotsAllocatesNothing)
    {
        hostGain (0, -3.0f);
        hostGain (1, -3.0f);
        // An empty slot is part of the measured chain too.
        chain.getSlot (2);
        prepareAndSettle();

        auto audio = sine (2, blockSize);
        juce::MidiBuffer midi;
        // Room for the events is reserved and the note added before counting starts, so that
        // growth of the test's own buffer is not charged to the chain.
        midi.ensureSize (1024);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 3);

        AllocationCounter counter;
        chain.process (audio, midi);
        chain.processMidi (midi, midi);
        EXPECT_EQ (counter.getCount(), 0u);
    }

    TEST_F (EffectsHostTest, AVst3SlotsAllocationsPerBlockAreReported)
    {
        chain.getSlot (0)->setWanted (typeOf (TestPluginFolder::gainName), true);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return chain.getPluginInstance (0) != nullptr; }));
        prepareAndSettle();

        auto audio = sine (2, blockSize);
        juce::MidiBuffer midi;

        AllocationCounter counter;
        chain.process (audio, midi);
        // Read before printing, as the output stream may allocate memory itself.
        const auto count = counter.getCount();

        // The framework's VST3 host decides this; it is reported, not required.
        std::cout << "[ allocations ] one block through a VST3 slot: " << count << std::endl;
    }
}
