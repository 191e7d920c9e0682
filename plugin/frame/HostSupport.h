#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Makes a `StyleSheet` the framework's default look-and-feel unless one already is. Every
    processor calls it when it is built, so that it draws with the style sheet whichever build
    created it. Message thread.
*/
void installStyleSheet();

/** The full path of the first "<presetName>.fx" found in the processor's preset folder (named
    as the processor, under the user's "Presets" folder) or in any of its pack folders; empty when
    there is none. The name is matched as a file pattern.
*/
juce::String searchPresetFile (const juce::AudioProcessor& processor, const juce::String& presetName);
