/*
 * Swaps HOME in the process's environment, and remembers whether it was set at all, so that an
 * empty value is restored as empty and an unset one is removed again.
 */
#include "support/TemporaryHome.h"

#include <cstdlib>

namespace
{
    constexpr const char* homeVariable = "HOME";
}

TemporaryHome::TemporaryHome (const juce::File& folder)
{
    if (const auto* current = std::getenv (homeVariable))
    {
        // Copied, because setenv may invalidate the pointer that getenv returned.
        previous = juce::String::fromUTF8 (current);
        hadPrevious = true;
    }

    folder.createDirectory();
    setenv (homeVariable, folder.getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    if (hadPrevious)
        setenv (homeVariable, previous.toRawUTF8(), 1);
    else
        unsetenv (homeVariable);
}
