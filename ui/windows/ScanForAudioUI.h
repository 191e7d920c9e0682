#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LibraryManager;

/** The content of the "Scan for Audio" window: the editable list of folders to scan and a
    "Scan" button that rescans the library from them.

    The list starts as the manager's scan folders; edits stay in the list until "Scan" hands a
    copy to the manager, which stores them, empties "Samples" and "Tracks" and scans.
*/
class ScanForAudioUI  : public juce::Component,
                        public juce::Button::Listener
{
public:
    /** The manager is not owned; it lives as long as the program. */
    explicit ScanForAudioUI (LibraryManager* manager);

    static constexpr int defaultWidth = 350, defaultHeight = 420;

    juce::FileSearchPathListComponent& getFolderList() noexcept    { return folderList; }
    juce::TextButton& getScanButton() noexcept                     { return scanButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    LibraryManager* manager;
    juce::FileSearchPathListComponent folderList;
    juce::TextButton scanButton { "Scan" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanForAudioUI)
};
