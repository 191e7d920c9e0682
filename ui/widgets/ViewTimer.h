#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A view's refresh timer that rides its window's display refresh.

    Each `juce::Timer` wakes the message thread on its own schedule, so a window of views that
    each poll what they show wakes the program hundreds of times a second. A window already has
    a clock: the vertical blank its peer reports. This timer calls `timerCallback` on the first
    blank after its interval has passed, so all the views of a window share that one wake-up.
    While the view is on no window (or the first blank after a change of window has not come
    yet) a timer of its own stands in, so a view ticks wherever it is.

    Use it as `juce::Timer` is used: derive from it, pass the view (which it never outlives),
    start and stop it.
*/
class ViewTimer
{
public:
    explicit ViewTimer (juce::Component* view);
    virtual ~ViewTimer();

    virtual void timerCallback() = 0;

    void startTimer (int intervalMs) noexcept;
    void stopTimer() noexcept;

    bool isTimerRunning() const noexcept                        { return intervalMs > 0; }
    int getTimerInterval() const noexcept                       { return intervalMs; }

private:
    // A blank this much before the interval is up counts as due: at 60 Hz an interval of 50 ms
    // then comes every third blank rather than every fourth.
    static constexpr double earlyBlankMs = 8.0;

    void onBlank();
    void tick();

    struct StandIn  : public juce::Timer
    {
        explicit StandIn (ViewTimer& o) : owner (o) {}
        void timerCallback() override                           { owner.tick(); }
        ViewTimer& owner;
    };

    struct PeerWatch  : public juce::ComponentMovementWatcher
    {
        PeerWatch (juce::Component* view, ViewTimer& o) : juce::ComponentMovementWatcher (view), owner (o) {}
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        void componentMovedOrResized (bool, bool) override      {}
        void componentVisibilityChanged() override              {}
        void componentPeerChanged() override                    { owner.standInUntilTheNextBlank(); }
        ViewTimer& owner;
    };

    void standInUntilTheNextBlank() noexcept;

    int intervalMs = 0;
    double lastTickMs = 0.0;
    StandIn standIn { *this };
    PeerWatch peerWatch;
    juce::VBlankAttachment blanks;

    JUCE_DECLARE_NON_COPYABLE (ViewTimer)
};
