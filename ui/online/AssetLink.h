#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

/** The link of a store entry's file: its "asset" child's when it has one, else the entry's own.
    The full file's "download_link" wins over the "preview_link"; an empty link when neither is
    given.
*/
juce::URL getAssetURL (const juce::ValueTree& node);

/** The file a stored path names, or no file when the text is not an absolute path (paths come
    from the store's answers and are never taken relative to the working folder).
*/
juce::File fileOfStoredPath (const juce::String& path);
