#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class InternalPlugin;

/** Turns an audio file the user chose into a capture of an impulse-response effect and into a
    new preset named after the file.

    The effect supplies how the capture is loaded (its convolution stage takes the file as its
    impulse response); this class checks the file, hands it over, resets the processor's preset
    information to the new name and tells the host. For a privileged account the new preset is
    saved at once and uploaded to the store. The effect's editor clears its own picture of the
    old capture. Message thread.
*/
class CaptureImport
{
public:
    /** Loads the file as the effect's impulse response; false when it could not. */
    using ImpulseLoader = std::function<bool (const juce::File&)>;

    CaptureImport (InternalPlugin& processor, ImpulseLoader loadImpulseFile);

    enum class Outcome
    {
        ignored,        ///< no path, or a file whose extension names no audio type
        failed,         ///< the file is gone or holds no audio: the user was told, nothing changed
        imported,       ///< the capture is loaded and the preset information renamed
        uploaded        ///< as imported, and the saved preset was sent to the store
    };

    /** Imports the file at the full path (as a file chooser gives it). */
    Outcome importCapture (const juce::String& path);

    /** The extension after the last "." of the file name, empty when the name has none. */
    static juce::String extensionOf (const juce::String& path);

    /** True for an extension that contains "wav", "aif" or "mp3", whatever the case. */
    static bool isCaptureExtension (const juce::String& extension);

private:
    bool holdsAudio (const juce::File& file) const;
    void renamePreset (const juce::String& name);
    bool saveAndUpload (const juce::String& name);

    InternalPlugin& processor;
    ImpulseLoader loadImpulseFile;

    JUCE_DECLARE_NON_COPYABLE (CaptureImport)
};
