#pragma once

#include <juce_core/juce_core.h>

/** Points the process's home folder at a given folder for its lifetime, then restores it.

    Plug-in modules that a test loads carry their own copy of the program's code, which the test
    program cannot redirect: it asks the system for the user's folder, "~/.config" on Linux. With
    the home folder moved, what such a module writes lands beside the test's other files.
*/
class TemporaryHome
{
public:
    explicit TemporaryHome (const juce::File& folder);
    ~TemporaryHome();

private:
    juce::String previous;
    bool hadPrevious = false;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
