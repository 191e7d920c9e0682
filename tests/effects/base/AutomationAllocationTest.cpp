#include "effects/base/InternalEffectFactory.h"
#include "support/AllocationCounter.h"
#include "support/AudioThread.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int highestEffectNumber = 64;

    /** The allocations made while a host automates every parameter of the effect on its audio
        thread, as the VST3 wrapper does: the value is set and the listeners told there.
    */
    std::size_t allocationsOfAutomation (InternalEffect& effect)
    {
        std::size_t allocations = 0;

        runOnAudioThread ([&]
        {
            const AllocationCounter counter;

            for (auto value : { 0.25f, 0.75f })
                for (auto* parameter : effect.getParameters())
                    parameter->setValueNotifyingHost (value);

            allocations = counter.getCount();
        });

        return allocations;
    }
}

TEST (EffectAutomation, EveryEffectTakesHostAutomationOnTheAudioThreadWithoutAllocating)
{
    auto numEffects = 0;

    for (int number = 1; number <= highestEffectNumber; ++number)
    {
        auto effect = createInternalEffect (number);

        if (effect == nullptr)
            continue;

        ++numEffects;
        effect->prepareToPlay (48000.0, 512);

        // Once to let every lazily made thing be made, then counted.
        allocationsOfAutomation (*effect);
        pumpMessages (20);
        EXPECT_EQ (allocationsOfAutomation (*effect), 0u) << effect->getName() << " (" << number << ")";
        pumpMessages (20);
    }

    EXPECT_GT (numEffects, 20);
}
