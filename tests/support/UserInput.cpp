/*
 * Creates the screenshot folder on each call, which changes nothing once it exists.
 */
#include "support/UserInput.h"

juce::File UserInput::artifactsFolder()
{
    const juce::File folder (QUORLANE_TEST_ARTIFACTS);
    folder.createDirectory();
    return folder;
}
