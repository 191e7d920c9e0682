/*
 * Hosts plug-ins in a single node and checks the traffic between a plug-in and the node's mirror
 * parameters, the wet and dry mixing, failed loads and the stored state. A VST3 is loaded by
 * setting its id and then calling loadPlugin, while an internal effect is handed over ready made,
 * and either way the plug-in held before is replaced. The mirrors belong to the node, and their
 * number does not drop when the plug-in changes. A value set on a mirror reaches a VST3 by
 * message, so tests pump messages before they rely on it.
 */
#include "host/hosting/HostingFixture.h"

#include "effects/base/InternalEffectFactory.h"
#include "host/hosting/PluginEffect.h"

#include <thread>

namespace
{
    // VST3 parameter changes travel through the edit controller on the message thread.
    constexpr int settleMilliseconds = 100;

    class PluginEffectTest  : public HostingFixture
    {
    protected:
        // Unlike a chain slot, the node has its plug-in as soon as loadPlugin returns, so nothing
        // is awaited here. The node is prepared after loading, with the fixture's rate and block
        // size.
        void load (const char* name)
        {
            node->setPluginId (idOf (name));
            node->loadPlugin();
            ASSERT_NE (node->getPlugin(), nullptr) << name;
            node->prepare (sampleRate, blockSize);
        }

        // The index must be below the node's parameter count, as the pointer is dereferenced
        // unchecked.
        MidiParam& mirror (int index)      { return *node->getParameter (index); }

        /** Sets the hosted gain to -6 dB through its mirror and lets the wet share settle. */
        void loadGainAtMinusSix()
        {
            load (TestPluginFolder::gainName);
            mirror (0).setUnitValue (-6.0f);
            // The new level must have reached the plug-in before the blocks below run.
            pumpMessages (settleMilliseconds);

            juce::MidiBuffer midi;

            // Four blocks are 2048 samples, about twice the 1000 samples that the wet share needs
            // for a full ramp.
            for (int block = 0; block < 4; ++block)
            {
                auto audio = sine (2, blockSize);
                node->process (audio, midi);
            }
        }

        PluginEffect::Ptr node { new PluginEffect (nullptr) };
    };

    TEST_F (PluginEffectTest, TwelveParametersGetTwelveMirrorsSkippingNumberTen)
    {
        load (TestPluginFolder::twelveName);

        ASSERT_EQ (node->getNumParameters(), 12);

        juce::StringArray identifiers;

        for (int i = 0; i < 12; ++i)
            identifiers.add (mirror (i).getParameterID());

        // The identifiers leave out number 10, so the mirror at index 10 is plugEffectParam11.
        // From there on the number is one ahead of the index, and neither can stand in for the
        // other.
        EXPECT_EQ (identifiers.joinIntoString (" "),
                   "plugEffectParam0 plugEffectParam1 plugEffectParam2 plugEffectParam3 plugEffectParam4 plugEffectParam5 "
                   "plugEffectParam6 plugEffectParam7 plugEffectParam8 plugEffectParam9 plugEffectParam11 plugEffectParam12");
    }

    TEST_F (PluginEffectTest, NumericTextsBecomeTheMirrorRange)
    {
        load (TestPluginFolder::twelveName);

        struct Case { int index; float start, end; const char* label; };

        // Level reads "-12.0" … "12.0"; Bypass "Off"/"On"; Voices "5" at both ends; Time "10" … "1000".
        for (const auto& c : { Case { 0, -12.0f, 12.0f, "dB" }, Case { 1, 0.0f, 1.0f, "" },
                               Case { 2, 0.0f, 1.0f, "" }, Case { 4, 10.0f, 1000.0f, "ms" } })
        {
            // The range comes from the texts that the plug-in shows at both ends of a parameter.
            // Where these do not give two different numbers, as with "Off" and "On" or "5" twice,
            // it is 0 to 1.
            const auto& range = mirror (c.index).getNormalisableRange();
            EXPECT_FLOAT_EQ (range.start, c.start) << c.index;
            EXPECT_FLOAT_EQ (range.end, c.end) << c.index;
            EXPECT_EQ (mirror (c.index).getLabel(), c.label) << c.index;
        }

        EXPECT_EQ (mirror (0).getName (100), "Level");
    }

    TEST_F (PluginEffectTest, ChangesCrossBetweenMirrorAndPluginOnce)
    {
        load (TestPluginFolder::twelveName);
        auto& hosted = node->getPlugin()->getParameters();

        mirror (0).setNormalisedValue (0.75f, true, 0.0);
        // From mirror to plug-in the value travels by message and has to be awaited.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return std::abs (hosted[0]->getValue() - 0.75f) < 1.0e-4f; }));

        hosted[6]->setValueNotifyingHost (0.3f);
        // In the other direction the mirror follows within the call, so no messages are pumped
        // before this check.
        EXPECT_NEAR (mirror (6).getValue(), 0.3f, 1.0e-4f);

        // Gives an echo the time to arrive: neither side may send a value back that changes the
        // other again.
        pumpMessages (settleMilliseconds);
        EXPECT_NEAR (hosted[6]->getValue(), 0.3f, 1.0e-4f);
        EXPECT_NEAR (hosted[0]->getValue(), 0.75f, 1.0e-4f);
    }

    TEST_F (PluginEffectTest, DisablingFadesTheWetPartOverOneThousandSamples)
    {
        loadGainAtMinusSix();

        const auto wetGain = juce::Decibels::decibelsToGain (-6.0f);
        node->enabledParam.setUnitValue (0.0f);

        juce::MidiBuffer midi;
        constexpr int half = 500;

        // Three blocks of 500 samples cover the ramp in the first two and the fully dry signal in
        // the third.
        for (int block = 0; block < 3; ++block)
        {
            // The start position lets the sine run on across the blocks, as 500 samples are not a
            // whole number of its 48-sample periods.
            const auto input = sine (2, half, block * half);
            auto audio = input;
            node->process (audio, midi);

            for (int i = 0; i < half; ++i)
            {
                // At sample 250 the wet share is 0.75, so the expected gain is 0.25 + 0.75 *
                // 0.501, about 0.626. From sample 1000 on the share is held at 0.
                const auto wet = juce::jmax (0.0f, 1.0f - (float) (block * half + i) / 1000.0f);
                const auto expected = input.getSample (0, i) * ((1.0f - wet) + wet * wetGain);
                ASSERT_NEAR (audio.getSample (0, i), expected, 2.0e-3f) << "block " << block << " sample " << i;
            }
        }
    }

    TEST_F (PluginEffectTest, ChannelsBeyondTheFirstPairStayDry)
    {
        loadGainAtMinusSix();

        const auto input = sine (4, blockSize);
        auto audio = input;
        juce::MidiBuffer midi;
        node->process (audio, midi);

        // Shows that the effect is at work on the first pair, so the untouched channels below
        // cannot come from a bypassed node.
        EXPECT_NEAR (audio.getRMSLevel (0, 0, blockSize) / input.getRMSLevel (0, 0, blockSize), 0.501f, 0.01f);

        // The comparison is exact, because these channels must not pass through any gain stage.
        for (int channel = 2; channel < 4; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (audio.getSample (channel, i), input.getSample (channel, i));
    }

    TEST_F (PluginEffectTest, LiveModeEnablesWhileAControlMoves)
    {
        load (TestPluginFolder::gainName);
        node->setLiveMode (true);

        juce::MidiBuffer midi;
        // Runs a block first and then reads the switch, since it is while processing that live
        // mode sets it.
        const auto runBlock = [&]
        {
            auto audio = sine (2, blockSize);
            node->process (audio, midi);
            return node->enabledParam.getUnitValue();
        };

        EXPECT_EQ (runBlock(), 0.0f);

        // An open gesture is enough to count as movement, even though the value does not change.
        mirror (0).beginGesture();
        EXPECT_EQ (runBlock(), 1.0f);

        mirror (0).endGesture();
        EXPECT_EQ (runBlock(), 0.0f);
    }

    TEST_F (PluginEffectTest, ABlockPassesUntouchedWhileAnotherThreadHoldsTheNodeLock)
    {
        loadGainAtMinusSix();

        juce::WaitableEvent locked, release;
        // The lock has to be held by another thread: a juce::CriticalSection can be entered again
        // by the thread that owns it, so holding it here would not keep process out.
        std::thread holder ([&]
        {
            const juce::ScopedLock hold (node->nodeLock);
            locked.signal();
            // The time limit keeps the test from hanging. If process waited for the lock, the
            // holder would let go after five seconds, the gain would be applied and the comparison
            // below would fail.
            release.wait (5000);
        });

        // Without this wait the block could run before the other thread has taken the lock.
        locked.wait (5000);

        const auto input = sine (2, blockSize);
        auto audio = input;
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 80), 5);
        const auto midiBefore = midi.data;

        node->process (audio, midi);
        release.signal();
        // The thread uses both events by reference, so it must have ended before they are
        // destroyed.
        holder.join();

        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (audio.getSample (0, i), input.getSample (0, i));

        EXPECT_EQ (midi.data, midiBefore);
    }

    //==============================================================================
    TEST_F (PluginEffectTest, AnUnknownIdentifierChangesNothing)
    {
        load (TestPluginFolder::gainName);
        auto* hosted = node->getPlugin();

        node->setPluginId ("VST3-Nothing-0-0");
        node->loadPlugin();

        // Comparing the pointer shows that the same instance stayed, not that an equal one was
        // loaded again.
        EXPECT_EQ (node->getPlugin(), hosted);
        EXPECT_EQ (node->getPluginId(), idOf (TestPluginFolder::gainName));
    }

    TEST_F (PluginEffectTest, AFailedLoadReportsAndKeepsThePreviousPluginListened)
    {
        load (TestPluginFolder::gainName);
        auto* hosted = node->getPlugin();

        juce::StringArray reports;
        node->showLoadError = [&] (const juce::String& title, const juce::String& text) { reports.add (title + "|" + text); };

        // SetUp has already scanned the folder, so the plug-in is in the known list. Damaging it
        // now makes the load itself fail and not the lookup of its id.
        folder.breakBrokenPlugin();
        node->setPluginId (idOf (TestPluginFolder::brokenName));
        node->loadPlugin();

        ASSERT_EQ (reports.size(), 1);
        EXPECT_TRUE (reports[0].startsWith ("Error|Sorry, Plugin cannot load.\n\n")) << reports[0];
        // The message must go on after the fixed part, so that the user is given some reason.
        EXPECT_GT (reports[0].length(), juce::String ("Error|Sorry, Plugin cannot load.\n\n").length());

        EXPECT_EQ (node->getPlugin(), hosted);
        EXPECT_EQ (node->getPluginId(), idOf (TestPluginFolder::gainName));

        // A failed load must not cut the link to the old plug-in: a change made there still has to
        // reach the mirror.
        hosted->getParameters()[0]->setValueNotifyingHost (0.2f);
        EXPECT_NEAR (mirror (0).getValue(), 0.2f, 1.0e-4f);

        juce::ValueTree state ("entry");
        node->writeState (state);
        // The stored name must be that of the plug-in still hosted and not of the one asked for,
        // or the next load of this state would fail too.
        EXPECT_EQ (state["pluginName"].toString(), idOf (TestPluginFolder::gainName));
    }

    TEST_F (PluginEffectTest, InternalPluginsArePreparedAtLeastAt44100)
    {
        // The node is not prepared in this test, so the rate comes from the shared device set-up,
        // and 22050 is raised to 44100. SetUp puts 48 kHz back for the next test.
        shared->deviceSetup.sampleRate = 22050.0;
        node->hostInternalPlugin (createInternalEffect (40));

        ASSERT_NE (node->getPlugin(), nullptr);
        EXPECT_EQ (node->getPlugin()->getSampleRate(), 44100.0);
        EXPECT_TRUE (node->isNative());
        EXPECT_TRUE (node->getPluginId().startsWith ("custom-Gain-"));
    }

    TEST_F (PluginEffectTest, MirrorsNeverShrinkWhateverTheParameterCount)
    {
        node->hostInternalPlugin (std::make_unique<ProbeEffect> (1000));
        EXPECT_GE (node->getNumParameters(), 1000);

        // A plug-in without parameters leaves the earlier mirrors in place, so an index that was
        // valid once stays valid.
        node->hostInternalPlugin (std::make_unique<ProbeEffect> (0));
        EXPECT_GE (node->getNumParameters(), 1000);
    }

    //==============================================================================
    TEST_F (PluginEffectTest, AnEmptyNodeWritesAnEmptyNameAndNoState)
    {
        juce::ValueTree state ("entry");
        // A state left over from an earlier save must be removed, or the entry would hold a state
        // with no plug-in to go with it.
        state.setProperty ("state", "0a", nullptr);
        node->writeState (state);

        EXPECT_TRUE (state.hasProperty ("pluginName"));
        EXPECT_EQ (state["pluginName"].toString(), "");
        EXPECT_FALSE (state.hasProperty ("state"));
    }

    TEST_F (PluginEffectTest, StateTextDecodesHexPairsWhateverTheSpacing)
    {
        auto probe = std::make_unique<ProbeEffect>();
        // The node owns the effect after the move. The plain pointer stays usable because the
        // effect is not replaced in this test.
        auto* hosted = probe.get();
        node->hostInternalPlugin (std::move (probe));

        // Two hex digits make one byte and the width of the gap does not matter, so both texts
        // give the bytes 0a and ff.
        for (const auto* text : { "0a ff", "0a    ff" })
        {
            hosted->lastState.reset();
            juce::ValueTree state ("entry");
            state.setProperty ("state", text, nullptr);
            node->readState (state);

            ASSERT_EQ (hosted->lastState.getSize(), 2u) << text;
            EXPECT_EQ ((juce::uint8) hosted->lastState[0], 0x0a);
            EXPECT_EQ ((juce::uint8) hosted->lastState[1], 0xff);
        }

        // Text that is no hex, or half a byte, leaves the plug-in's state alone.
        for (const auto* text : { "zz", "0a fg", "0a f", "" })
        {
            // Cleared for each text, so that bytes from an earlier one cannot hide a result. "0a
            // fg" and "0a f" begin with a good byte, but even that one must not be handed over
            // alone.
            hosted->lastState.reset();
            juce::ValueTree state ("entry");
            state.setProperty ("state", text, nullptr);
            node->readState (state);
            EXPECT_TRUE (hosted->lastState.isEmpty()) << text;
        }
    }

    TEST_F (PluginEffectTest, EffectNodeStateKeepsMirrorMidiMaps)
    {
        load (TestPluginFolder::twelveName);
        mirror (3).addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 20, 64)));

        juce::ValueTree slot ("slot");
        node->writeEffectNodeState (slot);

        // This node hosts no plug-in, so the maps are restored to the mirrors without one.
        PluginEffect::Ptr other (new PluginEffect (nullptr));
        other->readEffectNodeState (slot);

        EXPECT_EQ (other->getParameter (3)->getNumMappings(), 1);
        // The neighbour is checked as well, to catch a map that lands on the wrong mirror.
        EXPECT_EQ (other->getParameter (2)->getNumMappings(), 0);
    }

    /** An internal effect that records the presets asked of it instead of loading them. */
    struct PresetProbe  : public ProbeEffect
    {
        void loadPreset (const juce::String& name) override     { asked.add (name); }
        juce::StringArray asked;
    };

    TEST_F (PluginEffectTest, AFreshInternalPluginAsksForItsDefaultPresetOnce)
    {
        auto probe = std::make_unique<PresetProbe>();
        auto& hosted = *probe;
        probe->defaultPresetName = "Warm Start";
        node->hostInternalPlugin (std::move (probe));

        // A node keeps a stored state until a choice with reset clears it.
        node->refresh();
        EXPECT_TRUE (hosted.asked.isEmpty());

        // Clearing the state opens the way for the default preset. The first refresh then asks for
        // it and the second must not ask again.
        node->clearStoredState();
        node->refresh();
        node->refresh();
        EXPECT_EQ (hosted.asked, juce::StringArray ("Warm Start"));
        EXPECT_TRUE (hosted.defaultPresetRequested.load());
    }

    TEST_F (PluginEffectTest, TheViewsHearOfEveryPluginANodeLetsGo)
    {
        juce::StringArray closed, reset;
        // The hooks are shared by all nodes and write to this test's local lists, so they have to
        // be taken out again before the test ends.
        PluginEffect::setViewHooks ({ [&] (juce::AudioProcessor& p) { closed.add (p.getName()); },
                                      [&] (juce::AudioProcessor& p) { reset.add (p.getName()); } });

        load (TestPluginFolder::gainName);
        // The node was empty before the first load, so there was no plug-in to let go.
        EXPECT_TRUE (closed.isEmpty());

        load (TestPluginFolder::twelveName);
        // The hooks hear of the plug-in that was replaced, not of the one that took its place.
        EXPECT_EQ (closed, juce::StringArray (TestPluginFolder::gainName));
        EXPECT_EQ (reset, juce::StringArray (TestPluginFolder::gainName));

        node->unloadPlugin();
        // The lists keep growing over the test, so this also shows that the replaced plug-in was
        // not reported a second time.
        EXPECT_EQ (closed, juce::StringArray (TestPluginFolder::gainName, TestPluginFolder::twelveName));
        EXPECT_EQ (reset, juce::StringArray (TestPluginFolder::gainName, TestPluginFolder::twelveName));

        // Nothing in these tests has a view.
        PluginEffect::setViewHooks ({});
    }
}
