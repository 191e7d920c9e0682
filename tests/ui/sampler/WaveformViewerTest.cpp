/*
 * Checks the view's layout and wiring without looking at pixels: which children show and where,
 * what a change of player does to them, and what markers, buttons and navigator pass on. Markers
 * are laid out from the player's state in resized(), so a test that sets play points or flags
 * directly calls it before reading bounds. Button clicks and navigator changes go through the
 * message loop, hence the pumping between acting and checking. Play points and the visible range
 * are shares of the clip from 0 to 1, and a point of -1 is unset.
 */
#include "WaveformViewerFixture.h"

namespace
{
    using WaveformViewerTest = WaveformViewerFixture;

    const auto silence = [] (int) { return 0.0f; };
}

TEST_F (WaveformViewerTest, AClipLongerThanAMinuteIsATrackWithANavigator)
{
    const auto minute = (int) (SamplePlayer::longClipSeconds * sampleRate);

    struct Case { int numSamples; bool isLong; };

    // The limit itself still counts as short; one sample more makes the clip a track. The sample
    // count in the file name gives either case a file of its own.
    for (const auto& c : { Case { minute, false }, Case { minute + 1, true } })
    {
        SCOPED_TRACE (c.numSamples);
        loadNamedClip ("length" + juce::String (c.numSamples) + ".wav", c.numSamples, silence);

        auto* navigator = viewer->getNavigator();
        ASSERT_NE (navigator, nullptr);
        EXPECT_EQ (player->isLongClip(), c.isLong);
        EXPECT_EQ (navigator->isVisible(), c.isLong);
        // The lower quarter of the view, one pixel in from either side: (1, 90, 398, 30). The
        // bounds hold even while the navigator is hidden.
        EXPECT_EQ (navigator->getBounds(), juce::Rectangle<int> (1, height * 3 / 4, width - 2, height / 4));

        // The navigator picks the visible part of a track only.
        navigator->setVisibleRange (0.25, 0.5);
        pumpMessages (20);
        // A short clip ignores the navigator's range and stays at start 0 and length 1.
        EXPECT_FLOAT_EQ (viewer->getViewStart(), c.isLong ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ (viewer->getViewLength(), c.isLong ? 0.5f : 1.0f);
        // Put back so that the next clip does not begin with a narrowed range.
        navigator->setVisibleRange (0.0, 1.0);
        pumpMessages (20);
    }
}

TEST_F (WaveformViewerTest, TheLoadButtonSitsInTheCornerWithAudioElseInTheMiddle)
{
    struct Case { int h; bool withAudio; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { 120, false, { width / 2 - 15, 60 - 30, 30, 30 } },
        { 40, false, { width / 2 - 7, 20 - 15, 15, 15 } },
        { 120, true, { width - 20, 2, 18, 18 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.h) + (c.withAudio ? " with audio" : ""));

        // The fixture starts without a clip and nothing here unloads one, so the case with audio
        // has to come last.
        if (c.withAudio && ! player->hasAudio())
            loadToneClip();

        viewer->setSize (width, c.h);
        EXPECT_EQ (viewer->getLoadButton().getBounds(), c.expected);
        EXPECT_TRUE (viewer->getLoadButton().isVisible());
        EXPECT_EQ (viewer->getLoadButton().getToggleState(), c.withAudio);
    }

    // The compact view shows no children and lets its parent show through.
    viewer->setSize (width, WaveformViewer::compactHeight);
    EXPECT_FALSE (viewer->getLoadButton().isVisible());
    EXPECT_FALSE (viewer->isOpaque());
}

TEST_F (WaveformViewerTest, AStorePreviewShowsUnlockAndRefusesToBeDraggedOut)
{
    struct Case { const char* fileName; bool preview; };

    // The owned clip comes second because the drags after the loop work on the clip that is still
    // loaded.
    for (const auto& c : { Case { "loop_p.wav", true }, Case { "loop.wav", false } })
    {
        SCOPED_TRACE (c.fileName);
        loadNamedClip (c.fileName, 4800, silence);

        auto& unlock = viewer->getUnlockButton();
        EXPECT_EQ (unlock.isVisible(), c.preview);
        EXPECT_EQ (unlock.getBounds(), juce::Rectangle<int> (width - 29, height - 29, 25, 25));
        EXPECT_EQ (unlock.getTooltip(), "Purchase Audio");

        // The decision: an owned file, the mouse off the view, more than 200 pixels away.
        EXPECT_EQ (viewer->wantsDragOut (dragTo (width / 2.0f, width / 2.0f - 201.0f, -10.0f)), ! c.preview);
        // Off the right edge, but exactly 200 pixels from the press, which is not enough.
        EXPECT_FALSE (viewer->wantsDragOut (dragTo (width + 1.0f, width - 199.0f)));
        EXPECT_FALSE (viewer->wantsDragOut (dragTo (width / 2.0f, width / 2.0f + 250.0f))) << "still over the view";
    }

    // The owned file is handed out once per press.
    viewer->mouseDown (mouseAt (300.0f));
    // The event carries its own starting point, x 50, so this drag is more than 200 pixels long
    // although the press was at 300. The next one would qualify as well, yet must not hand the
    // file out again.
    viewer->mouseDrag (dragTo (300.0f, 50.0f, -30.0f));
    viewer->mouseDrag (dragTo (310.0f, 50.0f, -40.0f));
    ASSERT_EQ (filesHandedOut.size(), 1u);
    EXPECT_EQ (filesHandedOut[0], player->clip.getFile());
    viewer->mouseUp (mouseAt (300.0f));
}

TEST_F (WaveformViewerTest, UnlockTellsThePlayersUnlockRequest)
{
    ChangeCounter unlocks (player->unlockRequest);
    viewer->getUnlockButton().triggerClick();
    // Both the click and the change message are asynchronous, so this waits up to a second. A
    // timeout shows up in the count below.
    pumpMessagesUntil ([&] { return unlocks.count > 0; }, 1000);
    EXPECT_EQ (unlocks.count, 1);
}

TEST_F (WaveformViewerTest, MarkersFollowThePlayPointsInsideTheVisibleRange)
{
    loadToneClip();
    ASSERT_EQ (viewer->getNumMarkers(), SamplePlayer::numPlayPoints);

    // The markers' range leaves 4 pixels at either side, and a marker is 20 wide with its line in
    // the middle. Values 0, 0.5 and 1 give x -6, 190 and 386.
    const auto expectedX = [] (float v) { return (int) ((float) (width - 8) * v + 4.0f - 10.0f); };

    struct Case { float value; bool shown; };
    const Case cases[] = { { -1.0f, false }, { 0.0f, true }, { 0.5f, true }, { 1.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        player->setPlayPoint (2, c.value);
        viewer->resized();

        auto* marker = viewer->getMarker (2);
        EXPECT_EQ (marker->isVisible(), c.shown);

        if (c.shown)
            EXPECT_EQ (marker->getBounds(), juce::Rectangle<int> (expectedX (c.value), 5, 20, height - 10));
    }

    // A recording hides the markers; a looping clip too.
    player->recording = true;
    viewer->resized();
    EXPECT_FALSE (viewer->getMarker (2)->isVisible());
    // Cleared before looping is switched on, so that looping alone has to hide the marker.
    player->recording = false;

    player->setLooping (true);
    viewer->resized();
    EXPECT_FALSE (viewer->getMarker (2)->isVisible());
}

TEST_F (WaveformViewerTest, AMarkerOutsideATracksVisiblePartIsHidden)
{
    loadNamedClip ("track.wav", (int) (61.0 * sampleRate), silence);
    // The arguments are start and length, so the visible part runs from 0.5 to 0.75. Both ends
    // count as inside.
    viewer->getNavigator()->setVisibleRange (0.5, 0.25);
    pumpMessages (20);

    const std::pair<float, bool> cases[] = { { 0.4f, false }, { 0.5f, true }, { 0.6f, true }, { 0.75f, true }, { 0.8f, false } };

    for (const auto& [value, shown] : cases)
    {
        SCOPED_TRACE (value);
        player->setPlayPoint (0, value);
        viewer->resized();
        auto* marker = viewer->getMarker (0);
        EXPECT_EQ (marker->isVisible(), shown);

        if (shown)
            EXPECT_EQ (marker->getX(), (int) ((float) (width - 8) * ((value - 0.5f) / 0.25f) + 4.0f - 10.0f));
    }
}

TEST_F (WaveformViewerTest, DeleteOrBackspaceWithoutModifiersClearsAMarkersPlayPoint)
{
    loadToneClip();
    auto* marker = viewer->getMarker (1);

    struct Case { juce::KeyPress key; bool consumed; };
    const Case cases[] = {
        { juce::KeyPress ('a'), false },
        { juce::KeyPress (juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::backspaceKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::deleteKey), true },
        { juce::KeyPress (juce::KeyPress::backspaceKey), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        player->setPlayPoint (1, 0.3f);
        // keyPressed() returns false for a key it leaves alone, which lets JUCE offer that key to
        // the parents. The point is set anew in each pass because a consumed key clears it to -1.
        EXPECT_EQ (marker->keyPressed (c.key), c.consumed);
        EXPECT_EQ (player->playPoint (1), c.consumed ? -1.0f : 0.3f);
    }
}

TEST_F (WaveformViewerTest, BindingAnotherPlayerRebuildsTheMarkersAndTheSameChangesNothing)
{
    // Kept to compare identity after the same player is bound again. Binding another player
    // rebuilds the markers, so these pointers must not be followed after that.
    auto* firstMarker = viewer->getMarker (0);
    auto* firstNavigator = viewer->getNavigator();

    viewer->setSamplePlayer (player.get());
    EXPECT_EQ (viewer->getMarker (0), firstMarker);
    EXPECT_EQ (viewer->getNavigator(), firstNavigator);

    SamplePlayer other;
    viewer->setSamplePlayer (&other);
    EXPECT_EQ (viewer->getSamplePlayer(), &other);
    EXPECT_EQ (viewer->getNumMarkers(), SamplePlayer::numPlayPoints);
    EXPECT_NE (viewer->getNavigator(), nullptr);

    // Without a player: no markers, no navigator, no buttons, no commands.
    viewer->setSamplePlayer (nullptr);
    EXPECT_EQ (viewer->getNumMarkers(), 0);
    EXPECT_EQ (viewer->getNavigator(), nullptr);
    EXPECT_FALSE (viewer->getLoadButton().isVisible());
    EXPECT_EQ (viewer->getLoadCommands(), nullptr);

    // Nothing the view does without a player reaches anything.
    viewer->mouseDown (mouseAt (10.0f));
    viewer->mouseDrag (dragTo (50.0f, 10.0f));
    viewer->mouseUp (mouseAt (50.0f));
    viewer->timerCallback();
    viewer->getLoadButton().triggerClick();
    pumpMessages (20);
    viewer->updateFromPlayer();
    EXPECT_TRUE (menus.empty());
}

TEST_F (WaveformViewerTest, TheNavigatorsFrameIsMovedCentredZoomedAndKeptInsideTheClip)
{
    loadNamedClip ("track.wav", (int) (61.0 * sampleRate), silence);
    auto& navigator = *viewer->getNavigator();
    ASSERT_EQ (navigator.getWidth(), width - 2);
    const auto w = (float) navigator.getWidth();
    // Turns a share of the clip into a point on the navigator, which spans the whole clip whatever
    // part is visible.
    const auto at = [&] (float share) { return juce::Point<float> (share * w, 10.0f); };

    navigator.setVisibleRange (0.0, 0.2);

    // A press beside the frame centres it there; a drag on it moves it by as much as the mouse.
    navigator.mouseDown (mouseEventOn (navigator, at (0.6f), at (0.6f)));
    EXPECT_NEAR (navigator.getVisibleStart(), 0.5, 1.0e-3);
    navigator.mouseDrag (mouseEventOn (navigator, at (0.7f), at (0.6f)));
    EXPECT_NEAR (navigator.getVisibleStart(), 0.6, 1.0e-3);
    // Measured from the press at 0.6, the mouse has moved by 0.9. The start would be 1.4 and is
    // held at 1 - 0.2 = 0.8.
    navigator.mouseDrag (mouseEventOn (navigator, at (1.5f), at (0.6f)));
    EXPECT_NEAR (navigator.getVisibleStart(), 0.8, 1.0e-3) << "kept inside the clip";
    pumpMessages (20);
    EXPECT_NEAR (viewer->getViewStart(), 0.8f, 1.0e-3f);
    EXPECT_NEAR (viewer->getViewLength(), 0.2f, 1.0e-3f);

    // The wheel narrows the frame round the pointer; a double-click shows the whole clip.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 1.0f;
    navigator.mouseWheelMove (mouseEventOn (navigator, at (0.9f), at (0.9f)), wheel);
    // One wheel step takes the length from 0.2 to 0.16, a factor of 0.8. The pointer was at the
    // frame's centre, so the centre stays at 0.9.
    EXPECT_NEAR (navigator.getVisibleLength(), 0.16, 1.0e-3);
    EXPECT_NEAR (navigator.getVisibleStart() + 0.5 * navigator.getVisibleLength(), 0.9, 1.0e-3);

    navigator.mouseDoubleClick (mouseEventOn (navigator, at (0.5f), at (0.5f)));
    EXPECT_EQ (navigator.getVisibleStart(), 0.0);
    EXPECT_EQ (navigator.getVisibleLength(), 1.0);

    // Ranges that are no numbers or too short are refused or widened.
    navigator.setVisibleRange (std::numeric_limits<double>::quiet_NaN(), 0.5);
    // The refused call changes nothing: the length is still 1 from the double-click, not the 0.5
    // passed in.
    EXPECT_EQ (navigator.getVisibleLength(), 1.0);
    navigator.setVisibleRange (0.5, 0.0);
    EXPECT_EQ (navigator.getVisibleLength(), WaveNavigator::minimumLength);
}

TEST_F (WaveformViewerTest, DraggingAMarkerMovesItsPlayPoint)
{
    loadToneClip();
    player->setPlayPoint (3, 0.25f);
    viewer->resized();
    auto* marker = viewer->getMarker (3);
    ASSERT_TRUE (marker->isVisible());

    // The marker's line is at its middle; the parent's x 4 + (w - 8) / 2 is half the clip.
    const auto middleOfView = 4.0f + (float) (width - 8) / 2.0f;
    const auto local = middleOfView - (float) marker->getX();
    marker->mouseDrag (mouseEventOn (*marker, { local, 20.0f }, { 10.0f, 20.0f }));
    EXPECT_NEAR (player->playPoint (3), 0.5f, 1.0e-3f);
    // The marker follows without another resized() call: its left edge is now at 190, with its
    // line at 200.
    EXPECT_EQ (marker->getX(), (int) ((float) (width - 8) * 0.5f + 4.0f - 10.0f));

    // From x 190 this points to -310 in the view, far left of the clip's start, so the point stops
    // at 0.
    marker->mouseDrag (mouseEventOn (*marker, { -500.0f, 20.0f }, { 10.0f, 20.0f }));
    EXPECT_EQ (player->playPoint (3), 0.0f) << "held inside the clip";
}
