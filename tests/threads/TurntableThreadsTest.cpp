#include "deck/Turntable.h"
#include "deck/input/TurntableMidiAdaptor.h"
#include "support/StartSignal.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // A host preparing the deck at another rate while the message thread answers a change of the
    // MIDI turntable's "Freq" or "BW": both design the control filter.
    TEST (TurntableThreads, APrepareAndAFilterChangeDesignTheControlFilterInTurn)
    {
        const TemporaryAppData appData;
        Turntable deck;
        auto& adaptor = deck.getMidiAdaptor();
        adaptor.prepare (44100.0, 512);

        std::atomic<bool> done { false };
        StartSignal changing;
        std::thread host ([&]
        {
            changing.await();

            for (int round = 0; round < 2000; ++round)
                adaptor.prepare (round % 2 == 0 ? 48000.0 : 44100.0, 512);

            done = true;
        });

        do
        {
            adaptor.updateControlFilter();
            changing.give();
        }
        while (! done.load());

        host.join();
    }
}
