#pragma once

#include "ui/deck/CueButton.h"
#include "ui/deck/CueWaveform.h"

#include <array>

/**
    The deck's "Cues" panel: eight cue buttons ("Cue1" … "Cue8") and eight clear buttons
    ("Clear Cue1" … "Clear Cue8") under the strip of the deck's focused sample player; side by
    side in one row when the panel is wide, in two rows when it is narrow.

    It holds no cue data: the buttons set the deck's parameters, as MIDI and automation do. A
    click anywhere on it makes its deck the focused deck.
*/
class ql_Cues  : public ColorShiftingComponent,
                 public juce::Button::Listener,
                 public juce::ChangeListener,
                 public juce::TooltipClient
{
public:
    /** The panel for a deck; with none, or too few parameters, its buttons are inert. */
    explicit ql_Cues (Turntable* deck);
    ~ql_Cues() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override               {}
    void resized() override;
    void buttonClicked (juce::Button*) override         {}

    /** The deck announced a change: the strip follows its focused player. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    juce::String getTooltip() override;

    CueWaveform& getWaveform() noexcept                 { return *waveform; }

    /** Cue and clear button k, for k from 0 to 7. */
    CueButton& getCueButton (int k) noexcept            { return *cueButtons[(size_t) k]; }
    CueButton& getClearButton (int k) noexcept          { return *clearButtons[(size_t) k]; }

    static constexpr int panelWidth = 400, panelHeight = 200;

private:
    Turntable* const deck;
    std::unique_ptr<CueWaveform> waveform;
    std::array<std::unique_ptr<CueButton>, 8> cueButtons, clearButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ql_Cues)
};
