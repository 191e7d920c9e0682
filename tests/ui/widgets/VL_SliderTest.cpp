/*
 * Checks how VL_Slider turns mouse, keyboard and parameter changes into values, host gestures,
 * label text and MIDI learning. The first group of tests calls the mouse handlers directly with
 * made-up events and reads the result from the parameter and from what the host fixture recorded.
 * The second group puts a knob and a fader into a real window and works them through UserInput,
 * for behaviour that needs focus, menus or elapsed time. Change messages and timers run on the
 * message loop, so a test pumps messages before it checks an effect that arrives that way. Sliders
 * are bound to parameters they do not own, so the teardowns delete them before the base fixture is
 * taken down.
 */
#include "base/style/DrawingHelpers.h"
#include "WidgetTestSupport.h"

#include "plugin/frame/ObjectWithParamArray.h"
#include "support/UserInput.h"
#include "ui/widgets/MidiLearnRequest.h"
#include "ui/widgets/VL_Slider.h"

namespace
{
    using juce::ModifierKeys;

    /** Counts the change messages a parameter sends. */
    struct ChangeCounter  : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override    { ++calls; }
        int calls = 0;
    };

    class SliderTest  : public WidgetFixture
    {
    protected:
        void SetUp() override
        {
            WidgetFixture::SetUp();
            slider = std::make_unique<VL_Slider> (param);
        }

        void TearDown() override
        {
            // A menu still open from a right click is dismissed first, while the slider it belongs
            // to exists, and the slider goes before the fixture's parameter.
            juce::PopupMenu::dismissAllActiveMenus();
            slider.reset();
            WidgetFixture::TearDown();
        }

        // Remembers where the button went down, because drag and release must report that point as
        // the start of their event; call it before either of them.
        void press (juce::Point<float> at, ModifierKeys mods = ModifierKeys::leftButtonModifier)
        {
            down = at;
            slider->mouseDown (mouseEventOn (*slider, at, at, mods));
        }

        void drag (juce::Point<float> to)       { slider->mouseDrag (mouseEventOn (*slider, to, down)); }
        void release (juce::Point<float> at)    { slider->mouseUp (mouseEventOn (*slider, at, down)); }

        // The release carries the same modifiers as the press, unlike release(), which passes none
        // of its own.
        void click (juce::Point<float> at, ModifierKeys mods = ModifierKeys::leftButtonModifier)
        {
            press (at, mods);
            slider->mouseUp (mouseEventOn (*slider, at, at, mods));
        }

        std::unique_ptr<VL_Slider> slider;
        juce::Point<float> down;
    };

    //==============================================================================
    struct DragCase
    {
        const char* name;
        int width, height;
        juce::Slider::SliderStyle style;
        float start;
        juce::Point<float> press;
        std::vector<juce::Point<float>> path;
        float expected;
    };

    // Bars and knobs in the table share this style, so in those rows width and height alone decide
    // how a press is taken.
    const auto rotary = juce::Slider::RotaryHorizontalVerticalDrag;

    // Bars and faders take the value from the position: 15 / 60 = 0.25, 1 - 15 / 30 = 0.5 and 1 -
    // 25 / 100 = 0.75. Knobs add the movement to the start, with 300 pixels for the full range and
    // right or up counting as positive: 60 pixels right turn 0.2 into 0.4, and 150 right with 150
    // down add up to nothing.
    const DragCase dragCases[]
    {
        { "wide bar jumps to the click",        60, 20, rotary, 0.8f, { 15, 10 }, {}, 0.25f },
        { "tall shape drags as a vertical bar", 20, 30, rotary, 0.9f, { 10, 15 }, {}, 0.5f },
        { "knob click without movement",        40, 40, rotary, 0.4f, { 20, 20 }, {}, 0.4f },
        { "knob right and down cancel",         40, 40, rotary, 0.4f, { 20, 20 }, { { 170, 20 }, { 170, 170 } }, 0.4f },
        { "knob 300 px up reaches the end",     40, 40, rotary, 0.0f, { 20, 20 }, { { 20, -130 }, { 20, -280 } }, 1.0f },
        { "knob stays clamped beyond the end",  40, 40, rotary, 0.0f, { 20, 20 }, { { 20, -280 }, { 20, -500 } }, 1.0f },
        { "knob right raises",                  40, 40, rotary, 0.2f, { 20, 20 }, { { 80, 20 } }, 0.4f },
        { "vertical fader maps from the bottom", 30, 100, juce::Slider::LinearVertical, 0.1f, { 15, 25 }, {}, 0.75f },
    };

    TEST_F (SliderTest, ShapeDecidesHowAPressAndDragMoveTheValue)
    {
        for (const auto& c : dragCases)
        {
            SCOPED_TRACE (c.name);
            // One slider serves all rows, so style, size and start value are set anew each time
            // and nothing carries over from the row before.
            slider->sliderStyle = c.style;
            slider->setBounds (0, 0, c.width, c.height);
            param->setNormalisedValue (c.start, false, 0.0);

            press (c.press);

            for (auto point : c.path)
                drag (point);

            // The button comes up where the path ended, so the release itself adds no movement.
            release (c.path.empty() ? c.press : c.path.back());
            EXPECT_NEAR (param->getValue(), c.expected, 1.0e-5f);
        }
    }

    TEST_F (SliderTest, ABoundParameterCanBeSwappedAndMayGoFirst)
    {
        auto other = std::make_unique<MidiParam> ("Resonance", juce::NormalisableRange<float> (0.0f, 1.0f));
        slider->setSize (60, 20);
        slider->updateNameLabel();

        slider->setParameter (other.get());
        EXPECT_EQ (slider->getMidiParam(), other.get());
        EXPECT_TRUE (slider->isEnabled());
        ASSERT_NE (slider->getNameLabel(), nullptr);

        MidiParam bare ("Bare", juce::NormalisableRange<float> (0.0f, 1.0f));
        // A parameter without a value object can still be bound; the slider then goes by the name
        // "none".
        bare.setValueObject (nullptr);
        slider->setParameter (&bare);
        EXPECT_EQ (slider->getName(), "none");

        // A parameter deleted under the slider is not touched by paint, mouse or re-binding.
        slider->setParameter (other.get());
        other.reset();
        renderOf (*slider);
        click ({ 30.0f, 10.0f });
        // Binding back to the fixture's parameter also makes sure that the slider no longer refers
        // to the local one when the test ends.
        slider->setParameter (param);
        EXPECT_EQ (slider->getMidiParam(), param);
    }

    TEST_F (SliderTest, LabelLayoutFollowsTheShape)
    {
        slider->setVisible (true);

        // Each pair holds the slider's bounds and the label bounds expected for them. On bars the
        // label covers the whole slider; on the 40 x 40 knob it is a strip 12 pixels high, 5
        // pixels from the top.
        const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> cases[]
        {
            { { 0, 0, 60, 20 }, { 0, 0, 60, 20 } },
            { { 0, 0, 20, 30 }, { 0, 0, 20, 30 } },
            { { 0, 0, 40, 40 }, { 0, 5, 40, 12 } },
            { { 0, 0, 22, 15 }, { 0, 0, 22, 15 } },     // a strip too low for a knob
        };

        for (const auto& [bounds, label] : cases)
        {
            slider->setBounds (bounds);
            ASSERT_NE (slider->getNameLabel(), nullptr);
            EXPECT_EQ (slider->getNameLabel()->getBounds(), label) << bounds.toString();
            EXPECT_EQ (slider->getNameLabel()->getText(), "Cutoff");
        }

        // A height of 10 is raised to 13 while position and width are kept, so callers cannot rely
        // on getting the height they asked for.
        slider->setBounds (5, 5, 40, 10);
        EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (5, 5, 40, 13));

        // The flag overrides the proportions: 60 x 20 is a wide bar in the first case above.
        slider->alwaysKnob = true;
        slider->setBounds (0, 0, 60, 20);
        EXPECT_EQ (slider->getShape(), VL_Slider::Shape::square);
    }

    //==============================================================================
    TEST_F (SliderTest, EveryGestureBegunIsEndedOnce)
    {
        slider->setBounds (0, 0, 40, 40);
        const juce::Point<float> centre (20, 20);

        press (centre);
        drag ({ 40, 10 });
        release ({ 40, 10 });
        EXPECT_EQ (gesturesBegun(), 1);
        EXPECT_EQ (gesturesEnded(), 1);

        // A double-click as the framework delivers it: press, release, press, double-click, release.
        click (centre);
        press (centre);
        slider->mouseDoubleClick (mouseEventOn (*slider, centre, centre, ModifierKeys::leftButtonModifier, 2));
        release (centre);
        EXPECT_EQ (gesturesBegun(), 3);
        EXPECT_EQ (gesturesEnded(), 3);

        // Losing the focus in mid-press and the release that follows could each end the gesture;
        // the count may rise by just one.
        press (centre);
        slider->focusLost (juce::Component::focusChangedByMouseClick);
        release (centre);
        EXPECT_EQ (gesturesBegun(), 4);
        EXPECT_EQ (gesturesEnded(), 4);
    }

    TEST_F (SliderTest, CtrlRightAndLearnClicksBeginNoGesture)
    {
        slider->setBounds (0, 0, 40, 40);
        slider->setVisible (true);
        param->setNormalisedValue (0.3f, false, 0.0);

        // Ctrl with the left button opens the label's editor. It is closed with its contents
        // discarded, so that no typed value can reach the parameter before the check below.
        click ({ 20, 20 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier));
        if (auto* label = slider->getNameLabel())
            label->hideEditor (true);

        click ({ 20, 20 }, ModifierKeys::rightButtonModifier);

        const NoticeCapture notices;
        // While a learn is waiting, a click selects the parameter instead of moving it, so the
        // value must still be 0.3 at the end.
        param->startLearning();
        click ({ 5, 5 });

        EXPECT_TRUE (host.gestures.empty());
        EXPECT_FLOAT_EQ (param->getValue(), 0.3f);
    }

    TEST_F (SliderTest, DoubleClickSetsTheDefaultThroughTheDisplaySkew)
    {
        auto& skewed = processor.add (std::make_unique<MidiParam> ("Skewed", juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 0.5f)));
        // The default is 0.25 in the parameter's own units. With a skew of 0.5 its normalised
        // place is 0.25 to the power of 0.5, so the double-click must set 0.5 and not 0.25.
        skewed.setDefaultValue (0.25f, true);
        VL_Slider knob (&skewed);
        knob.setBounds (0, 0, 40, 40);

        knob.mouseDoubleClick (mouseEventOn (knob, { 20, 20 }, { 20, 20 }, ModifierKeys::leftButtonModifier, 2));
        EXPECT_NEAR (skewed.getValue(), std::sqrt (0.25f), 1.0e-5f);
    }

    //==============================================================================
    TEST_F (SliderTest, CtrlClickTypesIntoTheLabelOnlyWhileItShows)
    {
        slider->setBounds (0, 0, 40, 40);
        param->setNormalisedValue (0.3f, false, 0.0);

        slider->setVisible (true);
        press ({ 20, 20 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier));
        auto* label = slider->getNameLabel();
        ASSERT_NE (label, nullptr);
        auto* editor = label->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "0.30");

        editor->setText ("0.6");
        // Passing false keeps the editor's contents, so closing it commits 0.6. No host gesture is
        // expected for a typed value.
        label->hideEditor (false);
        EXPECT_NEAR (param->getUnitValue(), 0.6f, 1.0e-6f);
        EXPECT_TRUE (host.gestures.empty());

        slider->setVisible (false);
        press ({ 20, 20 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier));
        // The label object outlives hiding the slider, so the same pointer can be asked whether an
        // editor was opened.
        EXPECT_EQ (label->getCurrentTextEditor(), nullptr);
    }

    struct TypedCase
    {
        const char* units;
        const char* text;
        float expected;         // the unit value afterwards; the start value is 0.3
    };

    // Ratios are stored as 1 - 1 / n, so "4" and "4:1" both give 0.75. Text that is no number, or
    // that carries a unit other than the parameter's, leaves 0.3 in place. Empty text means 0 for
    // a plain number but changes nothing for a ratio.
    const TypedCase typedCases[]
    {
        { ":1", "4", 0.75f },
        { ":1", "0", 0.3f },             // a ratio of 0 has no value
        { ":1", "", 0.3f },
        { ":1", "-", 0.3f },
        { "", "4x", 0.3f },
        { "", "", 0.0f },
        { "", "0.6", 0.6f },
        { "", "abc", 0.3f },
        { "", "\xc3\xbc", 0.3f },
        { "dB", "-0.2 dB", 0.0f },       // the unit may stay; the value is clamped
        { "dB", "0.6dB", 0.6f },
        { "dB", "0.6 kHz", 0.3f },
        { ":1", "4:1", 0.75f },
    };

    TEST_F (SliderTest, TypedTextBecomesAValueOrNothing)
    {
        for (const auto& c : typedCases)
        {
            SCOPED_TRACE (std::string (c.text) + " in " + c.units);
            param->setUnits (c.units);
            // Starting again from 0.3 tells a rejected text from one that was accepted, as none of
            // the accepted rows ends on that number.
            param->setUnitValue (0.3f);

            // One row holds a two-byte UTF-8 character, which the plain String constructor for
            // char pointers does not accept.
            slider->applyTypedValue (juce::String::fromUTF8 (c.text));
            EXPECT_NEAR (param->getUnitValue(), c.expected, 1.0e-6f);
        }
    }

    // Looks just at whether the result is finite, not at which value is chosen. 400 nines are
    // beyond the range of a double, and "0.000" as a ratio would mean dividing by zero.
    TEST_F (SliderTest, NoTypedTextWritesANonFiniteValue)
    {
        const juce::String texts[] { "-", "--", ".", "1-2", "-.", juce::String::repeatedString ("9", 400),
                                     "-" + juce::String::repeatedString ("9", 400), "0.000", "1e5" };

        for (auto units : { "", ":1" })
        {
            param->setUnits (units);

            for (const auto& text : texts)
            {
                param->setUnitValue (0.3f);
                slider->applyTypedValue (text);
                EXPECT_TRUE (std::isfinite (param->getUnitValue())) << text;
                // The normalised value is checked as well, since a finite unit value alone would
                // not show that the conversion stayed finite.
                EXPECT_TRUE (std::isfinite (param->getValue())) << text;
            }
        }
    }

    //==============================================================================
    TEST_F (SliderTest, LearnClickSelectsTheParameterAndShowsTheGlow)
    {
        slider->setBounds (0, 0, 40, 40);
        param->setNormalisedValue (0.3f, false, 0.0);
        EXPECT_EQ (param->getGlow().radius, 0.0f);
        EXPECT_EQ (slider->getComponentEffect(), nullptr);

        const NoticeCapture notices;
        param->startLearning();
        // The slider follows the parameter through change messages, so its effect is there only
        // after the message loop has run.
        pumpMessages (20);
        EXPECT_EQ (param->getGlow().radius, 3.0f);
        EXPECT_EQ (param->getGlow().colour, juce::Colour (0xff008000));
        // The slider draws its own copy of the parameter's glow, which cannot go before it.
        const auto* shown = dynamic_cast<const MidiGlowEffect*> (slider->getComponentEffect());
        ASSERT_NE (shown, nullptr);
        EXPECT_NE (shown, &param->getGlow());
        EXPECT_EQ (shown->radius, 3.0f);
        EXPECT_EQ (shown->colour, juce::Colour (0xff008000));

        // Registered after the messages above were delivered, so the count covers the click alone.
        ChangeCounter changes;
        param->addChangeListener (&changes);
        const auto noticesBefore = notices.notices.size();

        click ({ 20, 20 });
        pumpMessages (20);

        // The click leaves the learn waiting and the value alone, but announces the parameter
        // again with one change message and one more notice.
        EXPECT_TRUE (param->isLearning());
        EXPECT_FLOAT_EQ (param->getValue(), 0.3f);
        EXPECT_EQ (changes.calls, 1);
        ASSERT_EQ (notices.notices.size(), noticesBefore + 1);
        EXPECT_EQ (notices.notices[noticesBefore], " Waiting for Midi ");

        // With a controller already mapped, the next wait glows orange instead of green.
        param->learnFromMessage (juce::MidiMessage::controllerEvent (1, 7, 64));
        param->startLearning();
        pumpMessages (20);
        EXPECT_EQ (param->getGlow().colour, juce::Colour (0xffffa500));

        // The menu callback also ends the wait, which shows in the radius going back to 0.
        triggerMenuCallback (222, *param);
        pumpMessages (20);
        EXPECT_EQ (param->getGlow().radius, 0.0f);
        param->removeChangeListener (&changes);
    }

    //==============================================================================
    TEST_F (SliderTest, EnabledExactlyWhileTheParameterIsActive)
    {
        slider->setBounds (0, 0, 40, 40);
        param->setControlsEnabled (false);
        pumpMessages (20);
        EXPECT_FALSE (slider->isEnabled());

        // A press wakes it; one that opens no gesture puts it back to sleep on release.
        press ({ 20, 20 }, ModifierKeys::rightButtonModifier);
        EXPECT_TRUE (slider->isEnabled());
        release ({ 20, 20 });
        EXPECT_FALSE (slider->isEnabled());

        // A drag keeps it awake until the next refresh.
        press ({ 20, 20 });
        drag ({ 30, 20 });
        release ({ 30, 20 });
        EXPECT_TRUE (slider->isEnabled());
        // Calling the refresh directly brings the slider back in line with the parameter, whose
        // controls are still disabled.
        slider->refreshFromParam();
        EXPECT_FALSE (slider->isEnabled());

        param->setControlsEnabled (true);
        pumpMessages (20);
        EXPECT_TRUE (slider->isEnabled());
    }

    TEST_F (SliderTest, ADisabledParentMakesTheSliderInert)
    {
        juce::Component panel;
        panel.addAndMakeVisible (*slider);
        slider->setBounds (0, 0, 60, 20);
        param->setNormalisedValue (0.6f, false, 0.0);
        // The slider's own flag stays set here; isEnabled() in JUCE also asks the parents, so the
        // disabled panel is enough to stop the mouse and to halve the alpha to 128.
        panel.setEnabled (false);

        press ({ 15, 10 });
        drag ({ 30, 10 });
        release ({ 30, 10 });
        slider->mouseDoubleClick (mouseEventOn (*slider, { 15, 10 }, { 15, 10 }));

        EXPECT_TRUE (host.gestures.empty());
        EXPECT_FLOAT_EQ (param->getValue(), 0.6f);

        renderOf (*slider);
        EXPECT_EQ (slider->getFillColour().getAlpha(), 128);
        // The panel is local while the slider belongs to the fixture, so the child is detached
        // before the panel goes.
        panel.removeChildComponent (slider.get());
    }

    TEST_F (SliderTest, WithoutAValueObjectTheMouseAndRefreshDoNothing)
    {
        slider->setBounds (0, 0, 60, 20);
        // Without a value object there is nothing to read or write, so the handlers must return
        // early and leave the host without a gesture or a value.
        param->setValueObject (nullptr);

        press ({ 30, 10 });
        drag ({ 50, 10 });
        release ({ 50, 10 });
        slider->mouseDoubleClick (mouseEventOn (*slider, { 5, 5 }, { 5, 5 }));
        slider->refreshFromParam();

        EXPECT_TRUE (host.gestures.empty());
        EXPECT_TRUE (host.values.empty());
    }

    TEST_F (SliderTest, ALinkedValueObjectIsSharedAndEnablesTheSlider)
    {
        VL_Slider placeholder (nullptr);
        EXPECT_FALSE (placeholder.hasParameter());
        EXPECT_EQ (placeholder.getName(), "none");

        placeholder.setEnabled (false);
        // Linking gives the placeholder something to control, which also lifts the disabled state
        // set just before.
        placeholder.linkValueObject (param->getValueObject());
        EXPECT_TRUE (placeholder.hasParameter());
        EXPECT_TRUE (placeholder.isEnabled());

        // The value is written through one parameter and read through the slider's, which shows
        // that both use the same object and not a copy.
        param->setUnitValue (0.7f);
        EXPECT_FLOAT_EQ (placeholder.getMidiParam()->getUnitValue(), 0.7f);
    }

    //==============================================================================
    /** A slider that counts its paints. */
    struct CountingSlider  : public VL_Slider
    {
        using VL_Slider::VL_Slider;
        // Counts first and then paints as usual, so the slider behaves like a normal one on the
        // desktop.
        void paint (juce::Graphics& g) override     { ++paints; VL_Slider::paint (g); }
        int paints = 0;
    };

    TEST_F (SliderTest, TheTimerRepaintsOnlyWhileAutomationPlays)
    {
        juce::Component window;
        CountingSlider knob (param);
        window.addAndMakeVisible (knob);
        knob.setBounds (0, 0, 60, 60);
        // In a corner of the display, where windows of other tests rarely cover and expose it.
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        // The window is 60 pixels square and placed 70 from the right and bottom edges, which
        // leaves a margin of 10.
        window.setBounds (area.getRight() - 70, area.getBottom() - 70, 60, 60);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        // The window manager maps the window in its own time: its first exposures come first.
        pumpMessagesUntil ([&knob] { return knob.paints > 0; }, 5000);
        UserInput::waitUntilSettled (window);
        pumpMessages (200);

        // The timer would repaint about nine times in 300 ms; one stray exposure is allowed for.
        knob.paints = 0;
        pumpMessages (300);
        EXPECT_LE (knob.paints, 1);

        param->getOrCreateAutomator().setEnabled (true);
        knob.paints = 0;
        pumpMessages (300);
        // Three is far below the nine or so expected, so a slow or busy machine does not fail the
        // test.
        EXPECT_GE (knob.paints, 3);

        param->getOrCreateAutomator().setEnabled (false);
        window.removeFromDesktop();
    }
}

namespace
{
    /** A knob on the desktop as a panel shows it: a parameter in decibels, in a window the
        window system has given the focus.
    */
    class SliderInWindowTest  : public WidgetFixture
    {
    protected:
        void SetUp() override
        {
            WidgetFixture::SetUp();
            // The processor keeps the parameter; the fixture holds a plain pointer to it. The odd
            // start value makes the shown "34 dB" differ from the exact one.
            gain = &processor.add (std::make_unique<MidiParam> ("Gain", juce::NormalisableRange<float> (0.0f, 60.0f)));
            gain->setUnits ("dB");
            gain->setUnitValue (34.345f);

            // As on the panels: re-linkable controls, which refresh their label on every change.
            knob = std::make_unique<VL_Slider> (gain);
            knob->alwaysKnob = true;
            knob->paramOwner = &owner;
            window.addAndMakeVisible (*knob);
            knob->setBounds (10, 10, 44, 44);

            fader = std::make_unique<VL_Slider> (param);
            fader->sliderStyle = juce::Slider::LinearVertical;
            fader->paramOwner = &owner;
            window.addAndMakeVisible (*fader);
            fader->setBounds (64, 10, 40, 110);

            // The window size leaves a margin of 10 around the controls: the fader ends at x = 104
            // and y = 120. If an assertion fails here, GoogleTest skips the test body but still
            // runs TearDown.
            ASSERT_TRUE (UserInput::showInWindow (window, { 200, 200, 114, 130 }));
            // The label may still show the value after the changes above; the tests start once it
            // shows the name.
            ASSERT_TRUE (pumpMessagesUntil ([this] { return label().getText() == "Gain"; }, 3000));
        }

        void TearDown() override
        {
            window.removeFromDesktop();
            knob.reset();
            fader.reset();
            WidgetFixture::TearDown();
        }

        // Dereferences the label without a check, so it may be used only while the knob exists and
        // has its label.
        NameAndValueLabel& label()      { return *knob->getNameLabel(); }

        static constexpr float enlarged = 4.0f;

        MidiParam* gain = nullptr;
        ObjectWithParamArray owner;
        juce::Component window;
        std::unique_ptr<VL_Slider> knob, fader;
    };
}

TEST_F (SliderInWindowTest, CtrlClickOffersTheValueAsShownAndTheNameComesBackAfterAnyText)
{
    UserInput::click (*knob, { 22, 30 }, juce::ModifierKeys::ctrlModifier);
    auto* editor = label().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "34 dB");

    // The text fits the editor in the font it is drawn with.
    const auto room = editor->getWidth() - 2 * editor->getLeftIndent();
    EXPECT_LE (editor->getFont().getStringWidthFloat (editor->getText()), (float) room);
    EXPECT_GE (editor->getFont().getHeight(), smallestTextHeight);
    EXPECT_LE (editor->getFont().getHeight(), (float) editor->getHeight());
    UserInput::saveScreenshot (window, "slider-typed-value-editor", enlarged);

    // Return on the offered text keeps the exact value rather than the shown rounding.
    UserInput::press (window, juce::KeyPress (juce::KeyPress::returnKey));
    // The editor offered "34 dB"; reading that back as typed input would have moved the value to
    // 34.
    EXPECT_FLOAT_EQ (gain->getUnitValue(), 34.345f);

    struct Entry { const char* text; float value; const char* shown; };

    // Each entry waits for the name to come back, so no two clicks make a double-click.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return label().getText() == "Gain"; }, 3000));

    // The rows build on each other: "abc" keeps the exact start value, "1000" is clamped to 60,
    // and its second entry changes nothing yet must still show the value and then the name. "-3
    // dB" is clamped to 0, and empty text sets 0.
    for (const auto& e : { Entry { "abc", 34.345f, "34 dB" }, { "1000", 60.0f, "60 dB" }, { "1000", 60.0f, "60 dB" },
                           { "-3 dB", 0.0f, "0 dB" }, { "20 dB", 20.0f, "20 dB" }, { "", 0.0f, "0 dB" } })
    {
        UserInput::click (*knob, { 22, 30 }, juce::ModifierKeys::ctrlModifier);
        ASSERT_NE (label().getCurrentTextEditor(), nullptr) << e.text;
        // The offered text is selected when the editor opens, so one backspace clears it. The
        // empty entry depends on this, as typing nothing would leave the old text in place.
        UserInput::press (window, juce::KeyPress (juce::KeyPress::backspaceKey));
        UserInput::type (window, e.text);
        UserInput::press (window, juce::KeyPress (juce::KeyPress::returnKey));

        EXPECT_EQ (label().getCurrentTextEditor(), nullptr) << e.text;
        EXPECT_FLOAT_EQ (gain->getUnitValue(), e.value) << e.text;
        EXPECT_EQ (label().getText(), e.shown) << e.text;
        EXPECT_TRUE (pumpMessagesUntil ([this] { return label().getText() == "Gain"; }, 3000)) << e.text;
    }

    UserInput::saveScreenshot (window, "slider-after-typed-value", enlarged);
}

TEST_F (SliderInWindowTest, DraggingShowsTheValueForASecondThenTheName)
{
    struct Case { VL_Slider* slider; juce::Point<int> from, to; const char* name; const char* shown; };

    // The knob moves up 60 of 300 pixels, a fifth of its 60 dB range: 34.345 + 12 is shown as "46
    // dB". The fader takes the final position, 1 - 23 / 110 = 0.79, and its text ends in a space
    // because no unit follows.
    for (const auto& c : { Case { knob.get(), { 22, 30 }, { 22, -30 }, "Gain", "46 dB" },
                           Case { fader.get(), { 20, 100 }, { 20, 23 }, "Cutoff", "0.79 " } })
    {
        auto& label = *c.slider->getNameLabel();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return label.getText() == c.name; }, 3000));

        // The button is still held after this call, so the first checks see the label in the
        // middle of the drag.
        UserInput::drag (*c.slider, c.from, c.to, false);
        EXPECT_EQ (label.getText(), c.shown) << c.name;
        EXPECT_TRUE (label.isShowingValue()) << c.name;
        UserInput::saveScreenshot (window, juce::String ("slider-dragged-") + c.name, 3.0f);

        UserInput::release (*c.slider, c.to);
        EXPECT_EQ (label.getText(), c.shown) << c.name;
        // Half the time after the release the value must still be there; the name then has a full
        // period more to return, which allows for a slow message loop.
        pumpMessages (NameAndValueLabel::valueShownMs / 2);
        EXPECT_EQ (label.getText(), c.shown) << c.name;
        EXPECT_TRUE (pumpMessagesUntil ([&] { return label.getText() == c.name; }, NameAndValueLabel::valueShownMs)) << c.name;
    }
}

TEST_F (SliderInWindowTest, APendingLearnShowsUntilItEndsAndEscOrAPressElsewhereCancelsIt)
{
    const auto learnedBefore = juce::MidiMessage::controllerEvent (1, 7, 64);
    // An earlier mapping is needed to show that a cancelled wait neither removes nor replaces what
    // was learned before.
    gain->learnFromMessage (learnedBefore);
    ASSERT_EQ (gain->getNumMappings(), 1);

    // Starts a learn the way a user does. Pointing at the first item opens its submenu, and the
    // pause gives that time to appear before an entry in it is chosen.
    const auto startLearning = [this]
    {
        UserInput::rightClick (*knob, { 22, 30 });
        ASSERT_NE (UserInput::pointAtMenuItem ("Midi Learn"), nullptr);
        pumpMessages (300);
        ASSERT_TRUE (UserInput::chooseMenuItem ("Add Midi Trigger"));
        ASSERT_TRUE (gain->isLearning());
        ASSERT_NE (PendingLearn::getCurrent(), nullptr);
    };

    // Long after a notice would have faded, the wait still shows: the notice and the glow.
    startLearning();
    pumpMessages (DisplayWindow::fadeMilliseconds + 1500);
    ASSERT_NE (PendingLearn::getCurrent(), nullptr);
    auto* notice = PendingLearn::getCurrent()->getNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_TRUE (notice->isShowing());
    EXPECT_TRUE (notice->isStaying());
    EXPECT_EQ (notice->getText(), " Waiting for Midi ");
    EXPECT_NE (knob->getComponentEffect(), nullptr);
    UserInput::saveScreenshot (*notice, "midi-learn-waiting-notice");
    UserInput::saveScreenshot (window, "midi-learn-waiting-glow", 3.0f);

    // The notice deletes itself once it has faded, so a SafePointer, which turns null at that
    // moment, is used to wait for it; a plain pointer would dangle.
    const juce::Component::SafePointer<DisplayWindow> fading (notice);
    UserInput::press (window, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (gain->isLearning());
    EXPECT_EQ (PendingLearn::getCurrent(), nullptr);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return fading == nullptr; }, DisplayWindow::fadeMilliseconds + 1000));
    EXPECT_EQ (gain->getNumMappings(), 1);

    // A press on the control itself selects it again; one anywhere else ends the wait.
    startLearning();
    UserInput::click (*knob, { 22, 30 });
    EXPECT_TRUE (gain->isLearning());
    UserInput::click (*fader, { 20, 100 });
    EXPECT_FALSE (gain->isLearning());
    EXPECT_EQ (PendingLearn::getCurrent(), nullptr);
    // The number of mappings alone would not reveal a replaced one, so the stored message is
    // compared by its description.
    EXPECT_EQ (gain->getMappings().getFirst().message.getDescription(), learnedBefore.getDescription());

    // A message learned ends the wait on its own.
    startLearning();
    gain->learnFromMessage (juce::MidiMessage::controllerEvent (1, 9, 64));
    // The wait is cleared up through the message loop and not inside the call, hence the pumping
    // before the count is checked.
    EXPECT_TRUE (pumpMessagesUntil ([] { return PendingLearn::getCurrent() == nullptr; }, 1000));
    EXPECT_EQ (gain->getNumMappings(), 2);
}
