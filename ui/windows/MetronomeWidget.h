#pragma once

#include "appdata/MySharedData.h"
#include "ui/windows/MetronomeDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include "ui/widgets/ViewTimer.h"

/**
    The metronome strip of the editor's header: a "Tap" button that sets the tempo from the time
    between two clicks, the tempo in beats per minute as an editable number, and the beat display.

    The tempo lives in the shared play head. The strip reads it twenty times a second and writes
    a new tempo into it only through `CustomPlayHead::setTempo`, always finite and between 20
    and 300 beats per minute. A first tap waits, shown in gold, for at most about two seconds for
    the second.
*/
class MetronomeWidget  : public juce::Component,
                         public ViewTimer,
                         public juce::Button::Listener,
                         public juce::Label::Listener
{
public:
    MetronomeWidget();
    ~MetronomeWidget() override;

    /** The range every tempo the strip writes lies in. */
    static constexpr double lowestTempo = 20.0;
    static constexpr double highestTempo = 300.0;

    /** A first tap is given up when the second has not come after this long. */
    static constexpr double tapTimeoutMs = 2000.0;

    static constexpr int refreshIntervalMs = 50;

    /** The tempo a text sets: its number rounded to single precision and limited to the range;
        text that is no finite number sets the lowest tempo.
    */
    static double tempoFromText (const juce::String& text);

    /** The tempo two taps this far apart set, rounded to single precision and limited. */
    static double tempoFromTapInterval (double intervalMs);

    /** The clock taps are timed with, in milliseconds (the high-resolution counter unless a test
        sets another).
    */
    std::function<double()> tapClock { [] { return juce::Time::getMillisecondCounterHiRes(); } };

    juce::Label& getTempoLabel() noexcept            { return bpmLabel; }
    juce::TextButton& getTapButton() noexcept        { return tapButton; }
    MetronomeDisplay& getDisplay() noexcept          { return display; }

    bool isTapPending() const noexcept               { return tapStartMs.has_value(); }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;

private:
    void showTempo (double tempo);
    void setTapColours (juce::Colour button, juce::Colour text);
    void endTap();

    juce::Label bpmLabel;
    juce::TextButton tapButton;
    MetronomeDisplay display;
    juce::SharedResourcePointer<MySharedData> shared;

    double shownTempo = 120.0;
    std::optional<double> tapStartMs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetronomeWidget)
};
