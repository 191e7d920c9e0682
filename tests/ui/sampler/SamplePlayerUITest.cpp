/*
 * Tests the sample player's panel: its layout, the parameters behind its buttons, the blinking
 * launch button, the icons and the save window. The fixture builds a panel on the player that
 * SamplerViewFixture provides. Simulated mouse events travel through the buttons to the
 * parameters, while changes made to the player or the play head are read back as colours, icons
 * and names. Blink phases are checked by moving now forward by hand, and the message loop is
 * pumped only where a timer or a posted click has to run.
 */
#include "SamplerViewFixture.h"

#include "support/MessagePump.h"
#include "ui/presets/PresetSavePanel.h"
#include "ui/sampler/SamplePlayerUI.h"
#include "ui/windows/Screen.h"
#include "ui/windows/SettingsWindow.h"

namespace
{
    class SamplePlayerUITest  : public SamplerViewFixture
    {
    protected:
        // The base fixture is constructed first, so its player already exists here. The destructor
        // drops the panel before that player goes.
        SamplePlayerUITest()    { panel = std::make_unique<SamplePlayerUI> (player.get()); }
        ~SamplePlayerUITest() override   { panel.reset(); }

        // Calls the mouse handlers directly, so the effect is there on return without pumping
        // messages. With release false the button stays down, which lets a test read the value
        // while it is pressed.
        void click (juce::Component& c, bool release = true)
        {
            const auto centre = c.getLocalBounds().getCentre().toFloat();
            c.mouseDown (mouseEventOn (c, centre, centre));

            if (release)
                c.mouseUp (mouseEventOn (c, centre, centre));
        }

        float valueOf (int index) const     { return player->param (index)->getProportion(); }

        std::unique_ptr<SamplePlayerUI> panel;
    };

    // The cast picks the withAlpha overload that takes 0 to 255; the float overload expects 0 to
    // 1. Here 128 is about half and 178 about 70 percent opaque.
    const juce::Colour blinkGreen (juce::Colour (0xFF90EE90).withAlpha ((juce::uint8) 128)),
                       blinkRed (juce::Colour (0xFF8B0000).withAlpha ((juce::uint8) 178));
}

TEST_F (SamplePlayerUITest, LaysItsPartsOutFromItsSize)
{
    EXPECT_EQ (panel->getName(), "Transport");
    EXPECT_EQ (panel->getLocalBounds(), juce::Rectangle<int> (300, 180));

    // The launch button's side is a third of the height in the sizes tested: 180 gives 60 at y
    // 120, and 150 gives 50 at y 100. The small buttons form a block of two by two that starts at
    // its right edge, x 60 or x 50.
    const struct { juce::Component* part; juce::Rectangle<int> bounds; } parts[] {
        { &panel->waveformView, { 0, 0, 300, 100 } },   { &panel->launchButton, { 0, 120, 60, 60 } },
        { &panel->playButton, { 60, 134, 20, 20 } },    { &panel->stopButton, { 80, 134, 20, 20 } },
        { &panel->recordButton, { 60, 154, 20, 20 } },  { &panel->stackButton, { 80, 154, 20, 20 } },
        { &panel->modeSwitch, { 225, 134, 75, 36 } },
    };

    for (const auto& p : parts)
    {
        EXPECT_EQ (p.part->getBounds(), p.bounds) << p.part->getName();
        EXPECT_TRUE (p.part->isVisible()) << p.part->getName();
    }

    // Narrow: no waveform; the buttons follow the height, the switch keeps its place.
    panel->setSize (90, 150);
    EXPECT_FALSE (panel->waveformView.isVisible());
    EXPECT_EQ (panel->launchButton.getBounds(), juce::Rectangle<int> (0, 100, 50, 50));
    EXPECT_EQ (panel->playButton.getBounds(), juce::Rectangle<int> (50, 110, 20, 20));
    EXPECT_EQ (panel->stackButton.getBounds(), juce::Rectangle<int> (70, 130, 20, 20));
    // At x 225 the switch now lies outside the panel, which is 90 wide, so it is clipped and not
    // moved into view.
    EXPECT_EQ (panel->modeSwitch.getBounds(), juce::Rectangle<int> (225, 134, 75, 36));

    // Sizes of nothing lay out without complaint.
    panel->setSize (0, 0);
    EXPECT_EQ (panel->launchButton.getBounds(), juce::Rectangle<int>());
}

TEST_F (SamplePlayerUITest, ButtonsCarryTheirParametersAndTexts)
{
    EXPECT_EQ (panel->getTooltip(), "Sampler \nthe basic building block of sets, this is a sample player capable of "
                                    "playing one-shots, loops and tracks");

    // The last column separates the buttons whose parameter drops back on release, launch and
    // stop, from those that hold their value.
    const struct { VL_Button* button; int index; const char* tooltip; bool momentary; } buttons[] {
        { &panel->launchButton, SamplePlayer::launchIndex, "Launch the current default action on the player", true },
        { &panel->recordButton, SamplePlayer::recordIndex, "Record", false },
        { &panel->playButton, SamplePlayer::playIndex, "Play", false },
        { &panel->stopButton, SamplePlayer::stopIndex, "Stop", true },
        { &panel->stackButton, SamplePlayer::stackIndex, "Stack - record new audio layer", false },
    };

    for (const auto& b : buttons)
    {
        // Compares pointers: the button must be bound to the player's own parameter object, not to
        // one with equal values.
        EXPECT_EQ (b.button->getMidiParam(), player->param (b.index)) << b.tooltip;
        EXPECT_EQ (b.button->getTooltip(), b.tooltip);
        EXPECT_EQ (b.button->isMomentary(), b.momentary) << b.tooltip;
    }

    EXPECT_EQ (panel->modeSwitch.getTooltip(), "Play mode\nIndicates the current play mode: Track, Sample, Loop or Drum");
    // The button has its name and tooltip while hidden. The save panel test makes it visible
    // before clicking it.
    EXPECT_FALSE (panel->saveButton.isVisible());
    EXPECT_EQ (panel->saveButton.getName(), "save program");
    EXPECT_EQ (panel->saveButton.getTooltip(), "save preset");
}

TEST_F (SamplePlayerUITest, LaunchAndStopAreMomentaryAndTheModeSwitchCycles)
{
    loadToneClip();

    for (auto* button : { static_cast<VL_Button*> (&panel->launchButton), static_cast<VL_Button*> (&panel->stopButton) })
    {
        const auto index = button == &panel->launchButton ? SamplePlayer::launchIndex : SamplePlayer::stopIndex;
        // Only presses, so the parameter must read 1. The full click that follows presses again
        // and releases, which brings it back to 0.
        click (*button, false);
        EXPECT_EQ (valueOf (index), 1.0f);
        click (*button);
        EXPECT_EQ (valueOf (index), 0.0f) << "released";
    }

    // The record button toggles.
    click (panel->recordButton);
    EXPECT_EQ (valueOf (SamplePlayer::recordIndex), 1.0f);

    const std::pair<int, const char*> modes[] { { 0, "Loop" }, { 1, "Sample" }, { 2, "Drum" }, { 3, "Track" } };

    for (const auto& [mode, name] : modes)
    {
        // Nothing is clicked or pumped before the name is read, so the switch has to follow the
        // player's mode by itself.
        player->setPlayMode (mode);
        EXPECT_EQ (panel->modeSwitch.getShownName(), name);
    }

    // The check asks only that a click leaves this mode and that the label matches the new one, so
    // the order of the modes is left open.
    player->setPlayMode (SamplePlayer::freeMode);
    click (panel->modeSwitch);
    EXPECT_NE (player->getPlayMode(), (int) SamplePlayer::freeMode);
    EXPECT_EQ (panel->modeSwitch.getShownName(), SamplePlayer::getPlayModeName (player->getPlayMode()));
}

TEST_F (SamplePlayerUITest, AWaitingLaunchBlinksOnTheSharedQuarterNotesOrItsOwnClock)
{
    waitForLaunch();
    auto& launch = panel->launchButton;
    // Read from the button itself, so the expected colour follows the installed style.
    const auto unlit = launch.findColour (StyleSheet::schemePanelId);

    // With a play head: odd quarter notes are lit.
    const struct { double position; bool lit; } onTransport[] { { 3.9, true }, { 4.0, false }, { -0.5, false }, { 1.0, true } };

    for (const auto& c : onTransport)
    {
        // The whole part of the position decides: 3.9 counts as 3, which is odd and lit, and 4.0
        // as 4, which is unlit. At -0.5 the fraction is cut off to 0, so it is unlit; rounding
        // down would give the odd -1.
        setSharedPosition (c.position);
        EXPECT_EQ (launch.faceColour(), c.lit ? blinkGreen : unlit) << c.position;
    }

    EXPECT_TRUE (launch.isBlinking());

    // At -1.5 quarter notes, and without a play head, the button's own clock: 300 ms each way,
    // counted from the paint that started the blink.
    for (const auto withPlayHead : { true, false })
    {
        // Ends the running blink, so the next faceColour call starts a new one and the phase
        // counts from the current now. Without this the second pass would inherit the start time
        // of the first.
        launch.stopTimer();
        setSharedPosition (-1.5);

        // Naming the base class makes this a direct call that bypasses an override in the player.
        if (! withPlayHead)
            player->juce::AudioProcessor::setPlayHead (nullptr);

        // This first read starts the clock at 0. The face is then unlit at 299, lit at 300 and
        // unlit again at 600.
        EXPECT_EQ (launch.faceColour(), unlit);
        now += 299;
        EXPECT_EQ (launch.faceColour(), unlit);
        now += 1;
        EXPECT_EQ (launch.faceColour(), blinkGreen) << withPlayHead;
        now += 300;
        EXPECT_EQ (launch.faceColour(), unlit);
    }

    // A take waiting for its end blinks red.
    player->recording = true;
    // Brings the blink to 900 ms, a lit phase, where the red shows; at 600 the face would be unlit
    // whatever the colour.
    now += 300;
    EXPECT_EQ (launch.faceColour(), blinkRed);
    player->recording = false;

    // The blink stops at its first tick after the wait.
    player->setPlayHead (&head);
    // The condition calls run (1) each time it is polled, so the player moves on while messages
    // are pumped. Testing the state alone would not advance it.
    ASSERT_TRUE (pumpMessagesUntil ([&] { run (1); return player->getDisplayState() != SamplePlayer::waitingState; }));
    // The blink ends on a timer tick, not at the state change itself, so three tick lengths leave
    // room for that tick.
    pumpMessages (3 * LaunchButton::blinkTickMs);
    EXPECT_FALSE (launch.isBlinking());
    EXPECT_EQ (launch.faceColour(), player->getStateColour());
}

TEST_F (SamplePlayerUITest, IconsFollowTheState)
{
    juce::DrawablePath icon;
    const auto launchIcon = [&]
    {
        // Cleared first so that a path left by an earlier call cannot pass for a new one. The
        // result also stays in icon, where the layering check reads it.
        icon.setPath ({});
        panel->launchButton.makeIcon (icon);
        return icon;
    };

    // There is no clip yet, so arming alone decides between the two icons checked here.
    ASSERT_EQ (player->getDisplayState(), SamplePlayer::emptyState);
    EXPECT_TRUE (showsStyleIcon (launchIcon(), IconSet::playOff));
    player->armToRec = true;
    EXPECT_TRUE (showsStyleIcon (launchIcon(), IconSet::ringRed));
    player->armToRec = false;

    // With a clip the player's own state icon.
    loadToneClip();
    startPlaying();
    EXPECT_TRUE (showsStyleIcon (launchIcon(), IconSet::play));
    EXPECT_TRUE (panel->playButton.isLit());

    // The stack button is lit with the off icon, and while it layers unlit with the on icon.
    const auto* stack = player->param (SamplePlayer::stackIndex)->getValueObject();
    juce::DrawablePath stackIcon;
    panel->stackButton.makeIcon (stackIcon);
    EXPECT_TRUE (panel->stackButton.isLit());
    EXPECT_EQ (stackIcon.getFill(), stack->icon.fill);
    EXPECT_FALSE (stackIcon.getPath().isEmpty());

    player->stacking = true;
    // The flag is set directly, and the player has to run before its display state is read. The
    // assertion ends the test if layering was not reached, as the checks after it would then look
    // at the wrong icon.
    run (1);
    ASSERT_EQ (player->getDisplayState(), SamplePlayer::layeringState);
    panel->stackButton.makeIcon (stackIcon);
    EXPECT_FALSE (panel->stackButton.isLit());
    EXPECT_EQ (stackIcon.getFill(), stack->secondIcon.fill);
    // Gives the two fill checks their meaning: with equal fills both would pass whichever icon was
    // shown.
    EXPECT_NE (stack->icon.fill, stack->secondIcon.fill);

    // Layering shows the synced playing icon tinted dark red; the shared icon keeps its fill.
    launchIcon();
    EXPECT_EQ (icon.getFill().colour, juce::Colour (0xFF8B0000));
    // The style sheet's icon is shared, so a tint applied to it directly would show up wherever
    // else it is used.
    EXPECT_NE (StyleSheet::getInstalled().getIcon (IconSet::loopLit)->getFill().colour, juce::Colour (0xFF8B0000));

    // Taken while the player is still layering, so the picture includes the tinted launch icon.
    const auto shot = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
    saveArtifact (shot, "SamplePlayerUI");
    EXPECT_FALSE (isBlank (shot));
    player->stacking = false;
}

TEST_F (SamplePlayerUITest, TheHiddenSaveButtonOpensTheSavePanel)
{
    panel->saveButton.setVisible (true);
    panel->saveButton.triggerClick();
    // The click is posted, not run at once, so the screen can be found only after messages have
    // been handled.
    pumpMessages (20);

    Screen* screen = nullptr;

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* s = dynamic_cast<Screen*> (juce::Desktop::getInstance().getComponent (i)))
            screen = s;

    ASSERT_NE (screen, nullptr);
    // Turns null when the screen is deleted, so the wait at the end can detect that without
    // touching a dead object.
    juce::Component::SafePointer<Screen> shown (screen);
    // The screen holds the window and the window holds the panel. The window is checked for null
    // before it is used.
    auto* window = dynamic_cast<SettingsWindow*> (screen->getContent());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getTitle(), "Save Preset");
    EXPECT_NE (dynamic_cast<PresetSavePanel*> (window->getContent()), nullptr);

    window->getCloseButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return shown == nullptr; }));
}

TEST_F (SamplePlayerUITest, ThePlayerGivesThePanelItsViewsInstalled)
{
    // createPanel returns a raw pointer that the caller owns. Taking it over at once keeps it from
    // leaking when an assertion leaves the test early.
    std::unique_ptr<juce::Component> made (player->createPanel());
    auto* ui = dynamic_cast<SamplePlayerUI*> (made.get());
    ASSERT_NE (ui, nullptr);
    // The new panel must refer to this very player, so the addresses are compared.
    EXPECT_EQ (ui->player.get(), player.get());
}
