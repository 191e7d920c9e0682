/*
 * Checks the spectrum view: its activity level, its fading trail and its behaviour at small sizes.
 * A sine sent through a prepared analyser gives the view a spectrum, and calling its timer
 * callback by hand raises or lowers the activity. Each paint then updates a trail image that the
 * view keeps between paints, and the tests read that image. The view compares the analyser's last
 * capture time with the clock, so the tests set that time just before they tick. The view must be
 * showing, or its timer does nothing.
 */
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/fft/FFTProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/FFTGraphView.h"

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** The pixels of an image that have any alpha. */
    juce::Rectangle<int> markedArea (const juce::Image& image)
    {
        // Stays empty if no pixel has an alpha above 8. The first such pixel replaces the empty
        // rectangle and later ones extend it.
        juce::Rectangle<int> marks;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 8)
                    marks = marks.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : marks.getUnion ({ x, y, 1, 1 });

        return marks;
    }

    // Grey means that red and green, and green and blue, differ by at most 3, which leaves room
    // for rounding in blended pixels. Pixels with an alpha of 8 or less are skipped, so a blank
    // image counts as grey too. Callers have to check separately that something is drawn.
    bool isGrey (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 8 && (std::abs (c.getRed() - c.getGreen()) > 3 || std::abs (c.getGreen() - c.getBlue()) > 3))
                    return false;

        return true;
    }

    /** A view on an analyser prepared at 48 kHz, in a desktop window so that its timer acts. */
    class FFTGraphViewTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            // The play head is set before the analyser is prepared and before any block runs.
            analyser.setPlayHead (&analyser.shared->playHead);
            analyser.prepareToPlay (sampleRate, blockSize);
            view = std::make_unique<FFTGraphView> (analyser);
        }

        void TearDown() override
        {
            // The window leaves the desktop while the view is still its child. Only then is the
            // view destroyed, and the style sheet goes last.
            if (window.isOnDesktop())
                window.removeFromDesktop();

            view.reset();
            InstalledStyleSheet::TearDown();
        }

        void show()
        {
            // Puts the window 20 pixels away from the right and bottom edges of the display area.
            window.setBounds (displayArea().getRight() - 320, displayArea().getBottom() - 320, 300, 300);
            window.addAndMakeVisible (*view);
            view->setBounds (0, 0, 300, 300);
            window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            window.setVisible (true);
        }

        /** Captures a frame of a sine, so that the view has a spectrum and a fresh block time. */
        void feed (float frequency, float amplitude = 0.5f)
        {
            // Sends blocks until at least one whole transform is filled. A size that is no
            // multiple of 512 is rounded up to the next block.
            for (int done = 0; done < analyser.fftSize.load(); done += blockSize)
            {
                juce::AudioBuffer<float> block (2, blockSize);

                for (int i = 0; i < blockSize; ++i)
                    for (int c = 0; c < 2; ++c)
                        block.setSample (c, i, amplitude * std::sin (6.2831855f * frequency * (float) (clock + i) / (float) sampleRate));

                // The sample count runs on across blocks and calls. Restarting it at 0 would break
                // the sine at each block border and spread its peak.
                clock += blockSize;
                juce::MidiBuffer midi;
                analyser.processBlock (block, midi);
            }
        }

        // Calls the callback directly, so the number of steps is exact and does not depend on how
        // long the test takes.
        void tick (int times)
        {
            for (int i = 0; i < times; ++i)
                view->timerCallback();
        }

        FFTProcessor analyser;
        std::unique_ptr<FFTGraphView> view;
        juce::Component window;
        int clock = 0;
    };
}

TEST_F (FFTGraphViewTest, TakesNoMouseNorFocusAndAsksForMoreBandsWhenWider)
{
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 300, 300));

    bool clicks = true, childClicks = true;
    view->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_FALSE (view->getWantsKeyboardFocus());

    // Pairs on both sides of each limit: up to 300 pixels give 128 bands, up to 640 give 256, and
    // wider views stay at 512.
    const struct { int width, bands; } widths[] = { { 100, 128 }, { 300, 128 }, { 301, 256 }, { 640, 256 }, { 641, 512 }, { 4000, 512 } };

    for (const auto& w : widths)
        EXPECT_EQ (FFTGraphView::bandsForWidth (w.width), w.bands) << w.width;

    // Every analyser's panel is the view, the ones inside the filter stages too.
    AutoFilterProcessor stage;

    for (auto* processor : { &analyser, &stage.analyser })
    {
        // The caller owns the panel that createPanel returns, so a unique_ptr takes it.
        std::unique_ptr<juce::Component> panel (processor->createPanel());
        EXPECT_NE (dynamic_cast<FFTGraphView*> (panel.get()), nullptr);
    }
}

TEST_F (FFTGraphViewTest, ActivityRisesWithAudioAndFallsAfterAPause)
{
    // The capture time is fresh on purpose: the level stays at 0 because the view is not showing,
    // not because audio is missing.
    analyser.lastCaptureTime = juce::Time::getMillisecondCounter();
    tick (3);
    EXPECT_EQ (view->getActivityLevel(), 0.0f) << "not showing: the timer does nothing";

    show();
    tick (3);
    // Each tick with fresh audio adds 10, so three ticks give 30.
    EXPECT_EQ (view->getActivityLevel(), 30.0f);
    EXPECT_TRUE (view->isSignalActive());

    // 30 + 20 * 10 would be 230. The level stops at 100.
    tick (20);
    EXPECT_EQ (view->getActivityLevel(), 100.0f);

    // A last block 150 ms ago already counts as a pause. Each tick then takes off 5, so 100
    // becomes 95.
    analyser.lastCaptureTime = juce::Time::getMillisecondCounter() - 150;
    tick (1);
    EXPECT_EQ (view->getActivityLevel(), 95.0f);
    EXPECT_FALSE (view->isSignalActive());

    // 95 - 30 * 5 would be -55. The level stops at 0.
    tick (30);
    EXPECT_EQ (view->getActivityLevel(), 0.0f);
}

TEST_F (FFTGraphViewTest, TheTrailFadesDriftsUpAndRightAndGreysWithoutAudio)
{
    show();
    feed (1000.0f);
    // Set again after feeding, so that a slow run of the analyser cannot look like a pause.
    analyser.lastCaptureTime = juce::Time::getMillisecondCounter();
    tick (10);

    // The paint draws the trace into the trail image. Before it there is nothing to measure.
    renderOf (*view);
    const auto first = markedArea (view->getTrailImage());
    ASSERT_FALSE (first.isEmpty());
    EXPECT_FALSE (isGrey (view->getTrailImage())) << "tinted while audio arrives";

    // Silent running audio draws nothing new: the trail only moves, 2 right and 4 up here.
    analyser.signalPresent = false;
    analyser.lastCaptureTime = juce::Time::getMillisecondCounter() - 500;
    // One tick only lowers the activity from 100 to 95, so the grey must come from the missing
    // audio itself and not from a low level.
    tick (1);
    renderOf (*view);
    const auto moved = markedArea (view->getTrailImage());
    // The expected edges are held inside the 300 pixel image, because the part of the trail that
    // drifts out is cut off.
    EXPECT_EQ (moved.getRight(), juce::jmin (300, first.getRight() + 2));
    EXPECT_EQ (moved.getY(), juce::jmax (0, first.getY() - 4));
    EXPECT_TRUE (isGrey (view->getTrailImage())) << "grey once no audio arrives";

    saveArtifact (renderOf (*view), "FFTGraphView-fading");
}

TEST_F (FFTGraphViewTest, WithoutFadeOnlyTheNewestTraceRemains)
{
    show();
    feed (1000.0f);
    analyser.lastCaptureTime = juce::Time::getMillisecondCounter();
    tick (10);

    // Paints two frames from one spectrum and tells whether the trail image is the same after
    // both. No audio arrives in between, so a difference can only come from older traces.
    const auto paintTwice = [this]
    {
        renderOf (*view);
        // juce::Image shares its pixels when it is copied. Without createCopy the next paint could
        // change both images and they would always match.
        const auto once = view->getTrailImage().createCopy();
        renderOf (*view);
        return samePixels (once, view->getTrailImage());
    };

    EXPECT_FALSE (paintTwice()) << "with the default fade the older trace shows beside the new one";

    // Comes second, because the check above needs the fade the view starts with.
    view->setFade (0.0f);
    EXPECT_TRUE (paintTwice()) << "the same spectrum again: nothing but the newest trace";
}

TEST_F (FFTGraphViewTest, SmallViewsPaintNothingAndKeepTheirTrail)
{
    show();
    feed (1000.0f);
    analyser.lastCaptureTime = juce::Time::getMillisecondCounter();
    tick (10);
    renderOf (*view);

    // One side of 49 is enough to stop painting, whichever side it is.
    for (const auto size : { juce::Point<int> (49, 300), juce::Point<int> (300, 49) })
    {
        view->setSize (size.x, size.y);
        // Taken after the resize, so that only the paint can change the image.
        const auto before = view->getTrailImage().createCopy();
        EXPECT_TRUE (isBlank (renderOf (*view)));
        EXPECT_TRUE (samePixels (before, view->getTrailImage())) << "the trail stands still";
    }

    for (const auto size : { juce::Point<int> (20, 300), juce::Point<int> (300, 20) })
    {
        view->setSize (size.x, size.y);
        // The last size above was 300 by 49. An image made anew for a width of 20 would be 20
        // wide.
        EXPECT_EQ (view->getTrailImage().getWidth(), 300) << "a tiny view keeps its image";
    }

    // At 21 by 21 the image follows the view again, although a view this small still lies below
    // the size that paints.
    view->setSize (21, 21);
    EXPECT_EQ (view->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 21, 21));
}
