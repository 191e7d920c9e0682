#pragma once

#include "ui/sampler/PlayerTransportButton.h"

#include <juce_events/juce_events.h>

class MySharedData;

/**
    The sample player panel's large round button: fires the player's launch parameter (its
    parameter 0, momentary) and shows the player's state as a coloured face with its state icon.

    While a start or stop waits for its moment (display states 7 and 8) the face blinks: on the
    odd quarter notes of the shared transport when the player has a play head, else every
    300 ms of its own clock, counted from the paint that started the blink. The blink's 50-ms
    timer stops at its first tick outside state 7, or once the player has gone; a button whose
    player went shows nothing. Message thread only.
*/
class LaunchButton  : public PlayerTransportButton,
                      public juce::Timer
{
public:
    explicit LaunchButton (SamplePlayer& player);
    ~LaunchButton() override;

    void paint (juce::Graphics& g) override;

    /** The face colour now: the blink's or the player's state colour, brighter under the mouse;
        transparent once the player has gone.
    */
    juce::Colour faceColour();

    bool isBlinking() const noexcept                    { return isTimerRunning(); }

    void timerCallback() override;

    /** The blink's timer period, and how long each half of the clock's blink lasts. */
    static constexpr int blinkTickMs = 50, blinkHalfPeriodMs = 300;

private:
    bool isLitFor (SamplePlayer& player) const override;
    void makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const override;

    static bool isWaiting (const SamplePlayer& player) noexcept;
    juce::Path outline() const;

    juce::uint32 blinkStart = 0;
    juce::SharedResourcePointer<MySharedData> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaunchButton)
};
