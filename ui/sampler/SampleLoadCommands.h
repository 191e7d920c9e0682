#pragma once

#include "sampler/SampleLoadTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class LibraryManager;

/**
    The actions behind the sample player's "Load" menu: its result ids turned into opening a
    file or folder, scanning for audio, browsing online presets or loading a library entry.

    `buildLoadMenu` makes the menu itself; the pads' and the waveform view's menu callbacks hand
    its result to `handleLoadMenuResult`.
    "Open File" runs the "Load Audio" chooser asynchronously; the chooser lives until the next
    "Open File" or until the commands go. The target is held weakly: once it has gone, results
    and the chooser's answer load nothing.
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

    /** The "Load" menu: "Samples" and "Tracks" (the library's entries grouped by artist; an
        empty list shows its submenu disabled), a separator, "Open File", "Scan for Audio" and
        "Browse Online". Sorts the library's lists and numbers new entries (see below).
    */
    static juce::PopupMenu buildLoadMenu (LibraryManager& library);

    /** One submenu per artist of the sample (track) list, in natural order of the artist
        names, each with an item per entry titled by its "title" and numbered by its "UID".
        The list is sorted in place and keeps that order; an entry without a "UID" gets the
        library's next one for good. Item colours turn a little further round the wheel from
        entry to entry. Takes the library's lock, which its reader holds while it fills the lists.
    */
    static juce::PopupMenu buildSamplesMenu (LibraryManager& library);
    static juce::PopupMenu buildTracksMenu (LibraryManager& library);

    /** The text colours of the first sample and the first track of the menus. */
    static constexpr juce::uint32 sampleItemColour = 0xFFADD8E6;    // light blue
    static constexpr juce::uint32 trackItemColour = 0xFF20B2AA;     // light sea green

    /** Hue turn from one entry to the next, so neighbouring entries stay apart. */
    static constexpr float itemHueStep = 0.001f;

    /** Does what the chosen item asks; 0 or less (a dismissed menu), unknown ids and any result
        once the target has gone do nothing.
    */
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
    static juce::PopupMenu buildArtistMenu (LibraryManager& library, juce::ValueTree list, int artistIcon,
                                            juce::Colour baseColour);
    void openScanWindow();

    /** The preset browser for the player, which browses the store's clips. */
    void openBrowser();
    void loadLibraryEntry (int uid);

    juce::WeakReference<SampleLoadTarget> target;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleLoadCommands)
};
