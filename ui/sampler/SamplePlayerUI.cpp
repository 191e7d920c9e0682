/*
 * Assembles one player's controls, places them and paints the background and caption behind them.
 * The constructor wires everything to the player and ends by setting the size, which runs the
 * first layout. Later the player's change messages run the same layout again, so `resized` must
 * stay repeatable. Painting relies on that layout, as the caption takes its place from the mode
 * switch.
 */
#include "ui/sampler/SamplePlayerUI.h"

#include "base/style/StyleSheet.h"
#include "sampler/SamplePlayer.h"
#include "ui/editor/AP_Layout.h"
#include "ui/presets/PresetSavePanel.h"

// The player must not be null here, since the initialisers dereference it; the null checks
// elsewhere are for a player that goes away later.
SamplePlayerUI::SamplePlayerUI (SamplePlayer* playerToShow)
    : player (playerToShow),
      waveformView (playerToShow),
      modeSwitch (*playerToShow),
      launchButton (*playerToShow),
      playButton (playerToShow->param (SamplePlayer::playIndex), *playerToShow),
      stopButton (playerToShow->param (SamplePlayer::stopIndex), *playerToShow),
      recordButton (playerToShow->param (SamplePlayer::recordIndex), *playerToShow),
      stackButton (playerToShow->param (SamplePlayer::stackIndex), *playerToShow)
{
    hueShift = 0.01f;
    saturationFactor = 1.01f;
    brightnessFactor = 0.95f;
    hueOffset = 0.02f;

    setName ("Transport");
    setRepaintsOnMouseActivity (true);

    addAndMakeVisible (waveformView);
    addAndMakeVisible (launchButton);
    launchButton.setTooltip ("Launch the current default action on the player");

    const std::pair<VL_Button*, const char*> smallButtons[] {
        { &stopButton, "Stop" }, { &playButton, "Play" }, { &recordButton, "Record" },
        { &stackButton, "Stack - record new audio layer" }
    };

    for (const auto& [button, tooltip] : smallButtons)
    {
        addAndMakeVisible (*button);
        button->setTooltip (tooltip);
    }

    stopButton.setMomentary (true);

    addAndMakeVisible (modeSwitch);
    addAndMakeVisible (saveButton);
    saveButton.addListener (this);
    saveButton.setImages (StyleSheet::getInstalled().getIcon (IconSet::save));
    saveButton.setTooltip ("save preset");
    saveButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    saveButton.setVisible (false);

    playerToShow->addChangeListener (this);
    // Comes last because it calls `resized` at once, which places the children set up above.
    setSize (defaultWidth, defaultHeight);
}

SamplePlayerUI::~SamplePlayerUI()
{
    // A player that has gone took its listener list with it, so there is nothing to leave.
    if (player != nullptr)
        player->removeChangeListener (this);

    saveButton.removeListener (this);
}

juce::String SamplePlayerUI::getTooltip()
{
    return tooltipText;
}

void SamplePlayerUI::buttonClicked (juce::Button* button)
{
    // The transport buttons act through their parameters; only saving is the panel's.
    if (button == &saveButton && player != nullptr)
        AP_Layout::showInWindow (std::make_unique<PresetSavePanel> (player.get()), "Save Preset", player.get());
}

void SamplePlayerUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At the default height of 180 this is 144 - 10 = 134; the two rows of 20 then end at 174,
    // just inside the panel.
    const auto top = 4 * h / 5 - 10;

    waveformView.setVisible (w >= narrowestWithWaveform);

    // This reads the view's own flag, set just above, and so does not depend on the panel being on
    // screen.
    if (waveformView.isVisible())
    {
        waveformView.setBounds (0, 0, w, h / 2 + 10);
        modeSwitch.setBounds (3 * w / 4, top, w / 4, h / 5);
    }

    // The button is a square sized from the height alone: at 180 it covers 60 by 60 from y = 120,
    // and the small buttons start at x = 60.
    launchButton.setBounds (0, 2 * h / 3, h / 3, h / 3);

    const auto left = launchButton.getRight();
    playButton.setBounds (left, top, smallButtonSize, smallButtonSize);
    stopButton.setBounds (playButton.getRight(), top, smallButtonSize, smallButtonSize);
    recordButton.setBounds (left, top + smallButtonSize, smallButtonSize, smallButtonSize);
    stackButton.setBounds (recordButton.getRight(), top + smallButtonSize, smallButtonSize, smallButtonSize);
}

void SamplePlayerUI::paint (juce::Graphics& g)
{
    updateShiftedColours();
    // Filled before the player is checked, so a panel that has lost its player still covers its
    // area.
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    if (player == nullptr)
        return;

    // The strip sits directly on top of the switch: with the switch at y = 134 it runs from 122 to
    // 134.
    const auto caption = modeSwitch.getBounds().withHeight (captionHeight).translated (0, -captionHeight);
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (juce::Font ((float) captionHeight, juce::Font::italic));
    g.drawText ("mode", caption, juce::Justification::centred, false);
}
