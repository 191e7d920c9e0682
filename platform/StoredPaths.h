#pragma once

#include <juce_core/juce_core.h>

/*  Paths that a stored state or preset wrote, possibly on another system, made usable here. */

/** Collapses doubled backslashes (pairs taken left to right) and, on Windows, puts drive C in
    front of a path that begins with "/". Elsewhere a leading "/" starts an ordinary absolute path
    and stays.
*/
juce::String normaliseStoredPath (juce::String path);

/** True for an absolute path of Windows form: a drive ("C:…") or a leading backslash. On a
    system other than Windows such a path names nothing on this machine.
*/
bool isWindowsAbsolutePath (const juce::String& path);

/** True when the path is absolute in either form (this system's own or Windows'). */
bool isStoredAbsolutePath (const juce::String& path);
