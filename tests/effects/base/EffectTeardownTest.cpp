#include "effects/base/InternalEffectFactory.h"
#include "plugin/frame/PlugLoadSave.h"
#include "support/MessagePump.h"
#include "support/ServiceSwitchedOff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace
{
    constexpr int highestEffectNumber = 64;
    constexpr int rounds = 200;

    /** Every number the factory makes an effect for, with a state block of that effect. */
    std::map<int, juce::MemoryBlock> statesOfEveryEffect()
    {
        std::map<int, juce::MemoryBlock> states;

        for (int number = 1; number <= highestEffectNumber; ++number)
            if (auto effect = createInternalEffect (number))
                effect->getStateInformation (states[number]);

        return states;
    }
}

// The state's rest is applied on the load-save thread; an effect destroyed at once must end that
// job before its own members go (under ThreadSanitizer this shows any overlap).
TEST (EffectTeardown, AnEffectDestroyedWhileItsStateLoadsEndsTheLoadFirst)
{
    const ServiceSwitchedOff noService;
    const auto states = statesOfEveryEffect();
    ASSERT_GT (states.size(), 20u);

    for (int round = 0; round < rounds; ++round)
    {
        // One effect type a round, each in turn: every type goes through the rounds several times.
        auto entry = states.begin();
        std::advance (entry, round % (int) states.size());

        auto effect = createInternalEffect (entry->first);
        effect->setStateInformation (entry->second.getData(), (int) entry->second.getSize());

        // The job starts at once, as the load request's message would start it.
        effect->loadSaveThread->startPendingJobs();

        // A varying head start, so that the destruction meets the load at every stage.
        std::this_thread::sleep_for (std::chrono::microseconds (round % 9 * 25));
        effect.reset();
    }

    pumpMessages (20);
}
