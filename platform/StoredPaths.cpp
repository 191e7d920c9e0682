/*
 * Works on path text alone, so stored paths from another system can be judged without touching the
 * disk.
 */
#include "platform/StoredPaths.h"

juce::String normaliseStoredPath (juce::String path)
{
    // One pass only: three backslashes in a row become two, not one.
    path = path.replace ("\\\\", "\\");

   #if JUCE_WINDOWS
    if (path.startsWithChar ('/'))
        path = "C:/" + path.substring (1);
   #endif

    return path;
}

bool isWindowsAbsolutePath (const juce::String& path)
{
    // The length test comes first so that index 1 is read only when it exists; an empty path gives
    // false.
    return path.startsWithChar ('\\') || (path.length() > 1 && path[1] == ':');
}

bool isStoredAbsolutePath (const juce::String& path)
{
    return isWindowsAbsolutePath (path) || juce::File::isAbsolutePath (path);
}
