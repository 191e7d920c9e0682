/*
 * Drives a deck's MIDI adaptor with controller messages at chosen samples and checks platter
 * speed, tick learning, device choice and stored settings. The speed tests go through feed(),
 * which hands the messages to processMidi() block by block; the expectations then read what the
 * last block left. The adaptor keeps its state between calls, so a second feed() carries on in
 * time from the first. Work posted to the message thread shows only after pumpMessages().
 */
#include "params/model/NoticeSink.h"
#include "support/MessagePump.h"
#include "support/deck/DeckFixture.h"

namespace
{
    constexpr int blockSize = 512;
    constexpr int wheelController = 10, tickController = 30, otherController = 40;

    juce::MidiMessage wheel (int value)     { return juce::MidiMessage::controllerEvent (1, wheelController, value); }
    juce::MidiMessage tick (int value)      { return juce::MidiMessage::controllerEvent (1, tickController, value); }

    /** Messages at absolute sample times, cut into blocks. */
    struct TimedMessage
    {
        int time;
        juce::MidiMessage message;
    };
}

class TurntableMidiAdaptorTest  : public DeckFixture
{
protected:
    void SetUp() override
    {
        // The distances in the tests rest on this rate: 500 samples are about 10.4 ms, and 50 ms
        // are 2400 samples.
        prepare (48000.0, blockSize);
        param (Turntable::touchIndex).addMapping (MidiMapping::makeMapEntry (wheel (0), {}));
    }

    TurntableMidiAdaptor& adaptor()     { return deck->getMidiAdaptor(); }

    /** Feeds the messages block by block from time 0, then `extraBlocks` empty blocks. */
    void feed (const std::vector<TimedMessage>& messages, int extraBlocks = 0)
    {
        // Messages must come in ascending time, since the last one alone sets the number of
        // blocks: time 1000 gives 1000 / 512 + 1 = 2. An empty list still runs one block, so feed
        // ({}, 3) runs four.
        const auto lastTime = messages.empty() ? 0 : messages.back().time;
        const auto numBlocks = lastTime / blockSize + 1 + extraBlocks;

        for (int block = 0; block < numBlocks; ++block)
        {
            juce::MidiBuffer midi;

            for (const auto& timed : messages)
                if (timed.time / blockSize == block)
                    midi.addEvent (timed.message, timed.time % blockSize);

            adaptor().processMidi (midi, blockSize);
            ASSERT_EQ (adaptor().getOutput().size(), (size_t) blockSize);

            for (auto v : adaptor().getOutput())
                ASSERT_TRUE (std::isfinite (v));
        }
    }

    // The output holds the speed relative to the deck's own factor, so the factor is added back to
    // get the absolute speed.
    float platterSpeed()                { return adaptor().getOutput().back() + deck->speedFactor(); }

    void usePosition()                  { adaptor().setMode (TurntableMidiAdaptor::positionMode); }
};

//==============================================================================
TEST_F (TurntableMidiAdaptorTest, PositionStepsFiveHundredSamplesApartAreNormalSpeed)
{
    usePosition();
    // The target is exact as soon as the last step is in; the 40 empty blocks, about 427 ms, give
    // the output time to settle on it. The target holds through this silence.
    feed ({ { 0, wheel (10) }, { 500, wheel (11) }, { 1000, wheel (12) } }, 40);

    EXPECT_TRUE (deck->isTouchFlagSet());
    EXPECT_EQ (adaptor().getPlatterTarget(), 1.0f);
    EXPECT_NEAR (platterSpeed(), 1.0f, 1.0e-5f);
}

TEST_F (TurntableMidiAdaptorTest, PositionStepsDownAreBackwards)
{
    usePosition();
    feed ({ { 0, wheel (12) }, { 500, wheel (11) }, { 1000, wheel (10) } }, 40);

    EXPECT_EQ (adaptor().getPlatterTarget(), -1.0f);
    EXPECT_NEAR (platterSpeed(), -1.0f, 1.0e-5f);
}

TEST_F (TurntableMidiAdaptorTest, PositionJumpsAreNoStepsAndTheWrapIsOne)
{
    usePosition();
    // From 11 to 14 is three steps at once, which counts as a jump and leaves the target at 1.
    feed ({ { 0, wheel (10) }, { 500, wheel (11) }, { 1000, wheel (14) } });
    EXPECT_EQ (adaptor().getPlatterTarget(), 1.0f);

    // 14 was stored: 15 steps up from it, 250 samples after the last step at 500.
    feed ({ { 0, wheel (15) } });
    EXPECT_GT (adaptor().getPlatterTarget(), 0.0f);

    // 127 to 0 is one step up across the end of the 7-bit range, 500 samples after the step to
    // 127, so it reads as speed 1 and not as 127 steps back.
    feed ({ { 0, wheel (126) }, { 500, wheel (127) }, { 1000, wheel (0) } });
    EXPECT_EQ (adaptor().getPlatterTarget(), 1.0f);
}

TEST_F (TurntableMidiAdaptorTest, TwoPositionStepsAtOneSampleIgnoreTheSecondButKeepItsValue)
{
    usePosition();
    // These steps lie 0 samples apart, and a speed taken from that interval would divide by zero.
    feed ({ { 0, wheel (11) }, { 0, wheel (12) }, { 0, wheel (13) } });
    EXPECT_TRUE (std::isfinite (adaptor().getPlatterTarget()));

    // 23 is a single step only because 22 was kept, although it gave no speed of its own; from 21
    // it would be two steps away. The interval runs from 100 to 600, hence speed 1.
    feed ({ { 100, wheel (20) }, { 100, wheel (21) }, { 100, wheel (22) }, { 600, wheel (23) } }, 40);
    EXPECT_EQ (adaptor().getPlatterTarget(), 1.0f);
    EXPECT_NEAR (platterSpeed(), 1.0f, 1.0e-5f);
}

//==============================================================================
class TurntableVelocityTest  : public TurntableMidiAdaptorTest
{
protected:
    void SetUp() override
    {
        TurntableMidiAdaptorTest::SetUp();
        param (Turntable::tickForwardIndex).addMapping (MidiMapping::makeMapEntry (tick (1), {}));
        param (Turntable::tickBackIndex).addMapping (MidiMapping::makeMapEntry (tick (127), {}));
        // The tick distance for normal speed and the halving per block expected below are checked
        // at these two settings only.
        param (Turntable::sensitivityIndex).setValue (0.5f);
        param (Turntable::frictionIndex).setValue (0.5f);
        deck->setTouched (true);
    }
};

TEST_F (TurntableVelocityTest, TicksOneThirtyFiveSamplesApartAreNormalSpeed)
{
    feed ({ { 100, tick (1) }, { 235, tick (1) } });
    EXPECT_NEAR (adaptor().getPlatterTarget(), 1.0f, 1.0e-5f);
    EXPECT_EQ (param (Turntable::tickForwardIndex).getValue(), 1.0f);

    // The first call ended its single block at 512, so this tick comes 277 samples after the one
    // at 235. A tick back also has to return the forward parameter to 0.
    feed ({ { 0, tick (127) } });
    EXPECT_LT (adaptor().getPlatterTarget(), 0.0f);
    EXPECT_EQ (param (Turntable::tickBackIndex).getValue(), 1.0f);
    EXPECT_EQ (param (Turntable::tickForwardIndex).getValue(), 0.0f);
}

TEST_F (TurntableVelocityTest, ATickNearTheLearnedValueMultipliesTheStep)
{
    // 3 lies two above the learned 1 and stands for three steps, so the same 135 samples now mean
    // speed 3.
    feed ({ { 100, tick (1) }, { 235, tick (3) } });
    EXPECT_NEAR (adaptor().getPlatterTarget(), 3.0f, 3.0e-5f);

    feed ({ { 100, tick (125) } });
    EXPECT_LT (adaptor().getPlatterTarget(), 0.0f);
}

TEST_F (TurntableVelocityTest, ImplausiblyFastTicksAreDropped)
{
    // The third tick follows after 1 sample, which would mean speed 135. It is ignored, and the
    // target stays where the second tick put it.
    feed ({ { 100, tick (1) }, { 235, tick (1) }, { 236, tick (1) } });
    EXPECT_NEAR (adaptor().getPlatterTarget(), 1.0f, 1.0e-5f);
}

TEST_F (TurntableVelocityTest, FiftyMillisecondsWithoutTicksStopThePlatter)
{
    feed ({ { 100, tick (1) }, { 235, tick (1) } });
    // The last tick was at 235 and the first call ended at 512. These four blocks end at 2560,
    // after 2325 samples of silence, just short of the 2400 that make 50 ms.
    feed ({}, 3);
    EXPECT_NE (adaptor().getPlatterTarget(), 0.0f);

    // Three more blocks end at 4096, which is 3861 samples after the last tick.
    feed ({}, 2);
    EXPECT_EQ (adaptor().getPlatterTarget(), 0.0f);
}

TEST_F (TurntableVelocityTest, AReleasedPlatterHalvesItsDistanceToThePlaySpeedPerBlock)
{
    feed ({ { 100, tick (1) }, { 235, tick (3) } });
    const auto start = adaptor().getPlatterTarget();
    deck->setTouched (false);

    auto expected = start;

    // From a start of 3 the targets are 2, 1.5, 1.25 and 1.125.
    for (int block = 0; block < 4; ++block)
    {
        adaptor().processMidi ({}, blockSize);
        expected += (1.0f - expected) * 0.5f;
        EXPECT_NEAR (adaptor().getPlatterTarget(), expected, 1.0e-4f);
    }
}

TEST_F (TurntableVelocityTest, FloodsOfUnmappedMessagesChangeNothing)
{
    std::vector<TimedMessage> flood;

    // Four messages share each sample, so all 2000 fall into samples 0 to 499 of one block. Their
    // values include the learned 1 and 127, but channel and controller fit no mapping.
    for (int i = 0; i < 2000; ++i)
        flood.push_back ({ i / 4, juce::MidiMessage::controllerEvent (2, otherController, i % 128) });

    feed (flood);
    EXPECT_EQ (adaptor().getPlatterTarget(), 0.0f);
}

//==============================================================================
struct LearnCase
{
    bool forward;
    int value;
    // What the mapping holds afterwards. It can differ from the value received: 75 is stored as
    // 65, the single tick that faster ones are then counted from.
    int storedValue;
};

class TurntableTickLearnTest  : public TurntableMidiAdaptorTest,
                                public ::testing::WithParamInterface<LearnCase>
{
protected:
    void SetUp() override
    {
        TurntableMidiAdaptorTest::SetUp();
        // The test's own clock replaces the adaptor's, so time passes only when a test adds to it.
        adaptor().getMilliseconds = [this] { return now; };
        NoticeSink::setHandler ([this] (const juce::String& text) { notices.add (text); });
    }

    void TearDown() override
    {
        // The handler is not tied to one fixture but captures this one, so it has to go first; a
        // later notice would otherwise reach a dead object.
        NoticeSink::setHandler ({});
        TurntableMidiAdaptorTest::TearDown();
    }

    void sendOne (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        adaptor().processMidi (midi, blockSize);
        pumpMessages (20);
    }

    juce::uint32 now = 1000;
    juce::StringArray notices;
};

TEST_P (TurntableTickLearnTest, AWheelTickBecomesTheMapping)
{
    const auto& learn = GetParam();
    auto& target = param (learn.forward ? Turntable::tickForwardIndex : Turntable::tickBackIndex);

    if (learn.forward)
        adaptor().startLearningForward();
    else
        adaptor().startLearningBack();

    const auto message = juce::MidiMessage::controllerEvent (3, otherController, learn.value);
    sendOne (message);

    EXPECT_FALSE (adaptor().isLearning());
    ASSERT_EQ (target.getNumMappings(), 1);
    EXPECT_EQ (target.getFirstMappedMessage().getControllerValue(), learn.storedValue);
    EXPECT_EQ (target.getFirstMappedMessage().getControllerNumber(), otherController);
    // The notice describes the message as received, say with value 75, while the mapping above
    // holds 65.
    EXPECT_EQ (notices, juce::StringArray ("Success, mapped " + message.getDescription()));
}

// Forward ticks count up from 1 or 65, backward ticks down from 127 or 63. The cases try both ends
// of a span, such as 65 and 75, and a forward 0 is stored as 1.
INSTANTIATE_TEST_SUITE_P (Values, TurntableTickLearnTest,
                          ::testing::Values (LearnCase { true, 65, 65 }, LearnCase { true, 75, 65 }, LearnCase { true, 10, 1 },
                                             LearnCase { true, 0, 1 }, LearnCase { false, 53, 63 }, LearnCase { false, 63, 63 },
                                             LearnCase { false, 117, 127 }, LearnCase { false, 127, 127 }));

TEST_F (TurntableTickLearnTest, BackwardTicksTeachAForwardLearnNothing)
{
    adaptor().startLearningForward();
    sendOne (juce::MidiMessage::controllerEvent (3, otherController, 58));
    sendOne (juce::MidiMessage::controllerEvent (3, otherController, 40));

    EXPECT_TRUE (adaptor().isLearning());
    EXPECT_EQ (param (Turntable::tickForwardIndex).getNumMappings(), 0);
    EXPECT_TRUE (notices.isEmpty());
}

TEST_F (TurntableTickLearnTest, ALearnWithoutMessagesGivesUpOnceAfterFiveSeconds)
{
    adaptor().startLearningBack();
    // After exactly 5000 ms the learn is still open. The value 20 teaches nothing and does not
    // restart the time either, since the learn gives up 1 ms later.
    now += 5000;
    sendOne (juce::MidiMessage::controllerEvent (3, otherController, 20));
    EXPECT_TRUE (adaptor().isLearning());

    now += 1;
    // The second block must not raise the notice again, as the array may hold one entry only.
    adaptor().processMidi ({}, blockSize);
    adaptor().processMidi ({}, blockSize);
    pumpMessages (20);

    EXPECT_FALSE (adaptor().isLearning());
    EXPECT_EQ (notices, juce::StringArray ("No Messages Recieved - Try Again"));
}

//==============================================================================
TEST (TurntableMidiDevicesTest, TheNameSelectsOneDeviceOrAll)
{
    juce::Array<juce::MidiDeviceInfo> devices;
    devices.add ({ "Pad", "id-a" });
    devices.add ({ "Wheel", "id-b" });
    devices.add ({ "Keys", "id-c" });
    juce::StringArray switched;
    const auto record = [&] (const juce::String& identifier, bool enabled) { switched.add (identifier + (enabled ? "+" : "-")); };

    // Devices are picked by name but switched by identifier, and those not picked are switched off
    // explicitly.
    TurntableMidiAdaptor::enableDevices (devices, "Wheel", record);
    EXPECT_EQ (switched.joinIntoString (" "), "id-a- id-b+ id-c-");

    switched.clear();
    TurntableMidiAdaptor::enableDevices (devices, "all", record);
    EXPECT_EQ (switched.joinIntoString (" "), "id-a+ id-b+ id-c+");
}

TEST_F (TurntableMidiAdaptorTest, ADeviceChangeReachesALiveAdaptorOnly)
{
    auto walked = std::make_shared<int> (0);
    adaptor().getMidiInputs = [walked] { ++*walked; return juce::Array<juce::MidiDeviceInfo>(); };

    adaptor().listenToDevice ("Wheel");
    EXPECT_EQ (adaptor().getPreferredDevice(), "Wheel");
    pumpMessages (20);
    EXPECT_EQ (*walked, 1);

    // This request is still queued when the deck goes, so the count has to stay at 1. After the
    // reset adaptor() must not be called.
    adaptor().listenToDevice ("all");
    deck.reset();
    pumpMessages (20);
    EXPECT_EQ (*walked, 1);
}

TEST_F (TurntableMidiAdaptorTest, SettingsRoundTrip)
{
    juce::ValueTree settings ("turntable0");
    adaptor().loadSettings (settings);
    EXPECT_EQ (adaptor().getPreferredDevice(), "all");
    EXPECT_TRUE (settings.getChildWithName ("QL_MIDIAdaptor").isValid());

    // The values saved from here on differ from the defaults of 25 Hz and 75 % checked below, so a
    // load that did nothing would be noticed.
    usePosition();
    adaptor().setControlFilterOn (false);
    adaptor().freq.setUnitValue (40.0f);
    adaptor().bandwidth.setUnitValue (20.0f);
    adaptor().listenToDevice ("Wheel");
    adaptor().saveSettings (settings);

    const auto child = settings.getChildWithName ("QL_MIDIAdaptor");
    EXPECT_EQ (child["preferredDevice"].toString(), "Wheel");
    EXPECT_EQ ((int) child["midiTouchMode"], 1);
    EXPECT_FALSE ((bool) child["useControl"]);
    EXPECT_TRUE (child.getChildWithName ("Freq").isValid());
    EXPECT_TRUE (child.getChildWithName ("BW").isValid());

    Turntable other;
    auto& loaded = other.getMidiAdaptor();
    EXPECT_EQ (loaded.freq.getUnitValue(), 25.0f);
    EXPECT_EQ (loaded.bandwidth.getUnitValue(), 75.0f);
    EXPECT_EQ (loaded.freq.getUnits(), "Hz");
    EXPECT_EQ (loaded.bandwidth.getUnits(), "%");

    loaded.loadSettings (settings);
    EXPECT_EQ (loaded.getPreferredDevice(), "Wheel");
    EXPECT_EQ (loaded.getMode(), 1);
    EXPECT_FALSE (loaded.isControlFilterOn());
    EXPECT_NEAR (loaded.freq.getUnitValue(), 40.0f, 1.0e-3f);
    EXPECT_NEAR (loaded.bandwidth.getUnitValue(), 20.0f, 1.0e-3f);
    pumpMessages (20);
}
