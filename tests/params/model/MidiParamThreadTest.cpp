/*
 * Lets a second thread read or write one parameter while the test thread changes it a fixed number
 * of times. The second thread loops until stop is set, and results are checked only after it has
 * been joined.
 */
#include "ParameterTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // Run under ThreadSanitizer to show the races these touch are absent; in a plain build they
    // check that readers only ever see whole texts and finite values.
    TEST (ParameterThreads, UnitsNamesAndValuesAreReadWhileWritten)
    {
        auto parameter = makeParameter ("Rate", 0.0f, 10.0f);
        parameter->setModeRange (ValueModeKind::Beat, { 0.25f, 4.0f });
        std::atomic<bool> stop { false };
        // The reader only counts failures, and the single check follows the join.
        std::atomic<int> badReads { 0 };

        std::thread reader ([&]
        {
            while (! stop.load())
            {
                const auto units = parameter->getUnits();
                const auto name = parameter->getName (100);

                // "meas" is valid because the writer switches into Beat mode now and then, and an
                // empty text because the reader may run before the first setUnits.
                if (! (units == "Hz" || units == "ms" || units == "meas" || units.isEmpty()))
                    ++badReads;

                if (! (name == "Rate" || name == "Speed"))
                    ++badReads;

                if (! std::isfinite (parameter->getValue()) || ! std::isfinite (parameter->getUnitValue()))
                    ++badReads;

                parameter->setValue (0.5f);   // the host writing from its own thread
            }
        });

        for (auto i = 0; i < 2000; ++i)
        {
            parameter->setUnits ((i & 1) != 0 ? "Hz" : "ms");
            parameter->setName ((i & 2) != 0 ? "Rate" : "Speed");
            parameter->setNormalisedValue ((float) (i % 100) / 100.0f, false, 0.0);
            // Every seventh pass selects a beat grid and the others clear it, so the unit text
            // changes through the mode as well as through setUnits.
            parameter->getValueObject()->setBeatQuantisation ((i % 7) == 0 ? 3 : 0);
        }

        stop = true;
        reader.join();
        EXPECT_EQ (badReads.load(), 0);
    }

    TEST (ParameterThreads, HeldAndBaseValuesAreExchangedAcrossThreads)
    {
        auto parameter = makeParameter ("Cutoff", 0.0f, 1.0f);
        // Created before the thread starts, so the race under test is over its values and not over
        // its creation.
        auto& automator = parameter->getOrCreateAutomator();
        std::atomic<bool> stop { false };

        std::thread audio ([&]
        {
            while (! stop.load())
            {
                parameter->setValue (0.25f);
                parameter->setValue (0.75f);
                parameter->updateModulation (64);
            }
        });

        for (auto i = 0; i < 500; ++i)
        {
            // Toggling makes the other thread's setValue alternate between moving the automator's
            // base and setting the parameter's own value.
            automator.setEnabled ((i & 1) != 0);
            parameter->setModulation (0.1);
            parameter->endModulation (false);
        }

        stop = true;
        audio.join();
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
    }
}
