#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a picture of a view under its name in the test build's "artifacts" folder. */
inline bool saveArtifact (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QUORLANE_TEST_ARTIFACTS);

    if (! folder.createDirectory())
        return false;

    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
