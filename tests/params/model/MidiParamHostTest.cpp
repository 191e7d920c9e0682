/*
 * Checks a parameter as the host sees it: which writes, texts and gestures get through, and when.
 * The fixture registers one parameter with a processor and attaches a recorder, so each test
 * drives the parameter and then reads what the recorder collected. Without deferral, notifications
 * arrive within the call; under ScopedDeferredHostNotification they are posted, so the message
 * loop has to be pumped before anything can be checked.
 */
#include "ParameterTestSupport.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    // The processor is declared first because the parameter reference is initialised from what its
    // add returns. The range of 0 to 200 keeps proportions and real values apart: 0.5 stands for
    // 100.
    struct HostViewTest  : public testing::Test
    {
        TestProcessor processor;
        HostRecorder host;
        MidiParam& parameter = processor.add (makeParameter ("Level", 0.0f, 200.0f));

        void SetUp() override   { parameter.addListener (&host); }
        // The host recorder is destroyed before the processor, as members go in reverse order, so
        // it must be detached while both still exist.
        void TearDown() override { parameter.removeListener (&host); }
    };

    TEST_F (HostViewTest, SettingWhatTheHostSeesSendsNothing)
    {
        parameter.setValue (0.5f);
        ASSERT_EQ (host.values.size(), 1u);

        parameter.setValue (0.5f);
        EXPECT_EQ (host.values.size(), 1u);
    }

    // The host's 0.3 is stored as 1 - 0.3 = 0.7, and reading it back mirrors it again, so the host
    // gets the value it wrote.
    TEST_F (HostViewTest, InvertedParametersMirrorTheHostValue)
    {
        parameter.setInverted (true);
        parameter.setValue (0.3f);

        EXPECT_NEAR (parameter.getProportion(), 0.7f, 1.0e-6f);
        EXPECT_NEAR (parameter.getValue(), 0.3f, 1.0e-6f);
        EXPECT_TRUE (parameter.isOrientationInverted());
    }

    // With the automator enabled, a host write goes to its base value and the parameter's own
    // proportion stays at 0.2. getValue reports the base, so the host still reads back the 0.8 it
    // wrote.
    TEST_F (HostViewTest, AnActiveAutomatorTakesTheHostWrites)
    {
        parameter.setValue (0.2f);
        parameter.getOrCreateAutomator().setEnabled (true);

        parameter.setValue (0.8f);

        EXPECT_NEAR (parameter.getProportion(), 0.2f, 1.0e-6f);
        EXPECT_NEAR (parameter.getValue(), 0.8f, 1.0e-6f);
        EXPECT_NEAR (parameter.getAutomator()->getBaseValue(), 0.8f, 1.0e-6f);
    }

    // Text is in real units: 0.5 of 200 reads "100" and "40" parses to 0.2. "900" is past the end
    // and is limited to 1. Text without a number yields the current value, so a typing mistake
    // changes nothing.
    TEST_F (HostViewTest, TextGoesBothWaysThroughTheFullRange)
    {
        EXPECT_EQ (parameter.getText (0.5f, 100), "100");
        EXPECT_FLOAT_EQ (parameter.getValueForText ("40"), 0.2f);
        EXPECT_FLOAT_EQ (parameter.getValueForText ("900"), 1.0f);

        parameter.setValue (0.25f);
        EXPECT_FLOAT_EQ (parameter.getValueForText ("loud"), 0.25f);
        EXPECT_EQ (parameter.getCurrentValueAsText(), "50.00");
    }

    // 0.999 * 127 is 126.87, which gives 126; rounding would give 127.
    TEST_F (HostViewTest, MidiValueIsTruncated)
    {
        parameter.setValue (0.999f);
        EXPECT_EQ (parameter.getMidiValue(), 126);
    }

    TEST_F (HostViewTest, NonFiniteHostValuesAreIgnored)
    {
        parameter.setValue (0.4f);
        parameter.setValue (std::nanf (""));
        parameter.setValue (INFINITY);
        EXPECT_NEAR (parameter.getValue(), 0.4f, 1.0e-6f);
        EXPECT_TRUE (std::isfinite (parameter.getUnitValue()));
    }

    TEST_F (HostViewTest, ToggleModeFlipsOnNonZeroMidiValues)
    {
        // With a range of 0 to 1 the unit value equals the proportion, so the flips read directly
        // as 0 and 1.
        parameter.setRange (0.0f, 1.0f);
        parameter.setUnitValue (0.0f);
        parameter.setMidiMode (1);

        parameter.handleMidiValue (0.5f, 0.0);
        EXPECT_EQ (parameter.getUnitValue(), 1.0f);

        // A zero, such as a button sends on release, must leave the state alone, or each press and
        // release would cancel out.
        parameter.handleMidiValue (0.0f, 0.0);
        EXPECT_EQ (parameter.getUnitValue(), 1.0f);

        parameter.handleMidiValue (1.0f, 0.0);
        EXPECT_EQ (parameter.getUnitValue(), 0.0f);
    }

    // Gestures are not counted: the second begin sends nothing, and a single end closes the
    // gesture although begin was called twice.
    TEST_F (HostViewTest, DirectGesturesReachTheHostAtOnce)
    {
        parameter.beginGesture();
        parameter.beginGesture();
        parameter.endGesture();

        ASSERT_EQ (host.gestures.size(), 2u);
        EXPECT_TRUE (host.gestures[0].starting);
        EXPECT_FALSE (host.gestures[1].starting);
    }

    TEST_F (HostViewTest, DeferredDragGivesOneBeginAndOneEndAfterTheValueRests)
    {
        const ScopedDeferredHostNotification deferred;

        parameter.beginGesture();

        for (auto step = 1; step <= 5; ++step)
        {
            parameter.setUnitValue (10.0f * (float) step);
            pumpMessages (30);
        }

        // Read before the gesture ends, so the delay checked below is measured from the last value
        // change and not from the call to endGesture.
        const auto lastChange = parameter.getLastChangeTime();
        parameter.endGesture();

        ASSERT_TRUE (pumpMessagesUntil ([&] { return host.gestures.size() >= 2; }, 2000));
        // Keeps pumping after the second event, so a surplus begin or end would still arrive and
        // fail the exact count that follows.
        pumpMessages (50);

        ASSERT_EQ (host.gestures.size(), 2u);
        EXPECT_TRUE (host.gestures[0].starting);
        EXPECT_FALSE (host.gestures[1].starting);
        EXPECT_GE (host.gestures[1].time - lastChange, 100u);

        // Value reports came through the message thread as well.
        EXPECT_FALSE (host.values.empty());
    }

    TEST (MidiParamDeferred, ParametersDeletedBeforeTheirPostedCallsAreSkipped)
    {
        const ScopedDeferredHostNotification deferred;
        // Declared outside the inner block so that it outlives the parameter; a posted call that
        // still ran would be recorded here.
        HostRecorder host;

        {
            TestProcessor processor;
            auto& parameter = processor.add (makeParameter ("Gone", 0.0f, 1.0f));
            parameter.addListener (&host);
            parameter.setValue (0.7f);
            parameter.beginGesture();
            parameter.endGesture();
        }

        // The parameter and its processor are gone by now, and pumping runs whatever they had
        // posted.
        pumpMessages (50);
        EXPECT_TRUE (host.values.empty());
        EXPECT_TRUE (host.gestures.empty());
    }

    // The parameter is not added to a processor, so there is no host to tell, and the attached
    // listener hears neither the value nor the gesture.
    TEST (MidiParamHost, UnregisteredParametersNotifyNoHost)
    {
        auto parameter = makeParameter ("Loose", 0.0f, 1.0f);
        HostRecorder host;
        parameter->addListener (&host);

        parameter->setValue (0.6f);
        parameter->beginGesture();
        parameter->endGesture();

        EXPECT_TRUE (host.values.empty());
        EXPECT_TRUE (host.gestures.empty());
        parameter->removeListener (&host);
    }
}
