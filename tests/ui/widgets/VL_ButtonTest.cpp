/*
 * Drives a VL_Button through direct mouseDown and mouseUp calls and checks what reaches its
 * parameter and the host, then how colours, glow, edges and icons turn out. The fixture gives the
 * parameter's value object a colour, builds the button on that parameter and counts the gestures
 * and values the host hears. Painting tests change the value object or the parameter and render
 * the button again. The last test covers buttons that have no parameter or no value object behind
 * them.
 */
#include "WidgetTestSupport.h"

#include "base/style/DrawingHelpers.h"
#include "ui/widgets/VL_Button.h"

namespace
{
    using juce::ModifierKeys;

    class ButtonTest  : public WidgetFixture
    {
    protected:
        void SetUp() override
        {
            // The base set-up comes first, because param is used right after it; the colour is set
            // before the button is built on the parameter.
            WidgetFixture::SetUp();
            param->getValueObject()->setColour (juce::Colour (0xc03060c0));
            button = std::make_unique<VL_Button> (param);
            button->setBounds (0, 0, 40, 30);
        }

        void TearDown() override
        {
            // Order matters: menus that a right click may have left open go first, then the
            // button, and last the fixture with the parameter the button points to.
            juce::PopupMenu::dismissAllActiveMenus();
            button.reset();
            WidgetFixture::TearDown();
        }

        void press (ModifierKeys mods = ModifierKeys::leftButtonModifier)
        {
            // Both points are the same, so the click involves no drag.
            button->mouseDown (mouseEventOn (*button, { 10, 10 }, { 10, 10 }, mods));
        }

        void release (ModifierKeys mods = ModifierKeys::leftButtonModifier)
        {
            button->mouseUp (mouseEventOn (*button, { 10, 10 }, { 10, 10 }, mods));
        }

        /** Values the host heard, each with whether the change was announced to it. */
        std::vector<float> heard() const    { return host.values; }

        std::unique_ptr<VL_Button> button;
    };

    TEST_F (ButtonTest, ToggleFlipsTheValueInsideOneGesturePerClick)
    {
        press();
        // The gesture opens on the press and closes only on the release, so the host sees the
        // value change within it.
        EXPECT_EQ (gesturesBegun(), 1);
        EXPECT_EQ (gesturesEnded(), 0);
        release();
        EXPECT_FLOAT_EQ (param->getUnitValue(), 1.0f);
        EXPECT_EQ (gesturesEnded(), 1);

        press();
        release();
        EXPECT_FLOAT_EQ (param->getUnitValue(), 0.0f);
        EXPECT_EQ (gesturesBegun(), 2);
        EXPECT_EQ (gesturesEnded(), 2);
    }

    TEST_F (ButtonTest, MomentaryHoldsTheValueWhilePressed)
    {
        button->setMomentary (true);
        // Momentary mode is also written to the parameter as MIDI mode 2, and switching it off
        // brings back mode 1.
        EXPECT_EQ (param->getMidiMode(), 2);

        press();
        EXPECT_FLOAT_EQ (param->getUnitValue(), 1.0f);
        release();
        EXPECT_FLOAT_EQ (param->getUnitValue(), 0.0f);

        // Stops the test here if the host heard nothing, as front and back are undefined on an
        // empty vector.
        ASSERT_FALSE (host.values.empty());
        EXPECT_EQ (host.values.front(), 1.0f);
        EXPECT_EQ (host.values.back(), 0.0f);
        EXPECT_EQ (gesturesBegun(), 1);
        EXPECT_EQ (gesturesEnded(), 1);

        button->setMomentary (false);
        EXPECT_EQ (param->getMidiMode(), 1);
    }

    TEST_F (ButtonTest, AMomentaryPressOnAnOnValueEndsItsGestureOnRelease)
    {
        button->setMomentary (true);
        // The value is already on before the press, so the press turns it off. The release must
        // still close the gesture, although the value is not in its usual pressed state.
        param->setNormalisedValue (1.0f, false, 0.0);

        press();
        EXPECT_FLOAT_EQ (param->getUnitValue(), 0.0f);
        release();

        EXPECT_EQ (gesturesBegun(), 1);
        EXPECT_EQ (gesturesEnded(), 1);
        EXPECT_FALSE ((bool) param->getValueObject()->gestureValue.getValue());
    }

    TEST_F (ButtonTest, LearnAndRightClicksLeaveTheValue)
    {
        const NoticeCapture notices;

        press (ModifierKeys::rightButtonModifier);
        release (ModifierKeys::rightButtonModifier);
        // Closes any menu the right click opened, so that it cannot interfere with the presses
        // that follow.
        juce::PopupMenu::dismissAllActiveMenus();

        param->startLearning();
        press();
        release();

        EXPECT_TRUE (param->isLearning());
        EXPECT_FLOAT_EQ (param->getUnitValue(), 0.0f);
        EXPECT_TRUE (host.gestures.empty());

        // The press and the release each select the parameter again.
        EXPECT_EQ (notices.notices, juce::StringArray ({ " Waiting for Midi ", " Waiting for Midi ", " Waiting for Midi " }));
    }

    //==============================================================================
    TEST_F (ButtonTest, ColoursAndGlowFollowTheParameter)
    {
        const juce::Colour c (0xc03060c0);
        // The on colour keeps the hue but has its alpha set to 96, half of the 192 (0xc0) in the
        // parameter's colour.
        EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), c.withAlpha ((juce::uint8) 96));
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), c);
        EXPECT_EQ (button->findColour (StyleSheet::schemeRaisedId), c);
        EXPECT_EQ (param->getGlow().radius, 0.0f);

        const NoticeCapture notices;
        param->startLearning();
        // The glow follows the learning state through the message loop, so messages have to run
        // before it is read.
        pumpMessages (20);
        EXPECT_EQ (param->getGlow().radius, 3.0f);
        EXPECT_EQ (param->getGlow().colour, juce::Colour (0xff008000));

        param->learnFromMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        // The parameter has now learnt a note, and learning again on it glows orange; the first
        // time, with nothing learnt, it was green.
        param->startLearning();
        pumpMessages (20);
        EXPECT_EQ (param->getGlow().colour, juce::Colour (0xffffa500));

        // The mappings are cleared first, so that the glow checked next stems from the automator
        // alone: the outline colour mixed half and half with blue.
        param->clearMappings();
        param->getOrCreateAutomator().setEnabled (true);
        button->refreshFromParam();
        EXPECT_EQ (param->getGlow().radius, 3.0f);
        EXPECT_EQ (param->getGlow().colour,
                   button->findColour (StyleSheet::schemeOutlineId).interpolatedWith (juce::Colour (0xff0000ff), 0.5f));

        param->getOrCreateAutomator().setEnabled (false);
        button->refreshFromParam();
        EXPECT_EQ (param->getGlow().radius, 0.0f);
        EXPECT_EQ (button->getComponentEffect(), nullptr);
    }

    TEST_F (ButtonTest, ConnectedEdgesDecideTheSquareProperty)
    {
        // The property is missing at first even though the edges already read 12: it is written
        // only when setConnectedEdges is called.
        EXPECT_FALSE (button->getProperties().contains ("square"));
        EXPECT_EQ (button->getConnectedEdges(), 12);

        // Any connected edge sets the property. The closing 0 shows that it is also taken back and
        // does not stick after 15.
        for (auto [edges, square] : { std::pair (0, false), { 1, true }, { 12, true }, { 15, true }, { 0, false } })
        {
            button->setConnectedEdges (edges);
            EXPECT_EQ ((bool) button->getProperties()["square"], square) << edges;
        }
    }

    //==============================================================================
    TEST_F (ButtonTest, PaintsTheOnIconWhileOnAndItsPathExists)
    {
        auto& vo = *param->getValueObject();
        vo.icon.path.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);          // the off icon: a square
        vo.icon.fill = juce::Colours::white;
        vo.secondIcon.path.addEllipse (0.0f, 0.0f, 10.0f, 10.0f);      // the on icon: a circle
        vo.secondIcon.fill = juce::Colours::white;
        button->setBounds (0, 0, 50, 50);

        // m = 10: the icon is fitted into (10, 10, 30, 30); a circle leaves that area's corners free.
        const auto showsSquare = [&]
        {
            const auto image = renderOf (*button);
            // A square covers both pixels alike. The pixel (14, 14) reaches about 15.6 from the
            // centre (25, 25), past a circle's radius of 15, so a circle cannot cover it fully and
            // it differs from the middle.
            return near (image.getPixelAt (14, 14), image.getPixelAt (25, 25), 2);
        };

        EXPECT_TRUE (showsSquare());

        param->setNormalisedValue (1.0f, false, 0.0);
        EXPECT_FALSE (showsSquare());

        // The value is still on, but with an empty second path the button must fall back to the
        // first icon instead of showing none.
        vo.secondIcon.path.clear();
        EXPECT_TRUE (showsSquare());
    }

    TEST_F (ButtonTest, WithoutIconTheNameShowsOnButtonsAboveNinePixels)
    {
        param->getValueObject()->setColour (juce::Colour (0x00000000));
        button->setBounds (0, 0, 60, 30);
        const auto named = renderOf (*button);

        juce::Image bodyOnly (juce::Image::ARGB, 60, 30, true);
        {
            juce::Graphics g (bodyOnly);
            drawButtonShape (g, *button, false, false, false);
        }
        // Anything beyond the plain body must be the name, as no icon was set.
        EXPECT_FALSE (samePixels (named, bodyOnly));

        button->setBounds (0, 0, 9, 40);
        EXPECT_TRUE (isBlank (renderOf (*button)));   // too small for a body, no room for the name
    }

    TEST_F (ButtonTest, IconBrightnessKeepsClearOfTheScheme)
    {
        for (auto colour : { juce::Colour (0xff101010), juce::Colour (0xfff0f0f0), juce::Colour (0x00000000) })
        {
            param->getValueObject()->setColour (colour);

            sheet.setSeedColour (juce::Colour (0.6f, 0.5f, 0.1f, 1.0f), 1.0f, 0.0f);
            // Against a dark seed of brightness 0.1 the icon must be light, and against a light
            // one of 0.9 dark, whatever the parameter's colour. The slack covers 8-bit channels:
            // 0.75 is stored as 191 / 255 = 0.7490, and 0.25 as 64 / 255 = 0.2510.
            EXPECT_GE (button->getIconColour().getBrightness(), 0.75f - 1.0e-3f) << colour.toString();

            sheet.setSeedColour (juce::Colour (0.6f, 0.5f, 0.9f, 1.0f), 1.0f, 0.0f);
            EXPECT_LE (button->getIconColour().getBrightness(), 0.25f + 1.0e-3f) << colour.toString();
        }
    }

    TEST_F (ButtonTest, ANullParameterOrOneWithoutValueObjectLeavesAnInertButton)
    {
        auto& bare = processor.add (std::make_unique<MidiParam> ("Bare", juce::NormalisableRange<float> (0.0f, 1.0f)));
        bare.setValueObject (nullptr);

        // The cast gives both list entries the same pointer type, which a bare nullptr would not.
        for (auto* p : { (MidiParam*) nullptr, &bare })
        {
           #if JUCE_DEBUG
            // Skipping returns from the test on the first pass, so in debug builds no inert button
            // is ever constructed.
            GTEST_SKIP() << "the constructor asserts in debug builds";
           #endif
            VL_Button inert (p);
            inert.setBounds (0, 0, 40, 30);
            // Clicks, a refresh and painting must all get by without a parameter or value object,
            // and leave the image blank.
            inert.mouseDown (mouseEventOn (inert, { 5, 5 }, { 5, 5 }));
            inert.mouseUp (mouseEventOn (inert, { 5, 5 }, { 5, 5 }));
            inert.refreshFromParam();
            EXPECT_TRUE (isBlank (renderOf (inert)));
        }
    }
}
