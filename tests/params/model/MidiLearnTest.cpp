/*
 * Exercises a parameter's MIDI mappings from learning to applying, storing, listing and clearing
 * them. There are two ways to learn: startLearning() arms the parameter and the next suitable
 * message in a processed block is caught, with the mapping appearing once the message loop runs,
 * while learnFromMessage() adds one at once. Later blocks are matched against the mappings and
 * move the value. The tests read results from the value, the mapping list and the stored map tree.
 * Outgoing messages, odd input and the glow effect are covered at the end.
 */
#include "ParameterTestSupport.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    const auto cc7OnChannel2 = juce::MidiMessage::controllerEvent (2, 7, 100);

    struct LearnTest  : public testing::Test
    {
        NoticeCapture capture;
        std::unique_ptr<MidiParam> parameter = makeParameter ("Filter Cut", 0.0f, 1.0f);

        // Learns through the block path and pumps the message loop until the mapping count grows.
        // The ASSERT leaves only this helper on failure, so the calling test carries on.
        void learn (const juce::MidiMessage& message, const juce::String& device)
        {
            const auto before = parameter->getNumMappings();
            parameter->startLearning();
            feed (*parameter, message, device);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return parameter->getNumMappings() > before; }, 2000));
        }

        // The node name is the parameter's name without its space. A missing level yields an
        // invalid tree rather than a crash, so a caller sees a failed expectation.
        juce::ValueTree storedEntry (int index) const
        {
            return parameter->getMapTree().getChildWithName ("FilterCut").getChildWithName ("midiMap").getChild (index);
        }
    };

    TEST_F (LearnTest, LearnsTheNextControllerAndSaysSo)
    {
        // A value away from both 0 and 100 / 127 shows whether the learned message moved the
        // parameter.
        parameter->setUnitValue (0.25f);
        parameter->startLearning();
        EXPECT_EQ (capture.notices[0], " Waiting for Midi ");

        // A pitch wheel message is passed over and leaves learning armed; pumping gives a wrongly
        // queued mapping the chance to show up.
        feed (*parameter, juce::MidiMessage::pitchWheel (1, 9000), "Pads");
        pumpMessages (20);
        EXPECT_TRUE (parameter->isLearning());
        EXPECT_EQ (parameter->getNumMappings(), 0);

        feed (*parameter, cc7OnChannel2, "Pads");
        // Learning ends within the block itself, before the mapping exists; that is why the next
        // line has to pump.
        EXPECT_FALSE (parameter->isLearning());
        ASSERT_TRUE (pumpMessagesUntil ([&] { return parameter->getNumMappings() == 1; }));

        // The device name and the description are joined without a separator.
        EXPECT_EQ (capture.notices[1], "Mapped Pads" + cc7OnChannel2.getDescription());
        EXPECT_EQ (parameter->getUnitValue(), 0.25f);   // the learned message does not move it

        feed (*parameter, juce::MidiMessage::controllerEvent (2, 7, 127), "Pads");
        EXPECT_EQ (parameter->getUnitValue(), 1.0f);
    }

    TEST_F (LearnTest, TheLearnedEntryIsStoredUnscaled)
    {
        learn (cc7OnChannel2, "Pads");

        const auto entry = storedEntry (0);
        ASSERT_EQ (entry.getType().toString(), "mapEntry");
        EXPECT_EQ (entry["device"].toString(), "Pads");
        EXPECT_EQ (entry["type"].toString(), "Control");
        EXPECT_EQ ((int) entry["channel"], 2);
        EXPECT_EQ ((int) entry["number"], 7);
        // The block path stores the raw controller value here, despite the property's name;
        // compare the values stored by learnFromMessage() in the next test.
        EXPECT_EQ ((double) entry["midiValueNormalized"], 100.0);
        EXPECT_EQ ((int) entry["deviceMode"], 0);
        EXPECT_FALSE ((bool) entry["fine"]);
        EXPECT_EQ ((int) entry["controllerNumber"], 7);
        EXPECT_EQ ((int) entry["controllerValue"], 100);
    }

    TEST_F (LearnTest, TheEditorsLearnActionTakesNotesAndControllersOnly)
    {
        // Of these four messages only the controller and the note are kept; the program change and
        // the SysEx add nothing.
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 20, 2));
        parameter->learnFromMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127));
        parameter->learnFromMessage (juce::MidiMessage::programChange (1, 5));
        parameter->learnFromMessage (juce::MidiMessage::createSysExMessage ("abc", 3));

        ASSERT_EQ (parameter->getNumMappings(), 2);
        // The controller value 2 is stored as 0 and velocity 127 as 1, while controllerValue keeps
        // the raw 2.
        EXPECT_EQ ((double) storedEntry (0)["midiValueNormalized"], 0.0);
        EXPECT_EQ ((double) storedEntry (0)["controllerValue"], 2.0);
        EXPECT_EQ ((double) storedEntry (1)["midiValueNormalized"], 1.0);
        EXPECT_EQ (storedEntry (1)["type"].toString(), "NoteOn");
        // No device was given, and an entry with an empty device answers to every device.
        EXPECT_TRUE (parameter->getMappings()[0].device.isEmpty());
    }

    // One mapping against one incoming message, with the result expected from matchesMessage().
    struct MatchCase
    {
        const char* what;
        juce::MidiMessage mapped;
        juce::String mappedDevice;
        juce::MidiMessage incoming;
        juce::String incomingDevice;
        // When true the value has to agree as well: 10 matches 10 but not 11.
        bool fullCompare;
        bool matches;
    };

    TEST (MidiMatching, EntriesMatchByChannelNumberAndDevice)
    {
        using M = juce::MidiMessage;

        // An empty device on either side matches any device; two different names do not match.
        // Notes compare by channel and number, so velocity is ignored and a note-off finds the
        // note-on's mapping. The program change can be mapped here because addMapping() is called
        // directly, without the filter that learning applies.
        const MatchCase cases[] {
            { "any device", M::controllerEvent (1, 7, 10), {}, M::controllerEvent (1, 7, 90), "Dev B", false, true },
            { "own device", M::controllerEvent (1, 7, 10), "Dev A", M::controllerEvent (1, 7, 90), "Dev A", false, true },
            { "other device", M::controllerEvent (1, 7, 10), "Dev A", M::controllerEvent (1, 7, 90), "Dev B", false, false },
            { "no device given", M::controllerEvent (1, 7, 10), "Dev A", M::controllerEvent (1, 7, 90), {}, false, true },
            { "other controller", M::controllerEvent (1, 7, 10), {}, M::controllerEvent (1, 8, 10), {}, false, false },
            { "other channel", M::controllerEvent (1, 7, 10), {}, M::controllerEvent (2, 7, 10), {}, false, false },
            { "note, any velocity", M::noteOn (3, 60, (juce::uint8) 20), {}, M::noteOn (3, 60, (juce::uint8) 120), {}, false, true },
            { "note off", M::noteOn (3, 60, (juce::uint8) 20), {}, M::noteOff (3, 60), {}, false, true },
            { "note, other channel", M::noteOn (3, 60, (juce::uint8) 20), {}, M::noteOff (4, 60), {}, false, false },
            { "full, same value", M::controllerEvent (1, 7, 10), {}, M::controllerEvent (1, 7, 10), {}, true, true },
            { "full, other value", M::controllerEvent (1, 7, 10), {}, M::controllerEvent (1, 7, 11), {}, true, false },
            { "program by number", M::programChange (1, 4), {}, M::programChange (1, 4), {}, false, true },
        };

        for (const auto& c : cases)
        {
            // A fresh parameter for each row keeps mapping 0 the row's own and its lastValue free
            // of earlier rows.
            MidiParam parameter ("P", { 0.0f, 1.0f });
            parameter.addMapping (MidiMapping::makeMapEntry (c.mapped, c.mappedDevice));
            EXPECT_EQ (parameter.matchesMessage (c.incoming, c.incomingDevice, c.fullCompare, false), c.matches) << c.what;

            // Matching is not a pure query: a hit records the incoming value in the mapping, for
            // instance 90 / 127 for controller value 90.
            if (c.matches)
                EXPECT_EQ (parameter.getMappings()[0].lastValue, MidiMapping::normalisedValue (c.incoming)) << c.what;
        }
    }

    TEST (MidiMatching, NoteOffOfANoteMappingApplies0)
    {
        auto parameter = makeParameter ("Pad", 0.0f, 1.0f);
        parameter->learnFromMessage (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100));

        // Velocity scales by 127, so 127 gives exactly 1, whatever velocity the mapping was
        // learned with.
        feed (*parameter, juce::MidiMessage::noteOn (3, 60, (juce::uint8) 127));
        EXPECT_EQ (parameter->getUnitValue(), 1.0f);

        feed (*parameter, juce::MidiMessage::noteOff (3, 60));
        EXPECT_EQ (parameter->getUnitValue(), 0.0f);
    }

    TEST (MidiMatching, MessageValues)
    {
        EXPECT_FLOAT_EQ (MidiMapping::normalisedValue (juce::MidiMessage::controllerEvent (1, 1, 127)), 1.0f);
        EXPECT_FLOAT_EQ (MidiMapping::normalisedValue (juce::MidiMessage::noteOn (1, 1, (juce::uint8) 64)), 64.0f / 127.0f);
        // Program numbers are not scaled, so the result can lie far outside 0 to 1.
        EXPECT_FLOAT_EQ (MidiMapping::normalisedValue (juce::MidiMessage::programChange (1, 9)), 9.0f);
        // 16129 is 127 * 127, the wheel position that reads as 1.
        EXPECT_FLOAT_EQ (MidiMapping::normalisedValue (juce::MidiMessage::pitchWheel (1, 16129)), 1.0f);
        // Channel pressure carries no usable value here and reads 0 whatever its amount.
        EXPECT_FLOAT_EQ (MidiMapping::normalisedValue (juce::MidiMessage::channelPressureChange (1, 50)), 0.0f);
    }

    TEST (MidiHeldMode, AReleaseWaitsForEveryHoldingControl)
    {
        auto parameter = makeParameter ("Stutter", 0.0f, 1.0f);
        // In this mode a release takes effect only once no other controller is still held.
        parameter->setMidiMode (2);
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 20, 64));
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 21, 64));
        parameter->learnFromMessage (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100));

        feed (*parameter, juce::MidiMessage::controllerEvent (1, 20, 127));
        feed (*parameter, juce::MidiMessage::controllerEvent (1, 21, 127));
        feed (*parameter, juce::MidiMessage::controllerEvent (1, 20, 0));
        // Controller 20 was released, but 21 is still down, so the value stays at 1; releasing 21
        // brings it to 0.
        EXPECT_EQ (parameter->getUnitValue(), 1.0f);

        feed (*parameter, juce::MidiMessage::controllerEvent (1, 21, 0));
        EXPECT_EQ (parameter->getUnitValue(), 0.0f);

        feed (*parameter, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100));
        // A note-on does not mark its entry as held, even straight after it arrives.
        EXPECT_FALSE (parameter->isAnyEntryHeld());
    }

    TEST (MidiFinePairs, FineMessagesRefineWithinOneCoarseStep)
    {
        // One coarse step, 1 / 127.
        constexpr float step = 0.007874016f;
        auto parameter = makeParameter ("Tempo", 0.0f, 1.0f);
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 7, 64));
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 39, 64));
        // The message only picks the entry by its controller: its value 0 differs from the learned
        // 64.
        parameter->setFine (juce::MidiMessage::controllerEvent (1, 39, 0), true);

        const auto stored = parameter->getMapTree().getChildWithName ("Tempo").getChildWithName ("midiMap");
        EXPECT_FALSE ((bool) stored.getChild (0)["fine"]);
        EXPECT_TRUE ((bool) stored.getChild (1)["fine"]);

        // Before any coarse message the current value is refined.
        juce::MidiBuffer out;
        parameter->processMidi (blockOf ({ { juce::MidiMessage::controllerEvent (1, 39, 64), 0 } }), out, {}, 0.5f);
        // 0.5 is cut down to a whole step, 63 / 127 = 0.496063, and the fine value adds 64 / 127 /
        // 127 = 0.003968.
        EXPECT_NEAR (parameter->getUnitValue(), 0.500031f, 2.0e-6f);

        for (const auto fineValue : { 0, 1, 64, 127 })
        {
            // The coarse message comes first in the block, so the fine one refines the new coarse
            // value and not the previous result.
            parameter->processMidi (blockOf ({ { juce::MidiMessage::controllerEvent (1, 7, 90), 0 },
                                               { juce::MidiMessage::controllerEvent (1, 39, fineValue), 1 } }),
                                    out, {}, parameter->getValue());

            const auto coarse = 90.0f / 127.0f;
            // 90 / 127 lies on a step boundary, where float rounding decides which step the cut
            // lands on; computing it avoids hard-coding either one.
            const auto cut = coarse - std::fmod (coarse, step);
            EXPECT_GE (parameter->getUnitValue(), cut - 1.0e-6f);
            EXPECT_LE (parameter->getUnitValue(), cut + step + 1.0e-6f) << fineValue;
            // Fine value 127 adds a whole step, 127 / 127 / 127 = 1 / 127, which is why the upper
            // bound above includes the next step.
            EXPECT_NEAR (parameter->getUnitValue(), cut + (float) fineValue / 127.0f / 127.0f, 1.0e-6f);
        }
    }

    TEST (MidiLearnMenu, ListsEntriesNewestFirstAndActsOnItsItems)
    {
        auto parameter = makeParameter ("Echo", 0.0f, 1.0f);
        const juce::MidiMessage messages[] { juce::MidiMessage::controllerEvent (1, 1, 10),
                                             juce::MidiMessage::controllerEvent (1, 2, 10),
                                             juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90) };
        for (const auto& m : messages)
            parameter->learnFromMessage (m);

        juce::PopupMenu menu;
        parameter->addLearnMenuItems (menu);

        std::vector<std::pair<int, juce::String>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().itemID, it.getItem().text);

        // Two commands, the heading and one item for each of the three mappings.
        ASSERT_EQ (items.size(), 6u);
        EXPECT_EQ (items[0], std::make_pair (221, juce::String ("Add Midi Trigger")));
        EXPECT_EQ (items[1], std::make_pair (222, juce::String ("Clear Shortcuts")));
        EXPECT_EQ (items[2].second, "Mapped:");
        // An entry's item ID is its index plus 3, so the newest, at index 2, has ID 5 and the
        // oldest has 3.
        EXPECT_EQ (items[3], std::make_pair (5, messages[2].getDescription()));
        EXPECT_EQ (items[4].first, 4);
        EXPECT_EQ (items[5].first, 3);

        const NoticeCapture capture;
        parameter->handleLearnMenuResult (221);
        EXPECT_TRUE (parameter->isLearning());
        // Clearing also cancels learning that is still waiting for a message.
        parameter->handleLearnMenuResult (222);
        EXPECT_FALSE (parameter->isLearning());
        EXPECT_EQ (parameter->getNumMappings(), 0);
        EXPECT_EQ (parameter->getMapTree().getChildWithName ("Echo").getChildWithName ("midiMap").getNumChildren(), 0);
    }

    TEST (MidiLearnMenu, ClearingWithoutAMapCreatesAnEmptyOne)
    {
        auto parameter = makeParameter ("Echo", 0.0f, 1.0f);
        // Clearing with nothing learned still leaves a valid map node with no children.
        parameter->clearMappings();
        const auto map = parameter->getMapTree().getChildWithName ("Echo").getChildWithName ("midiMap");
        EXPECT_TRUE (map.isValid());
        EXPECT_EQ (map.getNumChildren(), 0);
    }

    TEST (MidiOutgoing, FlushesWithInputAndDropsWhatFallsOutside)
    {
        auto parameter = makeParameter ("Out", 0.0f, 1.0f);
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 1, 10));

        // Positions 0 to 999 are accepted: -5 and 1000 fall just outside the queue's window, while
        // 10 and 999 are sent.
        parameter->queueOutgoingMidi (juce::MidiMessage::controllerEvent (1, 50, 1), -5);
        parameter->queueOutgoingMidi (juce::MidiMessage::controllerEvent (1, 51, 1), 10);
        parameter->queueOutgoingMidi (juce::MidiMessage::controllerEvent (1, 52, 1), 999);
        parameter->queueOutgoingMidi (juce::MidiMessage::controllerEvent (1, 53, 1), 1000);

        juce::MidiBuffer out;
        parameter->processMidi ({}, out, {}, 0.0f);
        EXPECT_TRUE (out.isEmpty());   // no input: the queue waits

        // Controller 99 has no mapping; it is there only because a block needs some input to flush
        // the queue.
        parameter->processMidi (blockOf ({ { juce::MidiMessage::controllerEvent (1, 99, 1), 0 } }), out, {}, 0.0f);

        std::vector<int> sent;
        for (const auto event : out)
            sent.push_back (event.getMessage().getControllerNumber());
        EXPECT_EQ (sent, (std::vector<int> { 51, 52 }));

        out.clear();
        // A second flush also shows that messages already sent have left the queue.
        parameter->processMidi (blockOf ({ { juce::MidiMessage::controllerEvent (1, 99, 1), 0 } }), out, {}, 0.0f);
        EXPECT_TRUE (out.isEmpty());   // the message at 1000 was dropped
    }

    TEST (MidiOutgoing, MidiOffIgnoresEverything)
    {
        auto parameter = makeParameter ("Off", 0.0f, 1.0f);
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 1, 10));
        parameter->setMidiOff (true);

        // With MIDI on, this mapped controller would set the value to 1.
        feed (*parameter, juce::MidiMessage::controllerEvent (1, 1, 127));
        EXPECT_EQ (parameter->getUnitValue(), 0.0f);
    }

    TEST (MidiBadInput, OddMessagesAreNeitherLearnedNorMatched)
    {
        auto parameter = makeParameter ("Robust", 0.0f, 1.0f);
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 1, 10));
        // Armed while a mapping already exists, so each message is tried for both learning and
        // matching.
        parameter->startLearning();

        juce::MidiBuffer in;
        const juce::uint8 hugeSysEx[4096] = {};
        in.addEvent (juce::MidiMessage::createSysExMessage (hugeSysEx, sizeof (hugeSysEx)), 0);
        in.addEvent (juce::MidiMessage::programChange (1, 3), 1);
        in.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 3), 2);
        in.addEvent (juce::MidiMessage::midiClock(), 3);
        // The buffer orders events by position, so this negative one is read first.
        in.addEvent (juce::MidiMessage::channelPressureChange (1, 9), -40);

        juce::MidiBuffer out;
        parameter->processMidi (in, out, "X", 0.0f);
        EXPECT_TRUE (parameter->isLearning());
        EXPECT_EQ (parameter->getUnitValue(), 0.0f);
    }

    TEST (MidiGlow, DrawsABlurredTintedCopy)
    {
        juce::Image source (juce::Image::ARGB, 16, 16, true);
        // The temporary context ends with the statement, so drawing is finished before the image
        // is used.
        juce::Graphics (source).fillRect (6, 6, 4, 4);

        juce::Image target (juce::Image::ARGB, 16, 16, true);
        {
            // The inner scope ends this context before any target pixels are read.
            juce::Graphics g (target);
            MidiGlowEffect glow;
            glow.applyEffect (source, g, 1.0f, 1.0f);
        }

        // The square covers pixels 6 to 9, so x = 5 is one pixel outside it, while the corner is
        // far enough away to show mainly the tint.
        EXPECT_GT (target.getPixelAt (5, 8).getAlpha(), 0);       // spread beyond the square
        EXPECT_GT (target.getPixelAt (0, 0).getAlpha(), 0);       // the faint tint
        EXPECT_LE (target.getPixelAt (0, 0).getAlpha(), 52);
    }
}
