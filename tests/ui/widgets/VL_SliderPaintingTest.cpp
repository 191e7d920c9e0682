/*
 * Renders VL_Slider into images with renderOf and checks single pixels, or the working colours the
 * slider reports after a paint, for bars, knobs and faders. The fixture adds the theme's
 * background colour, a way to hold the host's value apart from the shown one, and the place of a
 * point on a knob's ring. Size, style and parameter state are set before the render, because an
 * image shows just the state at that moment. Tests that compare two states keep both images and
 * look at the same pixel in each.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/VL_Slider.h"

namespace
{
    // Radians clockwise from the top: proportion 0 gives 1.25 pi (lower left), 0.5 gives 2 pi
    // (straight up) and 1 gives 2.75 pi (lower right).
    float angleOf (float proportion)    { return 3.9269907f + 4.712389f * proportion; }

    class SliderPaintingTest  : public WidgetFixture
    {
    protected:
        juce::Colour deep() const    { return sheet.findColour (StyleSheet::schemeDeepBackgroundId); }

        /** Lets automation play with the host seeing base while the value object holds value. */
        void playAutomation (float base, float value)
        {
            // The order matters: the value is written while the automator is off, and the base
            // goes in last, so it holds the number given whatever the earlier steps do to it.
            param->getOrCreateAutomator().setEnabled (false);
            param->setNormalisedValue (value, false, 0.0);
            param->getOrCreateAutomator().setEnabled (true);
            param->getOrCreateAutomator().setBaseValue (base);
        }

        /** The pixel of a 60 x 60 knob (no label) on its track ring at a proportion's angle. */
        static juce::Colour ringPixel (const juce::Image& image, float proportion)
        {
            // The radius is 26.6 pixels, so proportion 0.5 reads pixel (30, 4) and proportion 0.1
            // reads (5, 39).
            const auto r = 28.0f * 0.95f;
            const auto a = angleOf (proportion);
            return image.getPixelAt (juce::roundToInt (30.0f + r * std::sin (a)), juce::roundToInt (31.0f - r * std::cos (a)));
        }
    };

    TEST_F (SliderPaintingTest, WithoutParameterOrValueObjectOnlyTranslucentFills)
    {
        VL_Slider placeholder (nullptr);
        placeholder.setBounds (0, 0, 40, 40);
        const auto empty = renderOf (placeholder);

        // Two opposite corners and the centre show that the fill reaches the edges; 191 is three
        // quarters of full alpha.
        for (auto point : { juce::Point<int> (0, 0), { 20, 20 }, { 39, 39 } })
            EXPECT_TRUE (near (empty.getPixelAt (point.x, point.y), deep().withAlpha ((juce::uint8) 191), 3));

        VL_Slider slider (param);
        slider.setBounds (0, 0, 40, 40);
        param->setValueObject (nullptr);
        const auto idle = renderOf (slider);

        // With a parameter but no value object the fill is inset by two pixels and half opaque:
        // pixels 2 to 37 are covered, 1 and 38 stay clear.
        EXPECT_EQ (idle.getPixelAt (1, 1).getAlpha(), 0);
        EXPECT_TRUE (near (idle.getPixelAt (2, 2), deep().withAlpha ((juce::uint8) 128), 3));
        EXPECT_TRUE (near (idle.getPixelAt (37, 37), deep().withAlpha ((juce::uint8) 128), 3));
        EXPECT_EQ (idle.getPixelAt (38, 38).getAlpha(), 0);
    }

    TEST_F (SliderPaintingTest, TooSmallShapesDrawNothingOrNoFrame)
    {
        VL_Slider slider (param);
        slider.alwaysKnob = true;
        slider.setBounds (0, 0, 40, 19);
        EXPECT_TRUE (isBlank (renderOf (slider)));

        slider.alwaysKnob = false;
        // Widths 7 and 8 lie on either side of the limit for a frame: at 7 the corner keeps the
        // plain background colour, at 8 something is drawn over it.
        slider.setBounds (0, 0, 7, 30);
        EXPECT_EQ (renderOf (slider).getPixelAt (0, 0), deep());

        slider.setBounds (0, 0, 8, 30);
        EXPECT_NE (renderOf (slider).getPixelAt (0, 0), deep());
    }

    TEST_F (SliderPaintingTest, AStripTooLowForAKnobIsABarHoweverLittleWiderThanHighItIs)
    {
        VL_Slider slider (param);

        // Width 16 is a single pixel more than the height and already counts as wide, while 15 by
        // 15 below stays square.
        for (const auto width : { 16, 22, 26 })
        {
            slider.setBounds (0, 0, width, 15);
            EXPECT_EQ (slider.getShape(), VL_Slider::Shape::wide) << width;
            EXPECT_EQ (renderOf (slider).getPixelAt (0, 7).getAlpha(), 255) << width;     // a knob would leave it clear
        }

        slider.setBounds (0, 0, 15, 15);
        EXPECT_EQ (slider.getShape(), VL_Slider::Shape::square);
    }

    TEST_F (SliderPaintingTest, DisabledHalvesAndLearnTintsTheWorkingColours)
    {
        VL_Slider slider (param);
        slider.setBounds (0, 0, 60, 60);
        renderOf (slider);
        const auto fill = slider.getFillColour();
        EXPECT_EQ (fill.getAlpha(), 255);

        // Each state is painted before the getters are read, so they cannot report the colours of
        // the state before.
        slider.setEnabled (false);
        renderOf (slider);
        for (auto c : { slider.getFillColour(), slider.getMidColour(), slider.getDarkColour() })
            EXPECT_EQ (c.getAlpha(), 128);

        slider.setEnabled (true);
        const NoticeCapture notices;
        param->startLearning();
        renderOf (slider);
        // The tint is 30 % green while nothing is mapped yet; once a controller has been learned,
        // the next wait is tinted orange instead.
        EXPECT_EQ (slider.getFillColour(), fill.interpolatedWith (juce::Colour (0xff008000), 0.3f));

        param->learnFromMessage (juce::MidiMessage::controllerEvent (1, 7, 64));
        param->startLearning();
        renderOf (slider);
        EXPECT_EQ (slider.getFillColour(), fill.interpolatedWith (juce::Colour (0xffffa500), 0.3f));
    }

    TEST_F (SliderPaintingTest, BarShowsABandOnlyWhereHostAndValueObjectDiffer)
    {
        VL_Slider bar (param);
        bar.setBounds (0, 0, 106, 20);
        // Three pixels stay free at either end, which leaves 100 for the range: 0.45 lies at x =
        // 48 and 0.85 at x = 88.
        const auto xAt = [] (float p) { return 3 + juce::roundToInt (100.0f * p); };

        playAutomation (0.7f, 0.7f);
        const auto equal = renderOf (bar);

        playAutomation (0.7f, 0.2f);
        const auto apart = renderOf (bar);

        // The band runs between 0.2 and 0.7, so 0.45 changes, while 0.85 lies beyond both values
        // and must stay the same.
        EXPECT_FALSE (near (equal.getPixelAt (xAt (0.45f), 10), apart.getPixelAt (xAt (0.45f), 10), 4))
            << equal.getPixelAt (xAt (0.45f), 10).toString() << " " << apart.getPixelAt (xAt (0.45f), 10).toString();
        EXPECT_EQ (equal.getPixelAt (xAt (0.85f), 10), apart.getPixelAt (xAt (0.85f), 10));
        EXPECT_NE (equal.getPixelAt (xAt (0.45f), 10), deep());
    }

    TEST_F (SliderPaintingTest, KnobDrawsTheAutomationArcBetweenBothAngles)
    {
        VL_Slider knob (param);
        knob.alwaysKnob = true;
        knob.setBounds (0, 0, 60, 60);

        playAutomation (0.2f, 0.2f);
        const auto equal = renderOf (knob);
        // The two points lie on either side of the value 0.2 and still match, so a difference
        // between them further down can come from the automation arc alone.
        EXPECT_TRUE (near (ringPixel (equal, 0.5f), ringPixel (equal, 0.1f), 8));

        playAutomation (0.8f, 0.2f);
        const auto apart = renderOf (knob);
        EXPECT_FALSE (near (ringPixel (apart, 0.5f), ringPixel (apart, 0.1f), 8));
        EXPECT_TRUE (near (ringPixel (apart, 0.1f), ringPixel (equal, 0.1f), 8));
    }

    TEST_F (SliderPaintingTest, NonFiniteHostValuesDrawNoValueLayers)
    {
        VL_Slider slider (param);
        param->getOrCreateAutomator().setEnabled (true);
        // No position can be worked out from NaN: the knob then paints nothing at all, while the
        // bar keeps its background.
        param->getOrCreateAutomator().setBaseValue (std::numeric_limits<float>::quiet_NaN());

        slider.alwaysKnob = true;
        slider.setBounds (0, 0, 60, 60);
        EXPECT_TRUE (isBlank (renderOf (slider)));

        slider.alwaysKnob = false;
        slider.setBounds (0, 0, 100, 20);
        EXPECT_EQ (renderOf (slider).getPixelAt (50, 10), deep());
    }

    TEST_F (SliderPaintingTest, WideFaderThumbFollowsTheValueMirroredWhenInverted)
    {
        VL_Slider fader (param);
        fader.sliderStyle = juce::Slider::LinearHorizontal;
        fader.setBounds (0, 0, 100, 20);
        param->setNormalisedValue (0.25f, false, 0.0);

        // x = clamp (100 * 0.25, 6, 94) - 6 = 19: the thumb covers 19 to 31.
        auto image = renderOf (fader);
        EXPECT_EQ (image.getPixelAt (25, 10).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (75, 10).getAlpha(), 191);

        // Inverted, 0.25 is drawn at 0.75, so the thumb covers 69 to 81 and pixel 25 falls back to
        // the translucent track.
        param->setInverted (true);
        image = renderOf (fader);
        EXPECT_EQ (image.getPixelAt (25, 10).getAlpha(), 191);
        EXPECT_EQ (image.getPixelAt (75, 10).getAlpha(), 255);

        // At either end the thumb stays inside the slider.
        param->setInverted (false);
        param->setNormalisedValue (1.0f, false, 0.0);
        // At 1.0 the centre is clamped from 100 to 94, so the thumb covers 88 to 100 and pixel 93
        // is opaque.
        EXPECT_EQ (renderOf (fader).getPixelAt (93, 10).getAlpha(), 255);
    }
}
