#pragma once

#include <juce_core/juce_core.h>

/** The name under which the web service lists the installers for this operating system. */
class UpdatePlatform
{
public:
    /** "Windows", "Mac" or "Linux": the "OS" field of the current-versions request. */
    static juce::String currentVersionsOS();
};
