#pragma once

#include <juce_core/juce_core.h>

/** Writes `size` bytes to a temporary sibling of `target` and then moves it over `target`, so a
    crash or a full disk mid-write leaves the old file whole. Creates the parent folders. Returns
    false, and logs, when nothing could be written; `target` is then unchanged.
*/
bool replaceFileContent (const juce::File& target, const void* data, size_t size);
