#pragma once

#include "sampler/SampleLoadTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/**
    The actions behind the sample player's "Load" menu: its result ids turned into opening a
    file or folder, scanning for audio, browsing online presets or loading a library entry.

    The pads' and the waveform view's menu callbacks hand their result to `handleLoadMenuResult`.
    "Open File" runs the "Load Audio" chooser asynchronously; the chooser lives until the next
    "Open File" or until the commands go.
*/
class SampleLoadCommands
{
public:
    explicit SampleLoadCommands (SampleLoadTarget& target);
    ~SampleLoadCommands();

    /** Menu item ids shared by the menu builders and `handleLoadMenuResult`. */
    enum MenuId
    {
        openFileId       = 217,
        scanForAudioId   = 219,
        browseOnlineId   = 220,
        addMidiTriggerId = 221,
        clearShortcutsId = 222,
        firstLibraryId   = 10000,
        lastLibraryId    = 19999
    };

    /** Does what the chosen item asks; 0 or less (a dismissed menu) and unknown ids do nothing. */
    void handleLoadMenuResult (int itemId);

    /** Opens the "Load Audio" chooser; its result goes to the target's `loadAudioFile`. */
    void triggerLoadDialog();

    /** The chooser of the last "Open File", or null before the first. */
    juce::FileChooser* getFileChooser() const noexcept     { return fileChooser.get(); }

    using ChooserCallback = std::function<void (const juce::FileChooser&)>;

    /** Starts the chooser with the flags and callback; the native dialog unless a test sets
        another.
    */
    std::function<void (juce::FileChooser&, int flags, ChooserCallback)> launchChooser;

    /** Files the chooser offers. */
    static constexpr const char* audioFilePatterns = "*.wav;*.aif;*.aiff;*.mp3";

    /** A file or a folder may be chosen. */
    static constexpr int chooserFlags = juce::FileBrowserComponent::openMode
                                      | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::canSelectDirectories;

private:
    void openScanWindow();
    void loadLibraryEntry (int uid);

    SampleLoadTarget& target;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleLoadCommands)
};
