#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LibraryManager;

/** The "Scan for Audio" window around a `ScanForAudioUI`.

    Built, shown on top and centred by its constructor; the caller keeps no pointer. It deletes
    itself (and its content) when its close button is pressed, and when the library it scans
    goes (checked on a timer). A scan it started runs on.
*/
class ScanForAudioWindow  : public juce::DocumentWindow,
                            private juce::Timer
{
public:
    explicit ScanForAudioWindow (LibraryManager* manager);
    ~ScanForAudioWindow() override;

    void closeButtonPressed() override;

    static constexpr int titleBarHeight = 20;

    /** Added to the content's size when the window is centred. */
    static constexpr int centringMargin = 20;

    /** How often the window looks whether its library is still there. */
    static constexpr int libraryCheckMs = 100;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanForAudioWindow)
};
