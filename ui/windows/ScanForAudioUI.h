#pragma once

#include "library/LibraryManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The content of the "Scan for Audio" window: the editable list of folders to scan and a
    "Scan" button that rescans the library from them.

    The list starts as the manager's scan folders; edits stay in the list until "Scan" hands a
    copy to the manager, which stores them, empties "Samples" and "Tracks" and scans.

    The manager is held weakly: once it has gone, "Scan" does nothing and the window closes.
*/
class ScanForAudioUI  : public juce::Component,
                        public juce::Button::Listener
{
public:
    explicit ScanForAudioUI (LibraryManager* manager);

    /** True once the manager the list was made for has gone (or none was given). */
    bool isLibraryGone() const noexcept                             { return manager == nullptr; }

    static constexpr int defaultWidth = 350, defaultHeight = 420;

    juce::FileSearchPathListComponent& getFolderList() noexcept    { return folderList; }
    juce::TextButton& getScanButton() noexcept                     { return scanButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    juce::WeakReference<LibraryManager> manager;
    juce::FileSearchPathListComponent folderList;
    juce::TextButton scanButton { "Scan" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanForAudioUI)
};
