/*
 * Checks how a ParameterValueObject filters and announces value changes, switches unit and range
 * between its unquantised, beat and pitch modes, and keeps recorded automation points. GoogleTest
 * builds a fresh fixture for each test, with a counting listener registered in SetUp, so the count
 * starts at 0. The mode tests set the parameter's own unit or range first, then change a
 * quantisation and read back what became of unit, mode and value.
 */
#include "ParameterTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    struct ValueObjectTest  : public testing::Test
    {
        ParameterValueObject::Ptr object { new ParameterValueObject() };
        CountingListener listener;

        void SetUp() override   { object->addListener (&listener); }
    };

    TEST_F (ValueObjectTest, TheSameValueNotifiesOnce)
    {
        object->setValue (0.4f);
        object->setValue (0.4f);
        EXPECT_EQ (listener.calls, 1);
    }

    TEST_F (ValueObjectTest, TinyValuesAreStoredAsZero)
    {
        // The value reads back as exactly 0, yet this first call still notifies. The second call
        // then finds 0 already stored and stays silent.
        object->setValue (5.0e-9f);
        EXPECT_EQ (object->getValue(), 0.0f);
        EXPECT_EQ (listener.calls, 1);

        object->setValue (0.0f);
        EXPECT_EQ (listener.calls, 1);
    }

    TEST_F (ValueObjectTest, NullAndRepeatedListenersAreIgnored)
    {
        object->addListener (nullptr);
        // SetUp has already registered this listener; a second entry for it would make the count
        // below 2.
        object->addListener (&listener);
        object->setValue (1.0f);
        EXPECT_EQ (listener.calls, 1);
    }

    // Runs a test's action from inside the callback, so that the listener list changes while it is
    // being walked. An empty action just counts.
    struct RemovingListener  : public ParameterValueObject::Listener
    {
        std::function<void()> action;
        int calls = 0;

        void valueObjectChanged (ParameterValueObject&) override
        {
            ++calls;
            if (action)
                action();
        }
    };

    TEST_F (ValueObjectTest, ListenersRemovedDuringANotificationSkipNoOne)
    {
        // Notified last-registered first: d, c, b, a, then the fixture's listener.
        RemovingListener a, b, c, d;
        for (auto* l : { &a, &b, &c, &d })
            object->addListener (l);

        d.action = [&] { object->removeListener (&d); };   // itself
        c.action = [&] { object->removeListener (&a); };   // one not yet called

        // With listeners kept in registration order (fixture, a, b, c, d), c's removal of a moves
        // b and c down one place. An index that simply went on counting down would then reach c a
        // second time, which its count of 1 rules out.
        object->setValue (0.5f);

        EXPECT_EQ (d.calls, 1);
        EXPECT_EQ (c.calls, 1);
        EXPECT_EQ (b.calls, 1);
        EXPECT_EQ (a.calls, 0);
        EXPECT_EQ (listener.calls, 1);

        b.action = [&] { object->removeListener (&c); };  // one already called
        // Only the fixture's listener, b and c are left. The action of c now removes a listener
        // that is already gone, which must change nothing.
        object->setValue (0.6f);
        EXPECT_EQ (c.calls, 2);
        EXPECT_EQ (b.calls, 2);
        EXPECT_EQ (listener.calls, 2);
    }

    TEST_F (ValueObjectTest, BeatQuantisationSwitchesToMeasures)
    {
        object->setUnits ("ms");
        object->setModeRange (ValueModeKind::Beat, { 0.25f, 4.0f }, false);
        // 0.1 lies below the beat range of 0.25 to 4, so entering the beat mode has to bring the
        // value inside it.
        object->setValue (0.1f);

        object->setBeatQuantisation (3);

        EXPECT_EQ (object->getUnits(), "meas");
        EXPECT_TRUE (object->isBeatMode());
        EXPECT_EQ (object->getPitchQuantisation(), 1);
        EXPECT_GE (object->getValue(), 0.25f);
        EXPECT_LE (object->getValue(), 4.0f);

        // Back in the Unquantised mode the parameter's own unit returns.
        object->setBeatQuantisation (0);
        EXPECT_EQ (object->getUnits(), "ms");
        EXPECT_EQ (object->getActiveModeKind(), ValueModeKind::Unquantised);
    }

    TEST_F (ValueObjectTest, AllIntsOnlySetsWholeNumbers)
    {
        object->setUnits ("Hz");
        object->setValue (0.3f);
        // The argument 6 is not kept as a beat quantisation: it reads back as 0 and sets the
        // whole-number flag instead. The stored 0.3 is not rounded.
        object->setBeatQuantisation (6);

        EXPECT_TRUE (object->isWholeNumbers());
        EXPECT_EQ (object->getBeatQuantisation(), 0);
        EXPECT_EQ (object->getActiveModeKind(), ValueModeKind::Unquantised);
        EXPECT_EQ (object->getUnits(), "Hz");
        EXPECT_EQ (object->getValue(), 0.3f);
    }

    TEST_F (ValueObjectTest, PitchQuantisationMakesThePitchModeAvailable)
    {
        object->setUnits ("st");
        // Set first so that the pitch call has a beat quantisation to clear; the two exclude each
        // other.
        object->setBeatQuantisation (3);
        object->setPitchQuantisation (4095);

        EXPECT_TRUE (object->pitchMode.available);
        EXPECT_TRUE (object->isPitchMode());
        EXPECT_EQ (object->getBeatQuantisation(), 0);
        EXPECT_EQ (object->getUnits(), "semis");
        EXPECT_EQ (object->getFullRange().end, 1.0f);

        // 1 switches pitch quantisation off, as 0 does for beats.
        object->setPitchQuantisation (1);
        EXPECT_EQ (object->getUnits(), "st");
    }

    TEST_F (ValueObjectTest, DefaultInUnitsIsALinearProportionWhateverTheSkew)
    {
        object->setModeRange (ValueModeKind::Unquantised, { 20.0f, 20000.0f, 0.0f, 0.2299f }, false);
        object->setDefaultValue (1000.0f, false);
        // 980 / 19980 is about 0.049. A conversion that applied the skew would put 1000 near 0.5.
        EXPECT_FLOAT_EQ (object->getDefaultValue(), (1000.0f - 20.0f) / 19980.0f);

        // With true the number is already a proportion and is stored as it is.
        object->setDefaultValue (0.7f, true);
        EXPECT_FLOAT_EQ (object->getDefaultValue(), 0.7f);
    }

    TEST_F (ValueObjectTest, ModeRangeOfAnUnknownKindDoesNothing)
    {
        object->setModeRange ((ValueModeKind) 7, { -5.0f, 5.0f }, false);
        EXPECT_EQ (object->getFullRange().start, 0.0f);
        EXPECT_FALSE (object->beatMode.available);
        EXPECT_FALSE (object->pitchMode.available);
    }

    TEST_F (ValueObjectTest, RecordedPointsKeepTimeOrderAndTheLatestValue)
    {
        object->addAutomationPoint (0.2f, 10.0);
        object->addAutomationPoint (0.8f, 20.0);
        EXPECT_EQ (object->getValue(), 0.8f);

        object->addAutomationPoint (0.5f, 20.0);   // same time: nothing at all
        EXPECT_EQ (object->getValue(), 0.8f);

        object->addAutomationPoint (0.1f, 5.0);    // older: recorded, value stays
        EXPECT_EQ (object->getValue(), 0.8f);

        const auto points = object->getRecordedPoints();
        // Four calls leave three points, at 5, 10 and 20, because the second one at time 20 was
        // dropped.
        ASSERT_EQ (points.size(), 3);
        EXPECT_EQ (points[0].time, 5.0);
        EXPECT_EQ (points[2].time, 20.0);
        EXPECT_NE (ParameterValueObject::getLastParameterChangeTime(), 0u);
    }
}
