#include "ParameterTestSupport.h"

#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // The calls the audio thread makes for host automation and matched MIDI, run on a thread of
    // their own as the audio thread is: none of them may allocate.
    TEST (ParameterAllocation, AudioThreadCallsAllocateNothing)
    {
        auto plain = makeParameter ("Plain", 20.0f, 20000.0f);
        plain->setSkewForCentre (1000.0f);

        auto beat = makeParameter ("Beat", 0.0f, 1.0f);
        beat->setModeRange (ValueModeKind::Beat, { 0.0625f, 4.0f });
        beat->setBeatQuantisation (5);
        beat->setInverted (true);

        auto scale = makeParameter ("Scale", 0.0f, 1.0f);
        scale->setModeRange (ValueModeKind::Pitch, { 36.0f, 84.0f });
        scale->setPitchQuantisation (2741);

        CountingListener listener;
        plain->getValueObject()->addListener (&listener);

        std::size_t allocations = 1;

        std::thread audio ([&]
        {
            const AllocationCounter counter;

            for (auto i = 0; i < 200; ++i)
            {
                const auto p = (float) i / 200.0f;

                for (auto* parameter : { plain.get(), beat.get(), scale.get() })
                {
                    parameter->setValue (p);
                    parameter->setNormalisedValue (1.0f - p, true, 0.0);
                    parameter->handleMidiValue (p, 0.0);
                    juce::ignoreUnused (parameter->getValue());
                }

                plain->getValueObject()->setValue (p);
            }

            allocations = counter.getCount();
        });

        audio.join();
        EXPECT_EQ (allocations, 0u);

        // The listeners hear of the audio thread's changes from the message thread.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return listener.calls > 0; }));
        plain->getValueObject()->removeListener (&listener);
    }
}
