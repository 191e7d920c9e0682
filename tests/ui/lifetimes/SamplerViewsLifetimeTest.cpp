/*
 * Deletes the fixture's player under open sampler views and checks what they still show and do.
 * The first test puts a transport panel and pads on the player, deletes it, then ticks, paints and
 * clicks them. The second holds back a file chooser's answer until the player has gone. In both,
 * the views outlive the player, so whatever they do afterwards runs without it.
 */
#include "ViewLifetimeChecks.h"

#include "ui/sampler/SamplerViewFixture.h"

#include "support/UserInput.h"
#include "ui/sampler/PadsContainer.h"
#include "ui/sampler/SamplePlayerUI.h"

/** The sampler's views on the fixture's player, which a test deletes while they are open. */
using SamplerViewLifetimes = SamplerViewFixture;

TEST_F (SamplerViewLifetimes, TheTransportPanelAndThePadsOfAPlayerThatWentShowNothingAndTakeNoPress)
{
    waitForLaunch();

    SamplePlayerUI panel (player.get());
    PadsContainer pads ({ player.get() }, 1);
    ASSERT_TRUE (UserInput::showInWindow (panel, { 60, 60, SamplePlayerUI::defaultWidth, SamplePlayerUI::defaultHeight }));
    ASSERT_TRUE (UserInput::showInWindow (pads, { 60, 300, 200, 120 }));
    // Deleting the player in mid-blink means the ticks below reach a button that was still waiting
    // for it.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel.launchButton.isBlinking(); })) << "the launch waits, blinking";
    tickAndPaintEveryChild (panel);
    UserInput::saveScreenshot (panel, "lifetime-transport-panel");
    UserInput::saveScreenshot (pads, "lifetime-pads");

    player.reset();

    // The blink's ticks, the paints of every part, and a press on each control.
    tickAndPaintEveryChild (panel);
    tickAndPaintEveryChild (pads);
    auto& pad = *pads.getPad (0);

    // The list's type is spelled out because the controls' pointer types differ, and a bare braced
    // list of them would not compile.
    for (auto* control : std::initializer_list<juce::Component*> { &panel.launchButton, &panel.playButton, &panel.stopButton,
                                                                  &panel.recordButton, &panel.stackButton, &panel.modeSwitch, &pad })
    {
        UserInput::click (*control, { 3, 3 });
        EXPECT_TRUE (isPlain (pictureOf (*control))) << control->getName() << " shows nothing";
    }

    EXPECT_FALSE (panel.launchButton.isBlinking());
    EXPECT_EQ (panel.modeSwitch.getShownName(), juce::String());
    EXPECT_EQ (pad.getPlayer(), nullptr);
    EXPECT_EQ (pad.getLaunchParameter(), nullptr);
    EXPECT_TRUE (pad.buildLandscape().isEmpty());
    // The open-file choice is handed straight to the pad, as if its menu were answered late.
    pad.handleMenuResult (SampleLoadCommands::openFileId);
    const auto copy = pads.createCopy();
    ASSERT_NE (dynamic_cast<PadsContainer*> (copy.get()), nullptr);
    EXPECT_EQ (dynamic_cast<PadsContainer*> (copy.get())->getNumPads(), 0) << "a copy shows no player that has gone";
    UserInput::saveScreenshot (panel, "lifetime-transport-panel-after-player");
    UserInput::saveScreenshot (pads, "lifetime-pads-after-player");
}

TEST_F (SamplerViewLifetimes, AnOpenFileAnswerThatComesAfterThePlayerWentLoadsNothing)
{
    SampleLoadCommands::ChooserCallback answer;
    juce::FileChooser* chooser = nullptr;

    ASSERT_TRUE (UserInput::showInWindow (*viewer, { 60, 60, width, height }));
    ASSERT_NE (viewer->getLoadCommands(), nullptr);
    // This launcher stores the callback instead of answering, so the test picks the moment. Only
    // the chooser's address is kept, so the chooser must still exist when the answer is called.
    viewer->getLoadCommands()->launchChooser = [&] (juce::FileChooser& shown, int, SampleLoadCommands::ChooserCallback done)
    {
        chooser = &shown;
        answer = std::move (done);
    };

    // "Load" > "Open File": the chooser is up.
    UserInput::click (viewer->getLoadButton());
    ASSERT_EQ (menus.size(), 1u);
    // No messages are pumped before the check below, so this call must reach the launcher before
    // it returns.
    menus[0].done (SampleLoadCommands::openFileId);
    ASSERT_NE (answer, nullptr);

    // The player goes, and the user's answer arrives before the view's next tick.
    player.reset();
    answer (*chooser);

    tickAndPaintEveryChild (*viewer);
    EXPECT_EQ (viewer->getLoadCommands(), nullptr) << "the view lets go of the player's commands";
    UserInput::saveScreenshot (*viewer, "lifetime-waveform-after-open-file");
}
