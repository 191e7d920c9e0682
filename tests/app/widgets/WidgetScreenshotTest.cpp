/*
 * Renders widgets off screen, writes them as PNG files for a person to look at, and checks that
 * the pictures are not blank. SliderPanel registers nine parameters with the fixture's processor
 * and lays out one slider for each, varying style, colour, automation and enablement. The test
 * puts one more slider into learning mode and pumps messages before it takes the snapshot. A
 * notice window is pictured next, and the test then waits for it to go away.
 */
#include "WidgetTestSupport.h"

#include "app/widgets/DisplayWindow.h"
#include "app/widgets/VL_Slider.h"

namespace
{
    /** A panel with every look of the slider, for a look by eye. */
    struct SliderPanel  : public juce::Component
    {
        explicit SliderPanel (TestProcessor& processor)
        {
            for (int i = 0; i < 9; ++i)
            {
                auto& p = processor.add (std::make_unique<MidiParam> ("Knob " + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f)));
                // Spreads the knobs from 0.15 for the first to 0.95 for the ninth, so none sits at
                // an end of its range.
                p.setNormalisedValue (0.15f + 0.1f * (float) i, false, 0.0);
                // The slider gets a bare pointer to a parameter handed to the processor, so the
                // processor has to outlive the panel.
                sliders.add (new VL_Slider (&p));
                addAndMakeVisible (sliders.getLast());
            }

            sliders[1]->getMidiParam()->getValueObject()->setColour (juce::Colours::orange);
            sliders[3]->sliderStyle = juce::Slider::LinearVertical;
            sliders[4]->sliderStyle = juce::Slider::LinearHorizontal;
            sliders[7]->getMidiParam()->getOrCreateAutomator().setEnabled (true);
            sliders[7]->getMidiParam()->getOrCreateAutomator().setBaseValue (0.2f);
            sliders[8]->setEnabled (false);

            const juce::Rectangle<int> bounds[] { { 10, 10, 60, 60 }, { 80, 10, 60, 60 }, { 150, 10, 30, 30 },
                                                  { 190, 10, 30, 110 }, { 230, 10, 150, 20 }, { 230, 40, 150, 20 },
                                                  { 10, 90, 20, 60 }, { 80, 80, 80, 80 }, { 150, 80, 40, 40 } };

            for (int i = 0; i < 9; ++i)
                sliders[i]->setBounds (bounds[i]);

            setSize (400, 170);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (findColour (StyleSheet::schemeBackgroundId));
        }

        juce::OwnedArray<VL_Slider> sliders;
    };

    class WidgetScreenshotTest  : public WidgetFixture {};

    TEST_F (WidgetScreenshotTest, SlidersAndANoticeAsTheyLook)
    {
        SliderPanel panel (processor);
        panel.sliders[6]->getMidiParam()->startLearning();
        pumpMessages (50);

        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 2.0f);
        const auto file = screenshotFile ("sliders");
        writePng (image, file);
        std::cout << "screenshot: " << file.getFullPathName() << std::endl;

        EXPECT_EQ (image.getWidth(), 800);
        const auto background = panel.findColour (StyleSheet::schemeBackgroundId);
        // The snapshot is taken at scale 2, so pixel (80, 80) is point (40, 40) of the panel, the
        // middle of the slider at 10, 10, 60, 60.
        EXPECT_FALSE (near (image.getPixelAt (80, 80), background, 4));     // inside the first knob

        juce::Component::SafePointer<DisplayWindow> notice (new DisplayWindow (" Waiting for Midi "));
        const auto noticeImage = notice->createComponentSnapshot (notice->getLocalBounds(), true, 2.0f);
        writePng (noticeImage, screenshotFile ("notice"));
        EXPECT_FALSE (isBlank (noticeImage));

        // The SafePointer turns null when the window is deleted, which nothing in this test does
        // directly; the window gets its messages until then or until the limit is reached.
        pumpMessagesUntil ([&] { return notice == nullptr; }, 4000);
    }
}
