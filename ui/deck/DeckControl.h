#pragma once

#include "ui/deck/QL_DiscUI.h"
#include "ui/deck/QL_FreqGraph.h"
#include "ui/deck/QL_Info.h"
#include "ui/deck/QL_PlayPauseButton.h"

/**
    The deck's "Deck Control" panel: play/pause, sync and slip mode, the info strip with the speed
    graph over it, and the platter to scratch on. The buttons act through the deck's parameters; a
    click anywhere on the panel makes its deck the focused deck.
*/
class DeckControl  : public ColorShiftingComponent,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public juce::TooltipClient
{
public:
    /** The panel for a deck; with none, or too few parameters, its controls are inert. */
    explicit DeckControl (Turntable* deck);
    ~DeckControl() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override               {}
    void resized() override;
    void buttonClicked (juce::Button*) override         {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    juce::String getTooltip() override;

    QL_PlayPauseButton& getPlayButton() noexcept        { return *playButton; }
    VL_Button& getSyncButton() noexcept                 { return *syncButton; }
    VL_Button& getSlipButton() noexcept                 { return *slipButton; }
    QL_DiscUI& getPlatter() noexcept                    { return *platter; }
    QL_Info& getInfo() noexcept                         { return *info; }
    QL_FreqGraph& getFreqGraph() noexcept               { return *freqGraph; }

    static constexpr int panelWidth = 250, panelHeight = 200;

private:
    Turntable* const deck;
    std::unique_ptr<QL_PlayPauseButton> playButton;
    std::unique_ptr<VL_Button> syncButton, slipButton;
    std::unique_ptr<QL_DiscUI> platter;
    std::unique_ptr<QL_Info> info;
    std::unique_ptr<QL_FreqGraph> freqGraph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeckControl)
};
