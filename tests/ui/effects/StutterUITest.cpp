/*
 * Feeds synthetic audio block by block into a StutterProcessor, then checks what its panel shows
 * and what presses on the panel change. The recording helper moves the song on with the audio, so
 * the column of a sample in the wave picture follows from its count. Fresh audio reaches that
 * picture when a test calls the viewer's timerCallback, so the order there is record, call, look.
 * Marks that depend on parameters are checked on a new render of the viewer instead.
 */
#include "effects/stutter/StutterProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/StutterUI.h"

#include <cmath>
#include <functional>

namespace
{
    using P = StutterProcessor::ParameterIndex;

    // At 120 bpm a beat lasts 24000 samples at this rate, and four beats make the 96000 of
    // measure. The rate, the measure and the tempo passed to setSong must change together.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int measure = 96000;

    /** A Stutter recording at 120 bpm in 4/4 on a 48 kHz device, and its panel. */
    class StutterUITest  : public InstalledStyleSheet
    {
    protected:
        // The device rate and the song are set before prepareToPlay and before the panel is made,
        // so both find the 96000-sample measure in place. If the cast fails, the fatal assertion
        // makes GoogleTest skip the test body but still run TearDown.
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            savedRate = stutter.shared->deviceSetup.sampleRate;
            stutter.shared->deviceSetup.sampleRate = sampleRate;
            stutter.setPlayHead (&stutter.shared->playHead);
            setSong (stutter.shared->playHead, 120.0, 4, 0.0, true);
            stutter.prepareToPlay (sampleRate, blockSize);
            made.reset (stutter.createPanel());
            panel = dynamic_cast<StutterUI*> (made.get());
            ASSERT_NE (panel, nullptr);
        }

        void TearDown() override
        {
            // The panel goes while its processor and the style sheet are still there. The raw
            // pointer panel refers to the same object and must not be used after this.
            made.reset();
            // The rate and the song position sit behind stutter.shared, not in the fixture, so
            // they are put back by hand.
            stutter.shared->deviceSetup.sampleRate = savedRate;
            stutter.shared->playHead.setPosition ({});
            InstalledStyleSheet::TearDown();
        }

        StutterUI::MeasureViewer& viewer()          { return panel->getMeasureViewer(); }
        MidiParam& parameter (P index)              { return stutter.getEffectParameter (index); }

        /** Records numSamples of a signal (left, right) at the song's place. */
        void record (const std::function<float (int channel, int t)>& signal, int numSamples)
        {
            juce::MidiBuffer midi;

            // Only whole blocks are recorded, so a length is rounded up: 48000 samples take 94
            // blocks, or 48128 samples. Because done keeps counting across calls, a call continues
            // the signal and the song where the last one ended.
            for (int end = done + numSamples; done < end; done += blockSize)
            {
                // The place is given in beats and must be set before the block is processed;
                // sample 48000 is beat 2, the middle of the measure.
                setSong (stutter.shared->playHead, 120.0, 4, done / 24000.0, true);
                juce::AudioBuffer<float> block (2, blockSize);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (c, i, signal (c, done + i));

                stutter.processBlock (block, midi);
            }
        }

        static float tone (int, int t)              { return 0.7f * (float) std::sin (t * 0.02); }

        // The comparison is exact, so a single pixel that differs from the background makes the
        // column count as drawn.
        static bool columnIsUntouched (const juce::Image& image, int x, juce::Colour background)
        {
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y) != background)
                    return false;

            return true;
        }

        void click (juce::Button& button)
        {
            // triggerClick only posts a message, so the button reacts once the message loop has
            // run; a check straight after it would see the old state.
            button.triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        StutterProcessor stutter;
        // Declared after stutter, so the panel is destroyed before its processor even without
        // TearDown.
        std::unique_ptr<juce::Component> made;
        StutterUI* panel = nullptr;
        double savedRate = 0.0;
        int done = 0;
    };

    /** Counts the gestures begun on a parameter. */
    struct GestureCount  : public juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // A gesture reports both its start and its end; counting starts alone makes a press and
        // its release add 1.
        void parameterGestureChanged (int, bool starting) override     { begun += starting ? 1 : 0; }
        int begun = 0;
    };
}

TEST_F (StutterUITest, TheDefaultLayoutAndTheSwitches)
{
    EXPECT_EQ (viewer().getBounds(), juce::Rectangle<int> (4, 4, 692, 117));
    EXPECT_EQ (panel->getGateButton().getBounds(), juce::Rectangle<int> (4, 129, 100, 25));
    EXPECT_EQ (panel->getDynamicsButton().getBounds(), juce::Rectangle<int> (4, 159, 100, 25));
    EXPECT_EQ (panel->getGateButton().getButtonText(), "Gate");
    EXPECT_EQ (panel->getDynamicsButton().getButtonText(), "Dynamics");

    // The row follows the enum, so the indices from sizeIndex to fadeIndex must be consecutive.
    // The third slider starts at 150 + 2 × 80 = 310.
    for (int index = P::sizeIndex; index <= P::fadeIndex; ++index)
        EXPECT_EQ (panel->getSlider (index)->getBounds(), juce::Rectangle<int> (150 + 80 * (index - P::sizeIndex), 129, 80, 80)) << index;

    // These two parameters have sliders as well, but the layout gives them no area.
    EXPECT_TRUE (panel->getSlider (P::enabledIndex)->getBounds().isEmpty());
    EXPECT_TRUE (panel->getSlider (P::mixIndex)->getBounds().isEmpty());

    EXPECT_FALSE (panel->getGateButton().getToggleState());
    EXPECT_FALSE (panel->getDynamicsButton().getToggleState());

    click (panel->getGateButton());
    EXPECT_TRUE (stutter.isGateMode());
    record (tone, blockSize);
    EXPECT_FLOAT_EQ (stutter.getDryGain(), 1.0f);

    click (panel->getDynamicsButton());
    EXPECT_TRUE (stutter.isDynamicsMode());
    click (panel->getGateButton());
    EXPECT_FALSE (stutter.isGateMode());
}

TEST_F (StutterUITest, EachHalfOfTheMeasureIsDrawnOnceAsItLands)
{
    const auto background = viewer().findColour (StyleSheet::schemeDeepBackgroundId);
    const auto& image = viewer().getWaveImage();
    const auto iw = image.getWidth();
    // The picture has its own resolution, 1038 by 87 (87.75 cut down), so columns below are shares
    // of iw and not of the viewer's width.
    ASSERT_EQ (iw, (int) (1.5f * 692));
    ASSERT_EQ (image.getHeight(), (int) (0.75f * 117));

    // Nothing recorded: the timer leaves the picture alone.
    const auto blank = image.createCopy();
    // The reference picture has to come from createCopy: a plain copy of a juce::Image shares its
    // pixels and would change along with it.
    viewer().timerCallback();
    EXPECT_TRUE (samePixels (image, blank));
    EXPECT_EQ (viewer().getDrawnIndex(), 0);

    // 45952 samples round up to 90 blocks, 46080 samples, still 1920 short of the half at 48000.
    // The next 8 blocks end at 50176 and cross it.
    record (tone, measure / 2 - 4 * blockSize);
    viewer().timerCallback();
    EXPECT_TRUE (samePixels (image, blank));

    record (tone, 8 * blockSize);
    viewer().timerCallback();
    EXPECT_EQ (viewer().getDrawnIndex(), measure / 2);
    EXPECT_FALSE (columnIsUntouched (image, iw / 4, background));
    EXPECT_TRUE (columnIsUntouched (image, iw * 3 / 4, background));

    // Once drawn, a half is not drawn again until it lands anew.
    const auto firstHalf = image.createCopy();
    viewer().timerCallback();
    EXPECT_TRUE (samePixels (image, firstHalf));

    // The second half ends at the right edge; the next drawing starts again at column 0.
    record (tone, measure / 2);
    viewer().timerCallback();
    EXPECT_EQ (viewer().getDrawnIndex(), 0);
    EXPECT_FALSE (columnIsUntouched (image, iw * 3 / 4, background));
    EXPECT_FALSE (columnIsUntouched (image, iw - 1, background));

    // The silence starts at sample 98304, which is 2304 into the new measure or about column 25,
    // so column 259 lies well inside it. Black there shows that the old tone was painted over.
    record ([] (int, int) { return 0.0f; }, measure / 2);
    viewer().timerCallback();
    EXPECT_EQ (viewer().getDrawnIndex(), measure / 2);
    EXPECT_EQ (image.getPixelAt (iw / 4, 10), juce::Colours::black);
}

TEST_F (StutterUITest, AColumnHangsAsDeepAsTheMeanOfTheChannelsLevels)
{
    // Only the left channel carries a level of 0.8: Q is half its RMS.
    record ([] (int channel, int) { return channel == 0 ? 0.8f : 0.0f; }, measure / 2 + 2 * blockSize);
    viewer().timerCallback();

    const auto& image = viewer().getWaveImage();
    const auto x = image.getWidth() / 4;
    int outline = -1;
    float brightest = 0.0f;

    // The white outline is the brightest row of the column.
    for (int y = 0; y < image.getHeight(); ++y)
    {
        // The strict comparison keeps the topmost of equally bright rows. In an all-black column
        // outline stays -1, which fails the check below.
        if (image.getPixelAt (x, y).getBrightness() > brightest)
        {
            brightest = image.getPixelAt (x, y).getBrightness();
            outline = y;
        }
    }

    // A constant 0.8 has an RMS of 0.8, and its mean with the silent right channel is 0.4, so the
    // outline is expected near row 0.4 × 87 = 34.8, counted from the top.
    EXPECT_NEAR (outline, 0.4f * image.getHeight(), 1.5f);
}

TEST_F (StutterUITest, TheGrainIsShadedBrighterWhileTheEffectIsOn)
{
    EXPECT_EQ (StutterUI::MeasureViewer::grainColour (false), juce::Colours::lightcyan.withAlpha ((juce::uint8) 76));
    EXPECT_EQ (StutterUI::MeasureViewer::grainColour (true), juce::Colours::lightcyan.withAlpha ((juce::uint8) 178));

    record (tone, measure + blockSize);
    const juce::Point<int> inGrain { 30, 80 };

    // Both renders read the same pixel over the same recording, so the difference comes from the
    // switch alone.
    parameter (P::enabledIndex).setValueNotifyingHost (0.0f);
    const auto off = renderOf (viewer()).getPixelAt (inGrain.x, inGrain.y);
    parameter (P::enabledIndex).setValueNotifyingHost (1.0f);
    const auto on = renderOf (viewer()).getPixelAt (inGrain.x, inGrain.y);
    EXPECT_GT (on.getBrightness(), off.getBrightness() + 0.1f);
}

TEST_F (StutterUITest, WindowTicksCountTheWindowsInTheMeasure)
{
    record (tone, blockSize);

    const auto greyTicks = [this]
    {
        const auto image = renderOf (viewer());
        int runs = 0;
        bool inTick = false;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto isTick = near (image.getPixelAt (x, 7), juce::Colours::grey, 12);
            // Only the step from no tick to tick counts, so a tick several pixels wide is one run.
            runs += isTick && ! inTick ? 1 : 0;
            inTick = isTick;
        }

        return runs;
    };

    parameter (P::windowIndex).setUnitValue (0.25f);
    EXPECT_EQ (greyTicks(), 4);

    // A window of 0.002 is about 1.4 of the 692 pixels wide and far finer than a beat, so
    // quantisation is set to 0 before the value.
    parameter (P::windowIndex).setBeatQuantisation (0);
    parameter (P::windowIndex).setUnitValue (0.002f);
    EXPECT_EQ (greyTicks(), 0);
}

TEST_F (StutterUITest, ThePadPlaysTheEffectAndSetsPositionAndSize)
{
    GestureCount position, size;
    // The counters live on the stack and the processor outlives them, so they must be removed
    // before the test returns; a fatal assertion in between would skip that.
    parameter (P::positionIndex).addListener (&position);
    parameter (P::sizeIndex).addListener (&size);

    const auto w = (float) viewer().getWidth(), h = (float) viewer().getHeight();
    // y grows downwards but size grows upwards, so a press 0.75 of the way down means a size of 1
    // - 0.75 = 0.25.
    const juce::Point<float> at { 0.25f * w, 0.75f * h };

    struct Case { bool live; float afterRelease; };

    for (const auto& c : { Case { false, 1.0f }, Case { true, 0.0f } })
    {
        stutter.liveParam.setUnitValue (c.live ? 1.0f : 0.0f);
        // The first case leaves the effect on after its release; without this reset the second
        // press would prove nothing.
        parameter (P::enabledIndex).setValueNotifyingHost (0.0f);

        viewer().mouseDown (mouseEventOn (viewer(), at, at));
        EXPECT_FLOAT_EQ (parameter (P::enabledIndex).getValue(), 1.0f) << c.live;
        EXPECT_NEAR (parameter (P::positionIndex).getValue(), 0.25f, 0.01f) << c.live;
        EXPECT_NEAR (parameter (P::sizeIndex).getValue(), 0.25f, 0.02f) << c.live;     // on the beat grid

        viewer().mouseUp (mouseEventOn (viewer(), at, at));
        EXPECT_FLOAT_EQ (parameter (P::enabledIndex).getValue(), c.afterRelease) << c.live;
    }

    // One gesture per press on each parameter, over two cases.
    EXPECT_EQ (position.begun, 2);
    EXPECT_EQ (size.begun, 2);

    parameter (P::positionIndex).removeListener (&position);
    parameter (P::sizeIndex).removeListener (&size);
}

TEST_F (StutterUITest, AViewerOfAFewPixelsDrawsAndTakesPresses)
{
    record (tone, blockSize);
    // The size changes in the middle of a recording, so the viewer must cope with samples from
    // before and after it.
    viewer().setSize (3, 2);
    record (tone, measure);
    viewer().timerCallback();
    renderOf (viewer());

    const juce::Point<float> at { 1.0f, 1.0f };
    viewer().mouseDown (mouseEventOn (viewer(), at, at));
    viewer().mouseUp (mouseEventOn (viewer(), at, at));
    EXPECT_NEAR (parameter (P::positionIndex).getValue(), 1.0f / 3.0f, 0.02f);
}

TEST_F (StutterUITest, Screenshot)
{
    // The level climbs from 0.2 to 0.8 every 12000 samples, giving eight ramps in the measure.
    record ([] (int, int t) { return (float) (std::sin (t * 0.02) * (0.2 + 0.6 * std::fmod (t / 12000.0, 1.0))); }, measure + blockSize);
    viewer().timerCallback();
    parameter (P::enabledIndex).setValueNotifyingHost (1.0f);
    record (tone, 4 * blockSize);
    viewer().timerCallback();

    const auto shot = panel->createComponentSnapshot (panel->getLocalBounds());
    saveArtifact (shot, "StutterUI");
    EXPECT_FALSE (isBlank (shot));
}
