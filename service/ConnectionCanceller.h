#pragma once

#include <juce_core/juce_core.h>

/** Lets one thread cancel the web connection another thread works with.

    The framework's web streams wait in `connect` and `read` until the server answers, whatever
    their thread has been told, so an owner that must stop a transfer in time cancels the stream
    itself. The working thread attaches its stream before it connects and detaches it before the
    stream goes; `cancel` ends the attached stream and refuses any later one.
*/
class ConnectionCanceller
{
public:
    /** Attaches the stream; false, attaching nothing, once `cancel` has been called. */
    bool attach (juce::WebInputStream& stream);

    void detach();

    /** Cancels the attached stream, if any, and every later `attach`. Callable from any thread. */
    void cancel();

    /** Whether `cancel` has been called. */
    bool isCancelled() const;

private:
    mutable juce::CriticalSection lock;
    juce::WebInputStream* attached = nullptr;
    bool cancelled = false;
};
