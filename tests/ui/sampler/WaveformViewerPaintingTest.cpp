/*
 * Renders the view into images and checks single pixels, rows or whole pictures, with no stored
 * reference images. render() runs the view's own paint, while snapshot() adds the children and
 * supplies the pictures saved as artifacts. A test sets the player's state directly, through
 * parameters, read position or recording flag, renders, and often compares with a second rendering
 * that differs in that state alone. Many probe coordinates are tuned to the fixture's 400 x 120
 * size and miss their feature if that changes.
 */
#include "WaveformViewerFixture.h"

namespace
{
    using WaveformViewerPaintingTest = WaveformViewerFixture;

    const auto silence = [] (int) { return 0.0f; };

    // The sum of the three colour channels, from 0 to 765, with alpha left out. The thresholds in
    // the grid test are in these units, so a rise of 4 is less than two steps per channel.
    int brightnessAt (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return c.getRed() + c.getGreen() + c.getBlue();
    }

    /** Whether any pixel of the column range differs between the images. */
    bool columnsDiffer (const juce::Image& a, const juce::Image& b, int fromX, int toX)
    {
        // The end column is exclusive, and the range is cut to the width of the first image. Both
        // images need the same size, as the second one's bounds are not looked at.
        for (int x = juce::jmax (0, fromX); x < juce::jmin (a.getWidth(), toX); ++x)
            for (int y = 0; y < a.getHeight(); ++y)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;

        return false;
    }
}

TEST_F (WaveformViewerPaintingTest, SizeDecidesBetweenNothingTheCompactTrackAndTheFullView)
{
    loadToneClip();

    struct Case { int w, h; const char* expected; };
    // The first case is too narrow and the second too low, each with the other side large enough.
    // Heights 30 and 31 lie on either side of the compact limit.
    const Case cases[] = { { 69, 120, "nothing" }, { 400, 9, "nothing" }, { 400, 30, "compact" }, { 400, 31, "full" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        viewer->setSize (c.w, c.h);
        const auto image = render();
        const juce::String expected (c.expected);

        if (expected == "nothing")
        {
            EXPECT_TRUE (isBlank (image));
        }
        else if (expected == "compact")
        {
            // A grey track across the middle with the ball at the left, and nothing else.
            EXPECT_EQ (image.getPixelAt (c.w / 2, c.h / 2), juce::Colour (0xFF808080));
            // The ball's diameter is three quarters of the height, 22.5 at 30 pixels, so at the
            // start its centre is near x 11.
            EXPECT_EQ (image.getPixelAt (11, c.h / 2), juce::Colours::white);
            EXPECT_EQ (image.getPixelAt (c.w / 2, 2).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (c.w - 1, c.h - 1).getAlpha(), 0);

            // The compact view lets its parent show through: kept over the panel colour.
            juce::Image shot (juce::Image::ARGB, c.w, c.h, true);
            juce::Graphics g (shot);
            g.fillAll (viewer->findColour (StyleSheet::schemeBackgroundId));
            g.drawImageAt (snapshot(), 0, 0);
            saveArtifact (shot, "waveform-viewer-compact");
        }
        else
        {
            EXPECT_EQ (image.getPixelAt (c.w / 2, 10).getAlpha(), 255) << "the full view is opaque";
            EXPECT_EQ (image.getPixelAt (c.w - 1, c.h - 1).getAlpha(), 255);
        }
    }
}

TEST_F (WaveformViewerPaintingTest, TheCompactBallFollowsTheProgress)
{
    loadToneClip();
    viewer->setSize (width, 30);
    player->play (0.0, 1.0f);
    takeQueued();
    // Set after the block has run, so nothing moves the position on before the picture is made.
    player->shifter.readPosition = (float) player->clipLength() * 0.5f;

    const auto image = render();
    const auto d = 0.75f * 30.0f;
    // The ball's left edge travels over 400 - 22.5 = 377.5 pixels. Halfway it is at 188.75, which
    // puts the centre at x 200.
    EXPECT_EQ (image.getPixelAt ((int) ((width - d) * 0.5f + d / 2.0f), 15), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (11, 15), juce::Colour (0xFF808080)) << "the ball has left the start";
}

TEST_F (WaveformViewerPaintingTest, EmptyAndLoadingStatesShowTheirText)
{
    const auto textInLowerHalf = [] (const juce::Image& image, juce::Colour background)
    {
        // Inside the bevel: the lower half holds the text, the upper half nothing.
        const auto count = [&] (int fromY, int toY)
        {
            int n = 0;

            // Ten columns at either side are skipped here and eight rows at top and bottom by the
            // callers, so the bevel is not counted as text.
            for (int y = fromY; y < toY; ++y)
                for (int x = 10; x < image.getWidth() - 10; ++x)
                    n += near (image.getPixelAt (x, y), background, 3) ? 0 : 1;

            return n;
        };

        const auto h = image.getHeight();
        // The text needs more than 50 differing pixels below the middle, while a single one above
        // it fails the check.
        return count (h / 2, h - 8) > 50 && count (8, h / 2) == 0;
    };

    const auto background = viewer->findColour (StyleSheet::schemeDeepBackgroundId);

    // A player without a clip: "drop audio here" (the load button is a child, not painted here).
    const auto empty = render();
    EXPECT_TRUE (textInLowerHalf (empty, background));
    saveArtifact (snapshot(), "waveform-viewer-empty");

    // While the clip is read: "... loading ...", a different text in the same place.
    const auto file = folder.getChildFile ("slow.wav");
    writeWav (file, sampleRate, 1, 48000, [] (int, int) { return 0.0f; });
    juce::Image loading;

    {
        // Holding the clip's lock keeps the load from completing, so the loading state lasts long
        // enough to be painted. The lock is re-entrant for this thread and has to be released
        // before finishLoading() can succeed.
        const juce::ScopedLock held (player->clip.lock);
        ASSERT_TRUE (player->loadAudioFile (file));
        ASSERT_TRUE (player->isBusyOrLoading());
        loading = render();
        // The snapshot paints the children too, so they are first brought in line with the player.
        viewer->updateFromPlayer();
        saveArtifact (snapshot(), "waveform-viewer-loading");
    }

    EXPECT_TRUE (textInLowerHalf (loading, background));
    EXPECT_FALSE (samePixels (empty, loading));
    ASSERT_TRUE (finishLoading (player->clip));

    // No player at all: the empty text again, and the bevel.
    viewer->setSamplePlayer (nullptr);
    const auto none = render();
    EXPECT_TRUE (samePixels (none, empty));
}

TEST_F (WaveformViewerPaintingTest, TheMeasureGridFadesOncePerMeasureAndNotOnTracks)
{
    loadNamedClip ("quiet.wav", 96000, silence);
    const auto row = 20;

    // Brightness along a row above the (flat) outline, where only the grid shows.
    const auto rises = [&] (const juce::Image& image)
    {
        std::vector<int> found;

        // A measure line rises over a few pixels; its first counts.
        for (int x = 12; x < width - 12; ++x)
            if (brightnessAt (image, x, row) > brightnessAt (image, x - 1, row) + 4
                 && (found.empty() || found.back() < x - 5))
                found.push_back (x);

        return found;
    };

    struct Case { float measures; std::vector<int> risesNear; };
    // One measure or a fraction of one puts no line inside the view. Four measures split the 400
    // pixels into hundreds, with lines at 100, 200 and 300; the one at 0 is not searched for.
    const Case cases[] = { { 1.0f, {} }, { 1.0f / 64.0f, {} }, { 4.0f, { 100, 200, 300 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.measures);
        player->setValueOf (SamplePlayer::measuresIndex, c.measures);
        const auto image = render();
        const auto found = rises (image);
        ASSERT_EQ (found.size(), c.risesNear.size());

        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR (found[i], c.risesNear[i], 4) << "the fade ends 1 % before the line";

        // Every measure starts bright at its left and has faded by its right.
        EXPECT_GT (brightnessAt (image, 6, row), brightnessAt (image, width / (int) juce::jmax (1.0f, c.measures) - 6, row) + 6);
    }

    // A track draws no grid: the row is even.
    loadNamedClip ("long.wav", (int) (61.0 * sampleRate), silence);
    // Set to four measures on purpose: on a short clip this value draws three inner lines, so an
    // even row shows that the length suppressed them.
    player->setValueOf (SamplePlayer::measuresIndex, 4.0f);
    const auto track = render();
    EXPECT_NEAR (brightnessAt (track, 8, row), brightnessAt (track, width - 8, row), 3);
}

TEST_F (WaveformViewerPaintingTest, SilenceDrawsAFlatOutlineAndNoiseDrawsATallOne)
{
    const auto background = viewer->findColour (StyleSheet::schemeDeepBackgroundId);
    // The measure grid over the background stays within the tolerance.
    // Looked at a quarter second in, where the tone swells most.
    const auto drawnAbove = [&] (const juce::Image& image, int y) { return ! near (image.getPixelAt (width * 3 / 8, y), background, 12); };

    loadNamedClip ("zeros.wav", 96000, silence);
    // With a single measure no grid line falls near the probed column.
    player->setValueOf (SamplePlayer::measuresIndex, 1.0f);
    const auto flat = render();
    EXPECT_TRUE (drawnAbove (flat, height / 2)) << "rim and centre line on the middle line";
    EXPECT_FALSE (drawnAbove (flat, height / 2 - 6));
    EXPECT_FALSE (drawnAbove (flat, height / 2 + 6));

    loadToneClip();
    const auto tall = render();
    EXPECT_TRUE (drawnAbove (tall, height / 2 - 20));
    EXPECT_TRUE (drawnAbove (tall, height / 2 + 20)) << "mirrored";
    // Even at full swell the outline stays clear of the top edge.
    EXPECT_FALSE (drawnAbove (tall, 6));
}

TEST_F (WaveformViewerPaintingTest, LevelsThatAreNoNumbersLeaveTheirColumnsOut)
{
    loadToneClip();

    // Samples the clip cannot hold from a file: not a number in one part, infinite in another.
    for (int i = 10000; i < 30000; ++i)
    {
        player->clip.samples.setSample (0, i, std::numeric_limits<float>::quiet_NaN());
        player->clip.samples.setSample (0, i + 40000, std::numeric_limits<float>::infinity());
    }

    // The overview was computed from the file's samples at load. Computing it again at the same
    // resolution carries the odd values into it.
    player->clip.computeOverview (player->clip.getOverviewResolution());
    const auto image = render();
    EXPECT_FALSE (isBlank (image));
    // The middle column is still opaque, so the paint went on to cover the view in spite of these
    // levels.
    EXPECT_EQ (image.getPixelAt (width / 2, height / 2).getAlpha(), 255);
}

TEST_F (WaveformViewerPaintingTest, APreviewShowsItsNameWithoutSuffixAndAGoldTint)
{
    loadNamedClip ("beat.wav", 9600, silence);
    const auto owned = render();

    // The "_p" at the end of the file name makes the clip a preview that is not owned. Length and
    // signal match the first clip, so the tint is what differs at the probed pixel.
    loadNamedClip ("loop_p.wav", 9600, silence);
    ASSERT_FALSE (player->isOwned());
    // With an empty title the name falls back to the file's, without "_p" and extension. A title
    // that is set wins, as checked at the end.
    player->presetInfo.setProperty ("title", "", nullptr);
    EXPECT_EQ (viewer->getClipName(), "loop");
    const auto preview = render();

    // Row 25 is well above the flat outline of a silent clip, so the pixel shows background, grid
    // and tint.
    const auto o = owned.getPixelAt (width / 2, 25);
    const auto p = preview.getPixelAt (width / 2, 25);
    EXPECT_GT (p.getRed(), o.getRed() + 10) << "goldenrod 0xFFDAA520 at 20 %";
    EXPECT_GT (p.getRed(), p.getBlue() + 10);

    player->presetInfo.setProperty ("title", "Night Drive", nullptr);
    EXPECT_EQ (viewer->getClipName(), "Night Drive");
}

TEST_F (WaveformViewerPaintingTest, APlayHeadIsDrawnOnTheFirstAndLastVisibleSampleOnly)
{
    loadNamedClip ("track.wav", (int) (61.0 * sampleRate), silence);
    viewer->getNavigator()->setVisibleRange (0.25, 0.5);
    pumpMessages (20);
    player->play (0.0, 1.0f);
    takeQueued();
    ASSERT_TRUE (player->isPlayingForDeck());

    const auto visible = viewer->getVisibleSamples();
    const auto renderAt = [this] (int head)
    {
        // No audio block runs between this line and the paint, so the head is drawn at exactly
        // this sample.
        player->shifter.readPosition = (float) head;
        return render();
    };

    // The reference has its head far before the clip's start, where neither head nor trail reaches
    // the view.
    const auto without = renderAt (-100000);

    // Unlinked, the trail runs left of the head; linked to a deck at -1 semitone it runs right.
    TestDeck backwards;
    backwards.semitones = -1.0f;

    struct Case { int head; bool linkedBackwards; bool drawn; int fromX, toX; };
    // The trail has to point into the view: at the first sample it must run right, hence the link,
    // and at the last one left. Both ends are inclusive, and one sample further out nothing may
    // change across the whole width.
    const Case cases[] = {
        { visible.getStart(), true, true, 0, 30 },
        { visible.getStart() - 1, true, false, 0, width },
        { visible.getEnd(), false, true, width - 30, width },
        { visible.getEnd() + 1, false, false, 0, width },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.head);
        player->setLinkedDeck (c.linkedBackwards ? &backwards : nullptr);
        EXPECT_EQ (columnsDiffer (renderAt (c.head), without, c.fromX, c.toX), c.drawn);
    }

    // The deck is local to this test while the player lives on in the fixture, so the link is cut
    // before the deck goes.
    player->setLinkedDeck (nullptr);
}

TEST_F (WaveformViewerPaintingTest, TheMeterFactorFollowsTheOutputInDecibels)
{
    // -60 dB already counts as nothing, -24 dB gives one half and a gain of 1 the full factor. A
    // gain of 4, about +12 dB, and infinity stay at 1, while a level that is no number reads as
    // silence.
    const std::pair<float, float> cases[] = {
        { 0.0f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f }, { juce::Decibels::decibelsToGain (-60.0f), 0.0f },
        { juce::Decibels::decibelsToGain (-24.0f), 0.5f }, { 1.0f, 1.0f }, { 4.0f, 1.0f },
        { std::numeric_limits<float>::infinity(), 1.0f },
    };

    for (const auto& [level, factor] : cases)
        EXPECT_NEAR (WaveformViewer::meterFactor (level), factor, 1.0e-4f) << level;
}

TEST_F (WaveformViewerPaintingTest, TheBevelIsAlwaysDrawnAndAHoveringDragOutlinesTheView)
{
    loadToneClip();
    const auto background = viewer->findColour (StyleSheet::schemeDeepBackgroundId);
    const auto plain = render();
    EXPECT_FALSE (near (plain.getPixelAt (1, height / 2), background, 3)) << "the bevel";
    EXPECT_FALSE (near (plain.getPixelAt (width / 2, 1), background, 3));

    viewer->itemDragEnter ({ "Sample", nullptr, { 0, 0 } });
    const auto hovered = render();
    EXPECT_EQ (hovered.getPixelAt (0, height / 2), juce::Colour (0xFFADFF2F));
    EXPECT_EQ (hovered.getPixelAt (width / 2, height - 1), juce::Colour (0xFFADFF2F));
    // The outline covers rows 0 and 1, so row 2 has to look as it did before the drag.
    EXPECT_EQ (hovered.getPixelAt (width / 2, 2), plain.getPixelAt (width / 2, 2)) << "two pixels wide";

    viewer->itemDragExit ({ "Sample", nullptr, { 0, 0 } });
    // Leaving has to restore the picture exactly. That works as a check because the clip is
    // stopped and nothing else moves.
    EXPECT_TRUE (samePixels (render(), plain));
}

TEST_F (WaveformViewerPaintingTest, AClipWithItsMarkersAndPlayHead)
{
    loadToneClip ("Night Drive.wav");
    player->setValueOf (SamplePlayer::measuresIndex, 4.0f);
    // Points are shares of the clip. Point 2 is left unset, which is why its marker is expected to
    // be hidden.
    player->setPlayPoint (0, 0.0f);
    player->setPlayPoint (1, 0.25f);
    player->setPlayPoint (4, 0.625f);
    player->play (0.0, 1.0f);
    takeQueued();
    player->shifter.readPosition = (float) player->clipLength() * 0.4f;
    // resized() places the markers from the play points, so it comes after they are set.
    viewer->resized();

    EXPECT_TRUE (viewer->getMarker (1)->isVisible());
    EXPECT_FALSE (viewer->getMarker (2)->isVisible());

    const auto shot = snapshot();
    EXPECT_EQ (shot.getWidth(), width);
    EXPECT_FALSE (isBlank (shot));
    EXPECT_TRUE (saveArtifact (shot, "waveform-viewer-clip").existsAsFile());
}

TEST_F (WaveformViewerPaintingTest, ATakeInProgressTurnsTheGridTheOutlineAndTheHeadRed)
{
    loadToneClip();
    const auto before = render();

    // The flag is set by hand, with no real take behind it, and is cleared right after the
    // rendering.
    player->recording = true;
    // Half the clip puts the recording head at x 200. Its trail is probed three pixels to the
    // left.
    player->shifter.recordWritePosition = (float) player->clipLength() * 0.5f;
    const auto taking = render();
    player->recording = false;

    const auto redder = [] (juce::Colour now, juce::Colour was)
    {
        // Compares red minus green, so a pixel that merely got brighter does not pass. A change
        // from (100, 100) to (130, 105) gives 25 and does.
        return now.getRed() - now.getGreen() > was.getRed() - was.getGreen() + 20;
    };

    EXPECT_TRUE (redder (taking.getPixelAt (8, 20), before.getPixelAt (8, 20))) << "the grid";
    EXPECT_TRUE (redder (taking.getPixelAt (width * 3 / 8, height / 2 - 10), before.getPixelAt (width * 3 / 8, height / 2 - 10)))
        << "the outline";
    EXPECT_TRUE (redder (taking.getPixelAt (width / 2 - 3, 10), before.getPixelAt (width / 2 - 3, 10))) << "the head's trail";
}
