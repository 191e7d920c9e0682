/*
 * Saves a test's image as a PNG in the artifacts folder, replacing any of that name.
 */
#include "support/GuiTestSupport.h"

juce::File saveArtifact (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (QUORLANE_TEST_ARTIFACTS);
    folder.createDirectory();

    const auto file = folder.getChildFile (name + ".png");
    writePng (image, file);
    return file;
}
