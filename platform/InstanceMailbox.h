#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Lets a second start of a single-instance program reach the running one.

    The framework's own hand-over of the command line sends a system-wide message that it does
    not implement on Linux, so the second process would just end. Here the running instance
    keeps a mailbox, a file in a folder of the user's own, and looks into it a few times a
    second; a second process posts its command line there before it ends. Only the user's own
    processes can write the folder, so a letter always comes from the same user.
*/
class InstanceMailbox  : private juce::Timer
{
public:
    using Handler = std::function<void (const juce::String& commandLine)>;

    /** Opens the mailbox file `mailbox` for the running instance; `onLetter` runs on the message
        thread for every command line posted. A letter left by an earlier run is discarded.
    */
    InstanceMailbox (juce::File mailbox, Handler onLetter);
    ~InstanceMailbox() override;

    /** From a second process: posts the command line, replacing an unread letter. False when
        it cannot be written.
    */
    static bool post (const juce::File& mailbox, const juce::String& commandLine);

    /** How often the running instance looks into its mailbox. */
    static constexpr int pollIntervalMs = 250;

private:
    void timerCallback() override;

    const juce::File file;
    const Handler handler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceMailbox)
};
