#include "ViewLifetimeChecks.h"

#include "params/model/ParameterTestSupport.h"
#include "support/GuiTestSupport.h"
#include "support/UserInput.h"
#include "ui/params/ParameterEditor.h"
#include "ui/widgets/PendingLearn.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_Slider.h"

namespace
{
    /** A parameter of its own that a test deletes while controls on it are open, in the program's
        style sheet.
    */
    class ParameterControlLifetimes  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();

            // A menu an earlier test closed stays modal until its window has gone.
            ASSERT_TRUE (pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        }

        /** Right-clicks the slider and rests the pointer on an item of the menu it opens. A window
            manager still settling the new window may take the first click for itself; the click
            is then made again, three times at most.
        */
        static juce::Component* openSliderMenuAt (VL_Slider& slider, const juce::String& itemText)
        {
            constexpr int clicks = 3, menuShowsWithinMs = 1000;

            for (int i = 0; i < clicks; ++i)
            {
                // The menu opens at the system pointer.
                juce::Desktop::setMousePosition (slider.getScreenBounds().getCentre());
                UserInput::rightClick (slider, slider.getLocalBounds().getCentre());

                if (pumpMessagesUntil ([&] { return UserInput::findMenuItem (itemText) != nullptr; }, menuShowsWithinMs))
                    return UserInput::pointAtMenuItem (itemText);
            }

            return nullptr;
        }

        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            PendingLearn::cancel();
            pumpMessages (50);
            InstalledStyleSheet::TearDown();
        }

        std::unique_ptr<MidiParam> param { std::make_unique<MidiParam> ("Cutoff", juce::NormalisableRange<float> (0.0f, 1.0f)) };
        NoticeCapture notices;
    };

    /** A window's worth of controls, as an editor holds them: one slider on the parameter. */
    struct SliderEditor  : public juce::Component
    {
        explicit SliderEditor (MidiParam& parameter) : slider (&parameter)
        {
            addAndMakeVisible (slider);
        }

        void resized() override     { slider.setBounds (20, 20, 60, 60); }

        VL_Slider slider;
    };
}

TEST_F (ParameterControlLifetimes, ALearningSliderWhoseParameterGoesDrawsNoFreedGlow)
{
    SliderEditor editor (*param);
    ASSERT_TRUE (UserInput::showInWindow (editor, { 60, 60, 100, 100 }));
    auto& slider = editor.slider;

    param->startLearning();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return slider.getComponentEffect() != nullptr; }));
    UserInput::saveScreenshot (editor, "lifetime-slider-learning");

    // The parameter goes; a repaint comes before any tick of the slider.
    param.reset();
    juce::Image image (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
    {
        juce::Graphics g (image);
        slider.paintEntireComponent (g, true);
    }

    tickAndPaintEveryChild (editor);
    EXPECT_EQ (slider.getMidiParam(), nullptr);
    EXPECT_EQ (slider.getComponentEffect(), nullptr) << "the glow goes with the parameter";
    UserInput::click (slider);

    // Only the caption stays, with the name the slider had.
    juce::Image body (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
    {
        juce::Graphics g (body);
        slider.paint (g);
    }

    EXPECT_TRUE (isPlain (body)) << "the slider draws no body";
    UserInput::saveScreenshot (editor, "lifetime-slider-after-parameter");
}

TEST_F (ParameterControlLifetimes, TheSliderMenusResultAfterItsParameterWentChangesNothing)
{
    SliderEditor editor (*param);
    ASSERT_TRUE (UserInput::showInWindow (editor, { 60, 60, 100, 100 }));

    ASSERT_NE (openSliderMenuAt (editor.slider, "Invert"), nullptr) << "the slider menu is open";

    // The parameter goes while its menu is open; the user then chooses "Invert".
    param.reset();
    ASSERT_TRUE (UserInput::chooseMenuItem ("Invert"));
    pumpMessages (100);

    EXPECT_EQ (UserInput::findMenuItem ("Invert"), nullptr) << "the menu has closed";
    tickAndPaintEveryChild (editor);
    UserInput::saveScreenshot (editor, "lifetime-slider-menu-after-parameter");
}

TEST_F (ParameterControlLifetimes, AButtonWhoseParameterWentShowsNothingTakesNoPressAndLetsGo)
{
    auto button = std::make_unique<VL_Button> (param.get());
    ASSERT_TRUE (UserInput::showInWindow (*button, { 60, 60, 40, 40 }));
    param->startLearning();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return button->getComponentEffect() != nullptr; }));
    UserInput::saveScreenshot (*button, "lifetime-button-learning");

    param.reset();
    const auto shot = tickAndPaintEveryChild (*button);
    UserInput::click (*button);
    button->refreshFromParam();

    EXPECT_EQ (button->getMidiParam(), nullptr);
    EXPECT_EQ (button->getComponentEffect(), nullptr) << "the glow goes with the parameter";
    EXPECT_TRUE (isPlain (shot)) << "the button shows nothing";
    UserInput::saveScreenshot (*button, "lifetime-button-after-parameter");

    // Its end reaches no parameter either.
    button.reset();
    pumpMessages (50);
}

TEST_F (ParameterControlLifetimes, AMidiLearnWaitEndsWithItsNoticeWhenTheEditorThatAskedGoes)
{
    auto editor = std::make_unique<SliderEditor> (*param);
    ASSERT_TRUE (UserInput::showInWindow (*editor, { 60, 60, 100, 100 }));

    // Right-click, "Midi Learn" > "Add Midi Trigger".
    ASSERT_NE (openSliderMenuAt (editor->slider, "Midi Learn"), nullptr);
    ASSERT_TRUE (UserInput::chooseMenuItem ("Add Midi Trigger"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return PendingLearn::getCurrent() != nullptr; }));
    ASSERT_TRUE (param->isLearning());
    const juce::Component::SafePointer<DisplayWindow> notice (PendingLearn::getCurrent()->getNotice());
    ASSERT_NE (notice.getComponent(), nullptr);
    EXPECT_EQ (notices.notices.size(), 1);
    UserInput::saveScreenshot (*editor, "lifetime-learn-wait");

    // The host closes the editor's window; the parameter stays.
    editor.reset();

    EXPECT_TRUE (pumpMessagesUntil ([] { return PendingLearn::getCurrent() == nullptr; }, 1000)) << "the wait ends";
    EXPECT_FALSE (param->isLearning());
    EXPECT_TRUE (notice == nullptr || ! notice->isStaying()) << "the notice goes";
}

TEST_F (ParameterControlLifetimes, TheMidiMapEditorOfAParameterThatWentShowsNoMappingsAndLearnsNothing)
{
    param->learnFromMessage (juce::MidiMessage::controllerEvent (1, 7, 64));
    ASSERT_EQ (param->getMappings().size(), 1);

    ParameterEditor panel (param.get());
    ASSERT_TRUE (UserInput::showInWindow (panel, { 60, 60, ParameterEditor::defaultWidth, ParameterEditor::defaultHeight }));
    auto& map = panel.getMapView();
    ASSERT_FALSE (isPlain (pictureOf (map))) << "the mapping's row";
    UserInput::saveScreenshot (panel, "lifetime-midi-map-editor");

    param.reset();
    tickAndPaintEveryChild (panel);
    UserInput::click (map, { 20, 5 });
    UserInput::click (panel.getLearnButton());
    UserInput::drag (panel.getRangeSlider(), { 5, 10 }, { 40, 10 });

    EXPECT_TRUE (isPlain (pictureOf (map))) << "no rows";
    UserInput::saveScreenshot (panel, "lifetime-midi-map-editor-after-parameter");
}
