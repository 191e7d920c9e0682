#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/sampler/LaunchButton.h"
#include "ui/sampler/PlayButton.h"
#include "ui/sampler/PlayModeToggle.h"
#include "ui/sampler/RecButton.h"
#include "ui/sampler/StackButton.h"
#include "ui/sampler/StopButton.h"
#include "ui/sampler/WaveformViewer.h"

/**
    The panel of one sample player, named "Transport": the clip's waveform view across the top,
    the large launch button at the bottom left with play, stop, record and stack beside it in
    two rows of two, and the play-mode switch at the bottom right under the caption "mode".

    The transport buttons act through the player's parameters; the panel lays itself out again
    on every change message of the player. A "save program" button that saves the player's
    settings as a preset is wired but stays hidden. The player is held weakly, as every part of
    the panel holds it: once it has gone the panel and its parts show nothing and save nothing.
    Message thread only.
*/
class SamplePlayerUI  : public juce::Button::Listener,
                        public ColorShiftingComponent,
                        public juce::TooltipClient,
                        public juce::ChangeListener
{
public:
    explicit SamplePlayerUI (SamplePlayer* player);
    ~SamplePlayerUI() override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::String getTooltip() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { resized(); }

    /** The panel's first size. */
    static constexpr int defaultWidth = 300, defaultHeight = 180;

    /** Below this width the waveform view is hidden. */
    static constexpr int narrowestWithWaveform = 100;

    /** The side of the four small transport buttons, and the caption's strip height. */
    static constexpr int smallButtonSize = 20, captionHeight = 12;

    static constexpr const char* tooltipText = "Sampler \nthe basic building block of sets, this is a sample player "
                                               "capable of playing one-shots, loops and tracks";

    juce::WeakReference<SamplePlayer> player;
    juce::DrawableButton saveButton { "save program", juce::DrawableButton::ImageOnButtonBackground };
    WaveformViewer waveformView;
    PlayModeToggle modeSwitch;
    LaunchButton launchButton;
    PlayButton playButton;
    StopButton stopButton;
    RecButton recordButton;
    StackButton stackButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplePlayerUI)
};
