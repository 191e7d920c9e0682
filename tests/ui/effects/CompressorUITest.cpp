/*
 * Works the compressor's panel as a user would and checks what reaches the processor, then changes
 * the processor and checks what the panel shows. A fixture prepares one processor at 48 kHz and
 * builds the panel on it last, so both sides look at the same parameters and atomics. Clicks and
 * parameter changes travel as messages, so a test has to run the message loop before it reads
 * their effect. The layout tests compare exact bounds, and the final test plays a signal through
 * the processor and saves images of the panel.
 */
#include "effects/compressor/CompressorProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/CompressorUI.h"

#include <cmath>
#include <limits>

namespace
{
    using P = CompressorProcessor::ParameterIndex;
    using UI = CompressorUI;

    // The device setup, prepareToPlay and the time axis in play() share this rate, so a sample
    // index divided by it is the time the processor works with.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A compressor on a running device and transport, and its panel. */
    class CompressorUITest  : public InstalledStyleSheet
    {
    protected:
        // The style sheet is installed first and the panel is built last, so the panel meets an
        // installed sheet and a prepared processor. The device rate is not the fixture's own, so
        // the old value is kept for TearDown to put back.
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            savedDeviceRate = compressor.shared->deviceSetup.sampleRate;
            compressor.shared->deviceSetup.sampleRate = sampleRate;
            // The processor holds this pointer, so a later setSong() on the same play head changes
            // the transport it sees.
            compressor.setPlayHead (&compressor.shared->playHead);
            compressor.prepareToPlay (sampleRate, blockSize);
            ui = std::make_unique<CompressorUI> (compressor);
        }

        void TearDown() override
        {
            // Members are destroyed only after TearDown, when the style sheet is already gone, so
            // the panel has to be deleted by hand before that.
            ui.reset();
            compressor.shared->deviceSetup.sampleRate = savedDeviceRate;
            InstalledStyleSheet::TearDown();
        }

        MidiParam& parameter (P index)      { return compressor.getEffectParameter (index); }

        // Runs the message loop for 30 ms so that posted callbacks are delivered before the test
        // goes on.
        static void dispatchMessages()      { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

        /** A click as the framework delivers it: toggling buttons flip first, then onClick. */
        static void click (juce::Button& button)
        {
            // triggerClick() only posts a message. Without the dispatch after it, the button would
            // not have changed yet when the caller looks.
            button.triggerClick();
            dispatchMessages();
        }

        /** Seconds of a pulsing tone through the compressor while the transport plays. */
        void play (double seconds)
        {
            setSong (compressor.shared->playHead, 120.0, 4, 0.0, true);

            // Whole blocks are played, so the last one may run past the time asked for: 0.2 s is
            // 9600 samples, and 19 blocks give 9728. The count starts at zero on every call, so a
            // second call plays the tone from its beginning again.
            for (int start = 0; start < (int) (seconds * sampleRate); start += blockSize)
            {
                // processBlock writes its output over the input, so each pass fills a buffer of
                // its own.
                juce::AudioBuffer<float> block (2, blockSize);

                for (int i = 0; i < blockSize; ++i)
                {
                    const auto t = (double) (start + i) / sampleRate;
                    // Loud for the first 0.2 s of every half second, then 18 times (about 25 dB)
                    // quieter, which gives the compressor rises and falls to follow.
                    const auto envelope = std::fmod (t, 0.5) < 0.2 ? 0.9 : 0.05;
                    // The weak high tone does not follow the envelope, so the quiet stretches keep
                    // some content. The sum peaks at 0.95 at most, below full scale.
                    const auto v = (float) (envelope * std::sin (6.283185307 * 220.0 * t) + 0.05 * std::sin (6.283185307 * 3100.0 * t));
                    block.setSample (0, i, v);
                    block.setSample (1, i, 0.8f * v);
                }

                juce::MidiBuffer midi;
                compressor.processBlock (block, midi);
            }
        }

        /** The panel with its children as the rack shows it, on the scheme's background. */
        juce::Image snapshot()
        {
            juce::Image image (juce::Image::ARGB, ui->getWidth(), ui->getHeight(), true);
            juce::Graphics g (image);
            // Filled before the panel is drawn, since whatever the panel leaves unpainted would
            // stay transparent in the image.
            g.fillAll (sheet.findColour (StyleSheet::schemeBackgroundId));
            // This call draws the children as well; the true makes it ignore the panel's own
            // alpha, though not that of its children.
            ui->paintEntireComponent (g, true);
            return image;
        }

        CompressorProcessor compressor;
        std::unique_ptr<CompressorUI> ui;
        double savedDeviceRate = 0.0;
    };
}

TEST_F (CompressorUITest, TheFullLayoutAtItsDefaultSize)
{
    // The fixture never calls setSize(), so this is the size the panel gives itself.
    EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (0, 0, 600, 500));
    EXPECT_EQ (ui->getNumSliders(), 23);
    EXPECT_TRUE (CompressorUI::showsCaptions (600, 500));

    EXPECT_EQ (ui->getChart().getBounds(), juce::Rectangle<int> (119, 350, 177, 135));
    EXPECT_EQ (ui->getDynamicsGraph().getBounds(), juce::Rectangle<int> (317, 350, 177, 135));
    EXPECT_EQ (ui->getHistoryGraph().getBounds(), juce::Rectangle<int> (60, 0, 480, 331));
    // JUCE keeps a component's alpha in eight bits, so one half comes back slightly off and needs
    // the tolerance.
    EXPECT_NEAR (ui->getHistoryGraph().getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (ui->getInputMeter().getBounds(), juce::Rectangle<int> (10, 4, 40, 166));
    EXPECT_EQ (ui->getOutputMeter().getBounds(), juce::Rectangle<int> (554, 4, 40, 166));
    EXPECT_EQ (ui->getSlider (P::thresholdIndex).getBounds(), juce::Rectangle<int> (121, 221, 85, 90));
    EXPECT_EQ (ui->getSlider (P::releaseIndex).getBounds(), juce::Rectangle<int> (393, 221, 85, 90));
    // The two filter sliders frame the chart with a gap of one pixel: this one ends at x = 118
    // beside the chart's left edge at 119, and the frequency slider starts at y = 486 under its
    // bottom edge at 485.
    EXPECT_EQ (ui->getSlider (P::filterResIndex).getBounds(), juce::Rectangle<int> (104, 350, 14, 135));
    EXPECT_EQ (ui->getSlider (P::filterFreqIndex).getBounds(), juce::Rectangle<int> (119, 486, 177, 14));
    // Stands beside the dynamics graph in the same way, ending at x = 316 where the graph starts
    // at 317, with the same top and height.
    EXPECT_EQ (ui->getThresholdSlider().getBounds(), juce::Rectangle<int> (302, 350, 14, 135));
    EXPECT_EQ (ui->getModeButton (UI::compressButton).getBounds(), juce::Rectangle<int> (0, 224, 56, 15));
    EXPECT_EQ (ui->getModeButton (UI::softButton).getBounds(), juce::Rectangle<int> (498, 350, 34, 20));
    EXPECT_EQ (ui->getShaperLed().getBounds(), juce::Rectangle<int> (588, 337, 9, 9));
    EXPECT_EQ (ui->getReadout (2).getBounds(), juce::Rectangle<int> (498, 460, 102, 15));
    EXPECT_EQ (ui->getSidechainSelector().getBounds(), juce::Rectangle<int> (0, 350, 100, 15));
    EXPECT_EQ (ui->getPeakButton().getBounds(), juce::Rectangle<int> (0, 468, 50, 15));

    // Parameters the meters, buttons and the two side faders show keep empty bounds.
    EXPECT_TRUE (ui->getSlider (P::preGainIndex).getBounds().isEmpty());
    EXPECT_TRUE (ui->getSlider (P::softClipIndex).getBounds().isEmpty());
}

TEST_F (CompressorUITest, SmallSizesUseTheCompactLayoutOrNone)
{
    ui->setSize (500, 150);
    // The limit works out as 150 * 2.5 = 375, so the 500 asked for is cut down.
    EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (0, 0, 375, 150)) << "never wider than 2.5 times its height";
    EXPECT_EQ (ui->getHistoryGraph().getBounds(), juce::Rectangle<int> (118, 4, 233, 150));
    EXPECT_EQ (ui->getInputMeter().getBounds(), juce::Rectangle<int> (0, 0, 20, 150));
    EXPECT_EQ (ui->getOutputMeter().getBounds(), juce::Rectangle<int> (355, 0, 20, 150));
    // The knob takes the lower half of the height, from 75 to 150, and ends at x = 114, four
    // pixels before the history graph.
    EXPECT_EQ (ui->getSlider (P::releaseIndex).getBounds(), juce::Rectangle<int> (69, 75, 45, 75));
    EXPECT_FALSE (CompressorUI::showsCaptions (375, 150));

    // The children's bounds in the compact layout, which the sizes below must leave as they are.
    std::vector<juce::Rectangle<int>> before;

    for (auto* child : ui->getChildren())
        before.push_back (child->getBounds());

    // Each size is too small in one direction and roomy in the other, so either shortage alone has
    // to be enough to skip the layout.
    for (const auto size : { juce::Point<int> (149, 400), juce::Point<int> (400, 99) })
    {
        ui->setSize (size.x, size.y);

        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ (ui->getChildren()[(int) i]->getBounds(), before[i]) << "nothing moves";
    }
}

TEST_F (CompressorUITest, ModeButtonsCombineDirectionAndKind)
{
    // A click changes one half of the mode and keeps the other: "up" turns downward compression
    // into upward compression, and "compress" turns downward expansion into downward compression.
    // The last row clicks a button that is already lit, which must change nothing.
    const struct { int mode, button, result; } clicks[] = {
        { CompressorProcessor::downwardCompression, UI::upButton,       CompressorProcessor::upwardCompression },
        { CompressorProcessor::downwardExpansion,   UI::compressButton, CompressorProcessor::downwardCompression },
        { CompressorProcessor::upwardCompression,   UI::expandButton,   CompressorProcessor::upwardExpansion },
        { CompressorProcessor::upwardExpansion,     UI::downButton,     CompressorProcessor::downwardExpansion },
        { CompressorProcessor::upwardExpansion,     UI::upButton,       CompressorProcessor::upwardExpansion },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (testing::Message() << c.mode << " " << c.button);
        compressor.setCompressorMode (c.mode);
        // The mode was set on the processor directly, so the buttons are brought in step before
        // one of them is clicked.
        ui->updateControls();

        click (ui->getModeButton (c.button));
        EXPECT_EQ (compressor.compressorMode.load(), c.result);

        // Relies on the order of the enum: both compression modes come before downwardExpansion.
        const auto compress = c.result < CompressorProcessor::downwardExpansion;
        const auto up = c.result == CompressorProcessor::upwardCompression || c.result == CompressorProcessor::upwardExpansion;
        // Both buttons of a pair are checked, so a pair with two lit or two dark buttons fails.
        EXPECT_EQ (ui->getModeButton (UI::compressButton).getToggleState(), compress);
        EXPECT_EQ (ui->getModeButton (UI::expandButton).getToggleState(), ! compress);
        EXPECT_EQ (ui->getModeButton (UI::upButton).getToggleState(), up);
        EXPECT_EQ (ui->getModeButton (UI::downButton).getToggleState(), ! up);
    }
}

TEST_F (CompressorUITest, RoutingButtonsShowInMidSideAndPairUpPerRow)
{
    auto& stereo = ui->getModeButton (UI::stereoModeButton);
    auto& midByMid = ui->getModeButton (UI::midByMidButton);
    auto& midBySide = ui->getModeButton (UI::midBySideButton);

    // CharPointer_UTF8 is needed because juce::String expects plain ASCII when it is built from a
    // bare char pointer.
    EXPECT_EQ (stereo.getButtonText(), juce::String (juce::CharPointer_UTF8 ("Left \xe2\x80\xa2 Right")));
    EXPECT_FALSE (midByMid.isVisible());
    EXPECT_TRUE (ui->getSlider (P::stereoLinkIndex).isVisible());

    click (stereo);
    EXPECT_TRUE (compressor.midSideMode.load());
    EXPECT_EQ (stereo.getButtonText(), juce::String (juce::CharPointer_UTF8 ("Mid \xe2\x80\xa2 Side")));
    EXPECT_FALSE (ui->getSlider (P::stereoLinkIndex).isVisible());

    for (const auto index : { UI::midByMidButton, UI::midBySideButton, UI::sideByMidButton, UI::sideBySideButton })
        EXPECT_TRUE (ui->getModeButton (index).isVisible());

    EXPECT_TRUE (midByMid.getToggleState()) << "the mid is compressed by the mid at first";

    // The buttons of a row exclude each other: lighting this one puts out its neighbour.
    click (midBySide);
    EXPECT_EQ (compressor.midRouting.load(), CompressorProcessor::bySideDetector);
    EXPECT_FALSE (midByMid.getToggleState());
    EXPECT_TRUE (midBySide.getToggleState());

    // A click on the lit button puts it out without lighting the other, so unlike a radio group a
    // row can be empty, which means not compressed.
    click (midBySide);
    EXPECT_EQ (compressor.midRouting.load(), CompressorProcessor::notCompressed);
    EXPECT_FALSE (midByMid.getToggleState());
    EXPECT_FALSE (midBySide.getToggleState());

    // One click selects this routing, so the side's row does not start on it; a click on a lit
    // button would have switched it off, as in the mid's row.
    click (ui->getModeButton (UI::sideBySideButton));
    EXPECT_EQ (compressor.sideRouting.load(), CompressorProcessor::bySideDetector);

    EXPECT_EQ (midByMid.getTooltip(), "Use Mid to compress Mid");
    EXPECT_EQ (ui->getModeButton (UI::sideBySideButton).getTooltip(), "Use Side to compress Side");
}

TEST_F (CompressorUITest, SidechainShapersAuditionAndDisabledControls)
{
    auto& selector = ui->getSidechainSelector();
    // Ids and indexes differ here: JUCE reserves id 0 for no selection, while item indexes count
    // from 0, so index 1 below is the second item.
    EXPECT_EQ (selector.getSelectedId(), 1);
    EXPECT_EQ (selector.getItemText (1), "Sidechain (3 & 4)");

    // A synchronous notification runs the box's handler before the call returns, so no dispatch is
    // needed before the parameter is read.
    selector.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (parameter (P::sidechainIndex).getValue(), 1.0f);
    selector.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (parameter (P::sidechainIndex).getValue(), 0.0f);

    const struct { int button; P shaper; } shapers[] = {
        { UI::softButton, P::softClipIndex }, { UI::tradButton, P::saturationIndex }, { UI::tapeButton, P::tanhSaturationIndex },
    };

    for (const auto& s : shapers)
    {
        SCOPED_TRACE (s.button);
        auto& button = ui->getModeButton (s.button);
        EXPECT_FALSE (button.getToggleState());
        // The first click must both switch the shaper on and leave its amount at 100; the second
        // one is checked for the switch alone.
        click (button);
        EXPECT_TRUE (parameter (s.shaper).getValueObject()->isSwitchedOn());
        EXPECT_EQ (parameter (s.shaper).getUnitValue(), 100.0f);
        click (button);
        EXPECT_FALSE (parameter (s.shaper).getValueObject()->isSwitchedOn());
    }

    click (ui->getAuditionButton());
    EXPECT_TRUE (compressor.audition.load());
    click (ui->getAuditionButton());
    EXPECT_FALSE (compressor.audition.load());

    // The processor's change messages bring the enabled controls in step.
    parameter (P::autoReleaseIndex).setUnitValue (1.0f);
    parameter (P::filterEnabledIndex).setUnitValue (0.0f);
    // The values were set on the parameters, not through the panel, so the controls follow once
    // the messages have been delivered.
    dispatchMessages();
    EXPECT_FALSE (ui->getSlider (P::releaseIndex).isEnabled());
    EXPECT_FALSE (ui->getSlider (P::filterFreqIndex).isEnabled());
    EXPECT_FALSE (ui->getSlider (P::filterResIndex).isEnabled());
    // Auto release takes over the release alone, so the attack knob has to stay usable.
    EXPECT_TRUE (ui->getSlider (P::attackIndex).isEnabled());

    parameter (P::autoReleaseIndex).setUnitValue (0.0f);
    parameter (P::filterEnabledIndex).setUnitValue (1.0f);
    dispatchMessages();
    EXPECT_TRUE (ui->getSlider (P::releaseIndex).isEnabled());
    EXPECT_TRUE (ui->getSlider (P::filterFreqIndex).isEnabled());
}

TEST_F (CompressorUITest, TextsTooltipsAndReadouts)
{
    EXPECT_EQ (parameter (P::ratioIndex).getUnits(), ":1");
    EXPECT_EQ (ui->getDetectorFilterButton().getTooltip(), "Enable EQ in the detector");
    EXPECT_EQ (ui->getAutoReleaseButton().getTooltip(), "Auto Release Mode\nAutomatically scale release time (avoids pumping)");
    EXPECT_EQ (ui->getAutoMakeupButton().getTooltip(), "Auto Makeup \nAutomatically adjust output gain");
    EXPECT_EQ (ui->getFeedbackButton().getTooltip(), "Enable Feedback Mode\nUse detection feedback");
    EXPECT_EQ (ui->getPeakButton().getTooltip(), "Peak Mode\nChoose to use Peak or RMS as the trigger");
    EXPECT_EQ (ui->getModeButton (UI::softButton).getTooltip(), "Soft Clip\nClip the output to avoid distortion");
    EXPECT_EQ (ui->getModeButton (UI::tradButton).getTooltip(), "Saturate\nEnable Traditional saturation");
    EXPECT_EQ (ui->getModeButton (UI::tapeButton).getTooltip(), "Saturate\nEnable tape saturation");
    EXPECT_EQ (ui->getAuditionButton().getButtonText(), "audition");
    EXPECT_EQ (ui->getReadout (0).getName(), "in");
    EXPECT_EQ (ui->getReadout (2).getName(), "GR");

    // Half of full scale is 20 * log10 (0.5) = -6.02 dB, shown as "-6.0". 1.0e-9 would be -180 dB
    // and is held at the floor of -100, where negative and non-finite levels end up too.
    const struct { float linear; const char* text; } levels[] = {
        { 0.0f, "-100.0" }, { 1.0f, "0.0" }, { 0.5f, "-6.0" }, { 1.0e-9f, "-100.0" }, { -0.5f, "-100.0" },
        { std::numeric_limits<float>::quiet_NaN(), "-100.0" }, { std::numeric_limits<float>::infinity(), "-100.0" },
    };

    for (const auto& l : levels)
        EXPECT_EQ (CompressorUI::RMSLabel::formatLevel (l.linear), l.text) << l.linear;

    auto& lamp = ui->getShaperLed();
    // The level sets the brightness directly, held at 1 from above, and a level that is not a
    // number leaves the lamp dark. The tolerances below allow for eight-bit colour channels.
    EXPECT_EQ (lamp.colourAt (std::numeric_limits<float>::quiet_NaN()).getBrightness(), 0.0f);
    EXPECT_NEAR (lamp.colourAt (0.5f).getBrightness(), 0.5f, 0.01f);
    EXPECT_NEAR (lamp.colourAt (7.0f).getBrightness(), 1.0f, 0.01f);

    // The compressor's own panel, through the installed makers.
    std::unique_ptr<juce::Component> panel (compressor.createPanel());
    // A second panel on the same compressor. The unique_ptr owns it and deletes it at the end of
    // the test, before TearDown removes the style sheet.
    EXPECT_NE (dynamic_cast<CompressorUI*> (panel.get()), nullptr);
}

TEST_F (CompressorUITest, ScreenshotsAtFullAndCompactSize)
{
    play (1.5);
    compressor.shaperLevel = 0.8f;

    // The dynamics graph marks its trail when it is painted, so a few snapshots are taken just for
    // that, with audio in between, and thrown away.
    for (int frame = 0; frame < 3; ++frame)
    {
        // Called by hand because no message loop runs here to fire the timer.
        ui->getDynamicsGraph().timerCallback();
        play (0.2);
        snapshot();
    }

    const auto full = snapshot();
    saveArtifact (full, "CompressorUI-600x500");
    EXPECT_FALSE (isBlank (full));

    compressor.midSideMode = true;
    // The flag was set without a click, so the panel has to be told to show the mid/side controls.
    ui->updateControls();
    saveArtifact (snapshot(), "CompressorUI-600x500-midside");

    ui->setSize (500, 150);
    // The artifact's name states this width, so the test stops here if the panel has another one.
    ASSERT_EQ (ui->getWidth(), 375);
    play (0.3);
    saveArtifact (snapshot(), "CompressorUI-375x150");
}
