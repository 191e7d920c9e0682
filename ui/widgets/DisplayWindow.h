#pragma once

#include "base/style/ColorShiftingComponent.h"

/**
    The program's short message: a small borderless window with one line of text in the middle of
    the primary display, which shrinks to half its size while it fades out over two seconds and
    then deletes itself.

    Create one on the heap and forget it; the window owns itself. It may be created on any thread:
    off the message thread the showing is posted to the message thread, so the creating thread
    never waits for it. Mouse clicks and key presses pass through to whatever lies beneath, and
    whatever lies beneath repaints the area the window leaves as it shrinks and goes. A
    window still alive at shutdown is deleted with the framework's other DeletedAtShutdown objects.
*/
class DisplayWindow  : public ColorShiftingComponent,
                       private juce::Timer,
                       private juce::DeletedAtShutdown
{
public:
    /** A window that fades out at once, or one that stays until `release` is called. */
    explicit DisplayWindow (const juce::String& message, bool staysUntilReleased = false);
    ~DisplayWindow() override;

    /** Starts the fade of a window that stays; it then deletes itself as any other. */
    void release();

    bool isStaying() const noexcept                     { return staying; }

    /** Ticks spent on the desktop; drives the colour fade. */
    float getAge() const noexcept                       { return age; }

    const juce::String& getText() const noexcept        { return text; }

    void paint (juce::Graphics& g) override;
    void moved() override;
    void resized() override;

    /** The tick interval of the window's timer. */
    static constexpr int tickMilliseconds = 50;

    /** How long the closing shrink-and-fade takes. */
    static constexpr int fadeMilliseconds = 2000;

private:
    void show();
    void startFade();
    void uncover();
    void repaintWhatLiesBeneath (juce::Rectangle<int> screenArea);
    void timerCallback() override;

    bool staying;
    float age = 0.0f;
    juce::String text;
    std::unique_ptr<juce::ComponentAnimator> animator;

    // The screen area the window covered when it last moved or changed size.
    juce::Rectangle<int> coveredArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayWindow)
};

/** Shows text in a new DisplayWindow and keeps no pointer. Any thread: off the message thread
    the whole creation is posted to the message thread.
*/
void showNotice (const juce::String& text);

/** Routes the notices of the parameters (NoticeSink) and of the service client (ServiceSession)
    into DisplayWindows until shutdown, when both return to the log. Message thread; calling it
    again changes nothing.
*/
void installNoticeWindows();

/** Returns both notice outputs to the log before shutdown. Message thread. */
void removeNoticeWindows();
