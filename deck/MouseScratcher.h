#pragma once

#include <juce_events/juce_events.h>

class Turntable;

/** Turns mouse drags on the platter into a smoothed stream of scratch speeds: every 10 ms it
    writes the deck's "Scratch" ("freqTarget") parameter, spreading each change of the drag
    value over 20 ticks and falling to 0 about half a second after the pointer stops. It holds
    the deck touched while the button is down.

    The worker thread only starts the timer; everything else runs on the message thread. The
    timer stops at its first tick after a scratch and starts again with the next one, so an idle
    platter wakes nothing.
*/
class MouseScratcher  : public juce::Thread,
                        public juce::Timer
{
public:
    /** Starts at once; a scratcher without a deck runs but never writes. */
    explicit MouseScratcher (Turntable* deck);
    ~MouseScratcher() override;

    void startScratch (float value);
    void moveScratch (float value);
    void stopScratch();

    void run() override;
    void timerCallback() override;

    bool isActive() const noexcept                              { return active; }
    double getStep() const noexcept                             { return step; }

    /** A change of the drag value is spread over this many ticks. */
    static constexpr int ticksPerChange = 20;

    /** After this many ticks without a change, the speed falls to 0. */
    static constexpr int holdTicks = 50;

    static constexpr int tickMs = 10;

private:
    Turntable* const deck;
    bool active = false;
    double target = 0.0, origin = 0.0, step = 0.0;
    int ticks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MouseScratcher)
};
