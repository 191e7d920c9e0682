/*
 * Drives the view with made-up mouse events, button clicks and direct timer calls, and checks what
 * reaches the player: position, speed, hold flag and loaded clip. A press or release queues its
 * seek or trigger, so the tests run one audio block with takeQueued() before they read the
 * position, while the speed can be read straight after the event. Button clicks and navigator
 * changes pass through the message loop and need pumpMessages() first. Menus collect in the
 * fixture's list, and a test answers one by calling its stored function with an item id.
 */
#include "WaveformViewerFixture.h"
#include "support/ServiceSwitchedOff.h"

#include <AccountSettings.h>
#include "library/LibraryManager.h"

namespace
{
    using WaveformViewerMouseTest = WaveformViewerFixture;

    const auto silence = [] (int) { return 0.0f; };

    /** Signs the shared data's user in or out for the life of the object. */
    struct ScopedAccount
    {
        ScopedAccount (MySharedData& data, const juce::String& email) : shared (data)
        {
            shared.userRecord.setProperty ("id", 7, nullptr);
            shared.userRecord.setProperty ("email", email, nullptr);
        }

        // Removes both properties instead of putting earlier values back, so an account that was
        // set before the object was made is lost. Two of these on the same data must not overlap.
        ~ScopedAccount()
        {
            shared.userRecord.removeProperty ("id", nullptr);
            shared.userRecord.removeProperty ("email", nullptr);
        }

        MySharedData& shared;
    };
}

TEST_F (WaveformViewerMouseTest, AClickMovesThePlayPositionToTheSampleUnderIt)
{
    // 61 seconds is past the long-clip limit, and the navigator's range applies to long clips
    // alone. On a shorter one the view would keep showing the whole clip.
    loadNamedClip ("track.wav", (int) (61.0 * sampleRate), silence);
    viewer->getNavigator()->setVisibleRange (0.25, 0.5);
    pumpMessages (20);

    const auto visible = viewer->getVisibleSamples();
    const auto n = player->clipLength();
    // Worked out in float and then cut to int, because the comparison is exact and has to round
    // the same way as the view.
    EXPECT_EQ (visible.getStart(), (int) ((float) n * 0.25f));

    // A stopped clip forgets its position in the next block; a playing one is moved.
    player->play (0.0, 1.0f);
    takeQueued();
    ASSERT_TRUE (player->isPlayingForDeck());

    // The left edge is the first visible sample and x 400 the end of the range, here a quarter and
    // three quarters of the clip.
    const std::pair<float, int> cases[] = { { 0.0f, visible.getStart() }, { (float) width, visible.getEnd() } };

    for (const auto& [x, expected] : cases)
    {
        SCOPED_TRACE (x);
        viewer->mouseDown (mouseAt (x));
        EXPECT_EQ (player->valueOf (SamplePlayer::speedIndex), 0.0f) << "the clip holds still under the mouse";
        EXPECT_TRUE (player->holdFlag.load());

        // The speed falls to 0 across the block.
        takeQueued();
        // A speed that ramps from 1 to 0 averages one half, so the clip still runs about half a
        // block past the target. The extra 1 covers rounding.
        EXPECT_NEAR (player->playPosition(), (double) expected, (double) blockSize / 2.0 + 1.0);

        viewer->mouseUp (mouseAt (x));
        EXPECT_EQ (player->valueOf (SamplePlayer::speedIndex), 1.0f);
        EXPECT_FALSE (player->holdFlag.load());
        // A scrub target of -1 means that no scrub is under way.
        EXPECT_EQ (viewer->getScrubTarget(), -1.0);
    }
}

TEST_F (WaveformViewerMouseTest, ARightClickOpensTheStateMenuOnlyForAPrivilegedAccount)
{
    loadToneClip();
    // The child tree is expected as a submenu and the root's own "name" property as a plain item
    // after it.
    auto settings = juce::ValueTree ("settings").setProperty ("tempo", 120, nullptr).setProperty ("key", "A", nullptr);
    player->stateTree.appendChild (settings, nullptr);
    player->stateTree.setProperty ("name", "pad one", nullptr);

    struct Case { juce::String email; size_t menus; };
    // The privileged account has to come last: the list is cleared at the start of a pass, and the
    // checks after the loop read the menu this case leaves behind.
    const Case cases[] = { { "someone@example.com", 0 }, { AccountSettings::privilegedAccounts[0], 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.email);
        menus.clear();
        const ScopedAccount account (*player->shared, c.email);

        viewer->mouseDown (mouseAt (200.0f, juce::ModifierKeys::rightButtonModifier));
        viewer->mouseUp (mouseAt (200.0f, juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (menus.size(), c.menus);

        // Either way the click moved the play position.
        takeQueued();
        EXPECT_GT (player->playPosition(), 0.0);
    }

    ASSERT_EQ (menus.size(), 1u);
    // The iterator does not descend into submenus by default, so the submenu gets an iterator of
    // its own below.
    juce::PopupMenu::MenuItemIterator it (menus[0].menu);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "settings");
    ASSERT_NE (it.getItem().subMenu, nullptr);

    juce::StringArray texts;

    for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
        texts.add (sub.getItem().text);

    EXPECT_EQ (texts, juce::StringArray ({ "tempo: 120", "key: A" }));
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "name: pad one");
    // 0 is what JUCE reports for a menu dismissed without a choice.
    menus[0].done (0);
}

TEST_F (WaveformViewerMouseTest, ScrubbingChasesTheMouseAndJumpsWhenFarBehind)
{
    loadNamedClip ("track.wav", (int) (61.0 * sampleRate), silence);
    const auto quarterSecond = 0.25 * sampleRate;
    // The start leaves room for the longest case, ten seconds either way, inside the clip.
    const auto from = 1000000.0;

    // Speeds in clip samples per output sample: what would reach the target in a quarter second,
    // up to 16; beyond 32 the position jumps and the speed is held to 4.
    struct Case { double distanceInQuarterSeconds; float expectedSpeed; };
    const Case cases[] = { { 10.0, 10.0f }, { -10.0, -10.0f }, { 20.0, 16.0f }, { -20.0, -16.0f },
                           { 40.0, 4.0f }, { -40.0, -4.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.distanceInQuarterSeconds);
        player->shifter.readPosition = (float) from;

        const auto target = from + c.distanceInQuarterSeconds * quarterSecond;
        // The whole clip is visible, so its length maps onto the full width. Ten quarter seconds,
        // 2.5 s of 61 s, come to about 16 of the 400 pixels.
        const auto x = (float) (target / player->clipLength() * width);
        viewer->mouseDown (mouseAt (x - 1.0f));
        viewer->mouseDrag (dragTo (x, x - 1.0f));
        EXPECT_NEAR (viewer->getScrubTarget(), target, (double) player->clipLength() / width);

        // The speed follows from the distance at the moment of the timer call, so the position is
        // set again right before it.
        player->shifter.readPosition = (float) from;
        viewer->timerCallback();
        const auto exact = (viewer->getScrubTarget() - from) / quarterSecond;
        // Worked from the target the view really holds, which allows a tighter tolerance than the
        // rounded figure in the table. A distance of 20 is held to 16, one of 40 is past 32 and
        // held to 4.
        const auto expected = std::abs (exact) > 32.0 ? juce::jlimit (-4.0, 4.0, exact) : juce::jlimit (-16.0, 16.0, exact);
        EXPECT_NEAR (player->valueOf (SamplePlayer::speedIndex), expected, 0.01);
        EXPECT_NEAR (player->valueOf (SamplePlayer::speedIndex), c.expectedSpeed, 0.05);

        viewer->mouseUp (mouseAt (x));
        EXPECT_EQ (player->valueOf (SamplePlayer::speedIndex), 1.0f);
        EXPECT_EQ (viewer->getScrubTarget(), -1.0);

        // Nothing scrubs after the release.
        viewer->timerCallback();
        EXPECT_EQ (player->valueOf (SamplePlayer::speedIndex), 1.0f);
    }
}

TEST_F (WaveformViewerMouseTest, TheReleasePointStartsAStoppedClip)
{
    loadToneClip();
    ASSERT_FALSE (player->isPlayingForDeck());

    viewer->mouseDown (mouseAt (200.0f));
    viewer->mouseUp (mouseAt (200.0f));
    takeQueued();

    EXPECT_TRUE (player->isPlayingForDeck());
    // A short clip is shown whole, so x 200 of 400 is its middle. The clip has already played for
    // up to one block when the position is read.
    EXPECT_NEAR (player->playPosition(), player->clipLength() / 2.0, (double) blockSize + 1.0);
}

TEST_F (WaveformViewerMouseTest, ScrubbingAnUnpreparedPlayerSetsNoSpeed)
{
    SamplePlayer unprepared;
    auto file = folder.getChildFile ("unprepared.wav");
    writeWav (file, sampleRate, 1, 48000, [] (int, int) { return 0.25f; });
    ASSERT_TRUE (unprepared.loadAudioFile (file));
    ASSERT_TRUE (finishLoading (unprepared.clip));
    ASSERT_EQ (unprepared.getCurrentSampleRate(), 0.0);

    viewer->setSamplePlayer (&unprepared);
    viewer->mouseDown (mouseAt (10.0f));
    viewer->mouseDrag (dragTo (390.0f, 10.0f));
    viewer->timerCallback();

    // At a sample rate of 0 a quarter second is zero samples long, and dividing the distance by it
    // would not give a finite speed. The 0 set by the press has to stay.
    const auto speed = unprepared.valueOf (SamplePlayer::speedIndex);
    EXPECT_TRUE (std::isfinite (speed));
    EXPECT_EQ (speed, 0.0f);

    viewer->mouseUp (mouseAt (390.0f));
    // The view belongs to the fixture and outlives the local player, so it has to let go of it
    // before the test returns.
    viewer->setSamplePlayer (nullptr);
}

TEST_F (WaveformViewerMouseTest, TheLoadButtonOpensTheLoadMenuWhoseResultGoesToTheCommands)
{
    // The menu's commands reach the preset browser, whose searches ask the store.
    const ServiceSwitchedOff serviceOff;
    juce::SharedResourcePointer<MySharedData> shared;
    auto& library = *shared->getLibraryManager();
    const auto entryFile = folder.getChildFile ("entry.wav");
    writeWav (entryFile, sampleRate, 1, 9600, [] (int, int) { return 0.5f; });

    {
        // The library is shared, so its trees are changed under its lock, which is let go before
        // the button is clicked. Emptying them first makes the menu's contents predictable.
        const juce::ScopedLock sl (library.lock);
        library.samples.removeAllChildren (nullptr);
        library.tracks.removeAllChildren (nullptr);
        juce::ValueTree entry ("Sample");
        // The UID doubles as the menu id: answering the menu with 10001 further down loads this
        // entry's file.
        entry.setProperty ("artist", "me", nullptr).setProperty ("title", "entry", nullptr)
             .setProperty ("UID", 10001, nullptr).setProperty ("audioFile", entryFile.getFullPathName(), nullptr);
        library.samples.appendChild (entry, nullptr);
    }

    const auto clickLoad = [this]
    {
        // triggerClick() posts a message instead of clicking at once, hence the pumping after it.
        viewer->getLoadButton().triggerClick();
        pumpMessages (20);
    };

    std::vector<int> launches;
    // Stands in for the real file dialog and never calls the callback, so no file gets chosen.
    viewer->getLoadCommands()->launchChooser = [&] (juce::FileChooser&, int flags, SampleLoadCommands::ChooserCallback)
    {
        launches.push_back (flags);
    };

    // Without audio the button opens the menu; ids outside the table and 220 do nothing.
    clickLoad();
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].menu.getNumItems(), 5);

    for (int id : { 0, 220, 20000 })
        menus[0].done (id);

    pumpMessages (20);
    EXPECT_FALSE (player->hasAudio());
    EXPECT_TRUE (launches.empty());

    // The stored function can be called again and again, so one shown menu serves for several
    // choices.
    menus[0].done (SampleLoadCommands::openFileId);
    EXPECT_EQ (launches.size(), 1u);
    ASSERT_NE (viewer->getLoadCommands()->getFileChooser(), nullptr);

    menus[0].done (SampleLoadCommands::scanForAudioId);
    ASSERT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 1);
    auto* window = dynamic_cast<juce::DocumentWindow*> (juce::TopLevelWindow::getTopLevelWindow (0));
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Scan for Audio");
    window->closeButtonPressed();

    menus[0].done (10001);
    ASSERT_TRUE (finishLoading (player->clip));
    // The button's state follows through the message loop and may lag behind the finished clip.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return viewer->getLoadButton().getToggleState(); }));
    EXPECT_EQ (player->clip.getFile(), entryFile);

    // With audio the button unloads the clip.
    clickLoad();
    // Still one menu: this click unloaded the clip instead of opening a second one.
    EXPECT_EQ (menus.size(), 1u);
    EXPECT_FALSE (player->hasAudio());
    EXPECT_FALSE (viewer->getLoadButton().getToggleState());

    // A menu answered after its view has gone does nothing.
    clickLoad();
    ASSERT_EQ (menus.size(), 2u);
    // The menu's function lives on in the fixture's list after the view is destroyed, so it must
    // not reach back into the view.
    viewer.reset();
    menus[1].done (10001);
    pumpMessages (50);
    EXPECT_FALSE (player->hasAudio());

    // Another holder can keep the shared data alive beyond this test, so the entry is taken out
    // again.
    const juce::ScopedLock sl (library.lock);
    library.samples.removeAllChildren (nullptr);
}
