/*
 * Checks that MIDI mappings survive being learned, stored and read back, and that odd stored data
 * is turned into something usable or refused. Mappings get in by two routes: a message is learned
 * by a parameter, or a settings tree built by hand with mapWith and props is given to loadMidiMap.
 * Both routes end in the parameter's list of mappings, which the tests read back. The file tests
 * write binary streams into the maps folder and read them by name, so they need the fixture's
 * temporary application data in place first.
 */
#include "ParameterTestSupport.h"

#include "base/shell/ProgramConstants.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    // Takes the full learning path: arm the parameter, feed one message, then run the message loop
    // until the mapping count rises. The message must not be mapped yet, as a duplicate would
    // leave the count unchanged and the wait would run out.
    void learn (MidiParam& parameter, const juce::MidiMessage& message, const juce::String& device)
    {
        // Read before learning starts, because the parameter may already hold mappings; the third
        // call in the round trip test starts from two.
        const auto before = parameter.getNumMappings();
        parameter.startLearning();
        feed (parameter, message, device);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return parameter.getNumMappings() > before; }, 2000));
    }

    TEST (MidiMap, LearnedMapsRoundTripThroughXmlInOrder)
    {
        const NoticeCapture capture;
        auto written = makeParameter ("Sweep", 0.0f, 1.0f);
        learn (*written, juce::MidiMessage::controllerEvent (2, 7, 100), "Dev A");
        learn (*written, juce::MidiMessage::controllerEvent (2, 39, 10), "Dev A");
        learn (*written, juce::MidiMessage::noteOn (10, 36, (juce::uint8) 127), "Pads");
        written->setFine (juce::MidiMessage::controllerEvent (2, 39, 0), true);

        // XML attributes hold text, so numbers and flags come back as strings here. The reading
        // code has to convert them, which is why the test goes through XML instead of handing over
        // the live tree.
        const auto restored = juce::ValueTree::fromXml (written->getMapTree().toXmlString());
        ASSERT_TRUE (restored.isValid());

        auto read = makeParameter ("Sweep", 0.0f, 1.0f);
        read->loadMidiMap (restored);
        // Loading the same map again must add nothing: every entry is a duplicate by now, so the
        // size checked below stays 3 and doesn't become 6.
        read->loadMidiMap (restored);

        const auto expected = written->getMappings();
        const auto actual = read->getMappings();
        ASSERT_EQ (actual.size(), 3);

        // Entries are compared by position, so a load that kept all three but changed their order
        // would fail too.
        for (auto i = 0; i < 3; ++i)
        {
            EXPECT_EQ (actual[i].device, expected[i].device) << i;
            EXPECT_EQ (actual[i].deviceMode, expected[i].deviceMode) << i;
            EXPECT_EQ (actual[i].valueAtLearn, expected[i].valueAtLearn) << i;
            EXPECT_EQ (actual[i].fine, expected[i].fine) << i;
            EXPECT_EQ (actual[i].message.getRawDataSize(), expected[i].message.getRawDataSize()) << i;
            // The raw bytes cover type, channel, number and value in one comparison.
            EXPECT_EQ (std::memcmp (actual[i].message.getRawData(), expected[i].message.getRawData(),
                                    (size_t) expected[i].message.getRawDataSize()), 0) << i;
        }

        // Two of the three mappings come from "Dev A", yet the name is listed once, in the order
        // the devices were first learned.
        EXPECT_EQ (read->getDeviceNames(), juce::StringArray ({ "Dev A", "Pads" }));
    }

    TEST (MidiMap, ReadingSettingsLoadsTheMapAndNewMappingsAreWrittenThere)
    {
        auto written = makeParameter ("Sweep", 0.0f, 1.0f);
        written->learnFromMessage (juce::MidiMessage::controllerEvent (1, 7, 50));

        // A ValueTree is a handle to a shared node. The deep copy keeps what the second parameter
        // writes out of the first one's map.
        auto settings = written->getMapTree().createCopy();
        auto read = makeParameter ("Sweep", 0.0f, 1.0f);
        read->readSettings (settings);
        ASSERT_EQ (read->getNumMappings(), 1);

        // Controller 8 is new to this parameter, so it is added next to the stored controller 7.
        // Nothing is saved explicitly: the entry shows up in settings because the parameter goes
        // on writing to the tree it was given.
        read->learnFromMessage (juce::MidiMessage::controllerEvent (1, 8, 50));
        EXPECT_EQ (settings.getChildWithName ("Sweep").getChildWithName ("midiMap").getNumChildren(), 2);
    }

    // Nests settings, the learner's identifier, midiMap and one mapEntry per property set. The
    // identifier has to equal that of the learner under test, or the load finds no map for it.
    juce::ValueTree mapWith (const juce::String& identifier, std::initializer_list<juce::NamedValueSet> entries)
    {
        juce::ValueTree root ("settings"), element { juce::Identifier (identifier) }, map ("midiMap");

        for (const auto& properties : entries)
        {
            juce::ValueTree entry ("mapEntry");

            for (const auto& property : properties)
                entry.setProperty (property.name, property.value, nullptr);

            map.appendChild (entry, nullptr);
        }

        element.appendChild (map, nullptr);
        root.appendChild (element, nullptr);
        return root;
    }

    // Lets a test spell out just the properties it cares about; those left out stay absent from
    // the entry, so the reader's defaults are exercised. If a key is repeated, the last value
    // wins.
    juce::NamedValueSet props (std::initializer_list<std::pair<const char*, juce::var>> values)
    {
        juce::NamedValueSet set;
        for (const auto& [key, value] : values)
            set.set (key, value);
        return set;
    }

    // One stored entry and the exact raw MIDI bytes it must be rebuilt into; what names the case
    // when a check fails.
    struct ReadCase
    {
        const char* what;
        juce::NamedValueSet stored;
        std::vector<juce::uint8> bytes;
    };

    TEST (MidiMap, StoredEntriesAreRebuiltByTheReadingRules)
    {
        // Channels are clamped to 1 to 16, so 0 gives status 0xb0 and 17 gives 0xbf. Numbers and
        // controller values keep their low seven bits: 200 becomes 72 and 300 becomes 44. A
        // velocity of 0.5 is 63.5 of 127 and rounds to 64. Text where a number belongs counts as
        // 0, which as a channel is then clamped to 1. An unknown or absent type gives an empty
        // system exclusive message, so the entry is kept but stands for no playable control.
        const ReadCase cases[] {
            { "channel 0", props ({ { "type", "Control" }, { "channel", 0 }, { "number", 7 } }), { 0xb0, 7, 0 } },
            { "channel 17", props ({ { "type", "Control" }, { "channel", 17 }, { "number", 7 } }), { 0xbf, 7, 0 } },
            { "number masked", props ({ { "type", "Control" }, { "channel", 1 }, { "number", 200 }, { "controllerValue", 300 } }), { 0xb0, 200 & 0x7f, 300 & 0x7f } },
            { "note velocity", props ({ { "type", "NoteOn" }, { "channel", 3 }, { "number", 60 }, { "value", 0.5 } }), { 0x92, 60, 64 } },
            { "program", props ({ { "type", "Program" }, { "channel", 2 }, { "number", 5 } }), { 0xc1, 5 } },
            { "pitch wheel", props ({ { "type", "PitchWheel" }, { "channel", 1 }, { "number", 9 } }), { 0xe0, 9, 0 } },
            { "unknown type", props ({ { "type", "Sysex" }, { "channel", 1 }, { "number", 9 } }), { 0xf0, 0xf7 } },
            { "text in numbers", props ({ { "type", "Control" }, { "channel", "two" }, { "number", "x" } }), { 0xb0, 0, 0 } },
            { "huge numbers", props ({ { "type", "Control" }, { "channel", 1.0e12 }, { "number", 123456789 } }), { 0xb0, 123456789 & 0x7f, 0 } },
            { "lowest int channel", props ({ { "type", "Control" }, { "channel", std::numeric_limits<int>::min() }, { "number", 7 } }), { 0xb0, 7, 0 } },
            { "highest int channel", props ({ { "type", "Control" }, { "channel", std::numeric_limits<int>::max() }, { "number", 7 } }), { 0xbf, 7, 0 } },
            { "nothing", props ({}), { 0xf0, 0xf7 } },
        };

        for (const auto& c : cases)
        {
            // Each case gets a fresh parameter, since several cases rebuild to the same message
            // and would be skipped as duplicates in a shared one.
            auto parameter = makeParameter ("Knob", 0.0f, 1.0f);
            parameter->loadMidiMap (mapWith ("Knob", { c.stored }));
            // Stops the test before the first mapping is read from an empty list. The case without
            // any properties must yield a mapping as well.
            ASSERT_EQ (parameter->getNumMappings(), 1) << c.what;

            const auto& message = parameter->getMappings()[0].message;
            EXPECT_EQ (std::vector<juce::uint8> (message.getRawData(), message.getRawData() + message.getRawDataSize()), c.bytes) << c.what;
        }
    }

    // When both keys are present, midiValueNormalized wins over value: the first entry gives 100,
    // not 3. That 100 also shows that the stored number is taken as it is and not limited to 1.
    TEST (MidiMap, StoredValuesComeFromEitherKey)
    {
        auto parameter = makeParameter ("Knob", 0.0f, 1.0f);
        parameter->loadMidiMap (mapWith ("Knob", {
            props ({ { "type", "Control" }, { "number", 1 }, { "midiValueNormalized", 100.0 }, { "value", 3.0 } }),
            props ({ { "type", "Control" }, { "number", 2 }, { "value", 0.25 }, { "deviceMode", 2 }, { "fine", true } }) }));

        const auto mappings = parameter->getMappings();
        ASSERT_EQ (mappings.size(), 2);
        EXPECT_EQ (mappings[0].valueAtLearn, 100.0f);
        EXPECT_EQ (mappings[1].valueAtLearn, 0.25f);
        EXPECT_EQ (mappings[1].deviceMode, 2);
        EXPECT_TRUE (mappings[1].fine);
    }

    // The first two entries differ just in their controller value, which doesn't count when
    // duplicates are sought, so the second is dropped. The last two share a controller but name
    // different devices and both stay: four entries, three mappings.
    TEST (MidiMap, OnlyTheDuplicateIsSkipped)
    {
        auto parameter = makeParameter ("Knob", 0.0f, 1.0f);
        parameter->loadMidiMap (mapWith ("Knob", {
            props ({ { "type", "Control" }, { "number", 1 } }),
            props ({ { "type", "Control" }, { "number", 1 }, { "controllerValue", 90 } }),
            props ({ { "type", "Control" }, { "number", 2 }, { "device", "Dev A" } }),
            props ({ { "type", "Control" }, { "number", 2 }, { "device", "Dev B" } }) }));

        EXPECT_EQ (parameter->getNumMappings(), 3);
    }

    // The stored number 60 ends up in the wheel message's first data byte, where a note message
    // has its note number. Channel and number therefore agree with the note sent here, and the
    // message type alone must tell them apart.
    TEST (MidiMap, PitchWheelEntriesNeverFireOnNotes)
    {
        auto parameter = makeParameter ("Bend", 0.0f, 1.0f);
        parameter->loadMidiMap (mapWith ("Bend", { props ({ { "type", "PitchWheel" }, { "channel", 1 }, { "number", 60 } }) }));

        EXPECT_FALSE (parameter->matchesMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), {}, false, true));
    }

    // Sets the inherited identifier directly, because a MidiParam drops spaces when it makes an
    // identifier from its name and so could not supply this one.
    struct OddIdentifier  : public MidiLearner
    {
        OddIdentifier()    { identifier = juce::Identifier ("a b"); }
    };

    TEST (MidiMap, AnIdentifierThatIsNoTreeNameLoadsNothing)
    {
        OddIdentifier learner;
        // The tree does contain a child called "a b" with a usable entry, so an empty result comes
        // from refusing the identifier and not from finding no such child.
        const auto tree = mapWith ("a b", { props ({ { "type", "Control" }, { "number", 1 } }) });
        learner.loadMidiMap (tree);
        EXPECT_EQ (learner.getNumMappings(), 0);
        // Comparing two ValueTrees compares the nodes they refer to, not their contents. The
        // learner must not have taken the given tree as its own.
        EXPECT_NE (learner.getMapTree(), tree);
    }

    //==============================================================================
    struct MapFileTest  : public testing::Test
    {
        // Constructed with the fixture, so it is in place before SetUp creates the maps folder and
        // lasts until the test is done.
        TemporaryAppData appData;

        // A fatal failure here makes the framework skip the test body, so no test runs without its
        // folder.
        void SetUp() override   { ASSERT_TRUE (midiMapsFolder.createDirectory()); }

        // Gives the framework's binary form of a tree, the same form the map files hold.
        static juce::MemoryBlock streamOf (const juce::ValueTree& tree)
        {
            juce::MemoryOutputStream stream;
            tree.writeToStream (stream);
            return stream.getMemoryBlock();
        }
    };

    TEST_F (MapFileTest, AWrittenMapReadsBackEqual)
    {
        auto parameter = makeParameter ("Deck Speed", 0.0f, 1.0f);
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (4, 16, 70));
        parameter->learnFromMessage (juce::MidiMessage::noteOn (4, 20, (juce::uint8) 127));
        const auto tree = parameter->getMapTree();

        // The two temporary blocks live until the whole expression ends, so the data pointer stays
        // valid during the write. The tree doesn't change in between, so the size from the second
        // block fits the first.
        ASSERT_TRUE (midiMapsFolder.getChildFile ("Controller.map").replaceWithData (streamOf (tree).getData(), streamOf (tree).getSize()));

        const auto read = MidiLearner::readMidiMapFile ("Controller.map");
        ASSERT_TRUE (read.isValid());
        // The tree read from disk is a new node, so plain equality would fail; isEquivalentTo
        // compares types, properties and children.
        EXPECT_TRUE (read.isEquivalentTo (tree));
    }

    // Each file or name below is bad in its own way, and the answer must be the same for all: an
    // invalid tree and no notice to the user.
    TEST_F (MapFileTest, AnythingButAWellFormedMapGivesAnInvalidTree)
    {
        const NoticeCapture capture;
        const auto good = streamOf (mapWith ("Knob", { props ({ { "type", "Control" }, { "number", 1 } }) }));

        // The cut falls inside the last entry, so everything before it is well formed and a reader
        // that kept what it had so far would return a partial map.
        const auto truncated = juce::MemoryBlock (good.getData(), good.getSize() - 3);
        midiMapsFolder.getChildFile ("truncated").replaceWithData (truncated.getData(), truncated.getSize());

        // A fixed seed gives the same bytes on every run, so a failure can be repeated.
        juce::Random random (42);
        juce::MemoryBlock noise (4096);
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        midiMapsFolder.getChildFile ("noise").replaceWithData (noise.getData(), noise.getSize());

        // A header that claims two billion children.
        const juce::uint8 boastful[] { 'x', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f };
        midiMapsFolder.getChildFile ("boastful").replaceWithData (boastful, sizeof (boastful));

        // A magnitude the framework negates past the lowest int, two empty binary values of one
        // name, whose comparison hands memcmp null pointers, and a NaN double, whose text form the
        // framework computes through an undefined conversion.
        const juce::uint8 negated[] { 0x61, 0, 1, 1, 0x70, 0, 0x84, 0, 0, 0, 0x80, 0 };
        midiMapsFolder.getChildFile ("negated").replaceWithData (negated, sizeof (negated));
        const juce::uint8 twice[] { 0x61, 0, 1, 2, 0x70, 0, 1, 1, 8, 0x70, 0, 1, 1, 8, 0 };
        midiMapsFolder.getChildFile ("twice").replaceWithData (twice, sizeof (twice));
        const juce::uint8 notANumber[] { 0x61, 0, 1, 1, 0x74, 0, 1, 9, 4, 0, 0, 0, 0, 0, 0, 0xf8, 0x7f, 0 };
        midiMapsFolder.getChildFile ("nan").replaceWithData (notANumber, sizeof (notANumber));

        midiMapsFolder.getChildFile ("empty").create();
        midiMapsFolder.getChildFile ("folder").createDirectory();
        settingsFolder.createDirectory();
        // These bytes are a valid map, so when the names below that lead out of the maps folder
        // are refused, the location must be the reason and not the content.
        settingsFolder.getChildFile ("outside").replaceWithData (good.getData(), good.getSize());

        for (const auto* name : { "missing", "", "folder", "truncated", "noise", "boastful", "negated", "twice", "nan", "empty",
                                  "../Settings/outside", "..", "sub/../../outside" })
            EXPECT_FALSE (MidiLearner::readMidiMapFile (name).isValid()) << name;

        // File::getChildFile returns an absolute path as it stands, so joining the name to the
        // maps folder would not keep the read inside it.
        EXPECT_FALSE (MidiLearner::readMidiMapFile (settingsFolder.getChildFile ("outside").getFullPathName()).isValid());

        // Writes 1 to 64 random bytes per seed over the same file. The result is ignored, since
        // chance could produce a valid tree; what counts is that reading returns and shows no
        // notice.
        for (auto seed = 0; seed < 200; ++seed)
        {
            juce::Random r (seed);
            juce::MemoryBlock bytes ((size_t) r.nextInt (64) + 1);
            r.fillBitsRandomly (bytes.getData(), bytes.getSize());
            midiMapsFolder.getChildFile ("fuzz").replaceWithData (bytes.getData(), bytes.getSize());
            juce::ignoreUnused (MidiLearner::readMidiMapFile ("fuzz"));
        }

        EXPECT_TRUE (capture.notices.isEmpty());
    }
}
