#pragma once

#include <juce_core/juce_core.h>

/** Keeps what is written to the log while it is the current logger. */
struct CapturingLogger  : public juce::Logger
{
    CapturingLogger()           { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override  { const juce::ScopedLock sl (lock); text << message << "\n"; }
    juce::String get() const    { const juce::ScopedLock sl (lock); return text; }

    juce::CriticalSection lock;
    juce::String text;
};
