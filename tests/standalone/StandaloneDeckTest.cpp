#include "standalone/VL_Plugin_Standalone_Window.h"
#include "deck/QL_Varazoviva_AP.h"
#include "deck/input/VinylAdaptor.h"
#include "ui/deck/QuorlaneEditor.h"
#include "ui/editor/AP_Editor.h"
#include "ui/widgets/NameAndValueLabel.h"
#include "support/deck/ProcessorFixture.h"
#include "support/ServiceSwitchedOff.h"
#include "support/UserInput.h"

namespace
{
    constexpr int silentRecordType = 6;

    /** The program's processor playing in the program's own window, which has a title bar; the
        test thread runs the audio blocks between the user's clicks.
    */
    class DeckInWindow  : public ProcessorFixture
    {
    protected:
        void SetUp() override
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
            processor = std::make_unique<QL_Varazoviva_AP>();
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            ProcessorFixture::SetUp();

            window = std::make_unique<VL_Plugin_Standalone_Window> (*processor);
            ASSERT_TRUE (UserInput::waitUntilSettled (*window));
            auto* programEditor = dynamic_cast<AP_Editor*> (window->getEditor());
            ASSERT_NE (programEditor, nullptr);
            engine = dynamic_cast<QuorlaneEditor*> (&programEditor->getLayout().getDeckView());
            ASSERT_NE (engine, nullptr);
        }

        void TearDown() override
        {
            window.reset();
            ProcessorFixture::TearDown();
        }

        /** The output tone's frequency over a second, once the deck has had a second to settle. */
        double toneFrequency()
        {
            record (1.0);
            record (1.0);
            return quadratureFrequency (left.data(), right.data(), left.size(), rate);
        }

        const ServiceSwitchedOff noService;     // the editor would announce its session
        std::unique_ptr<VL_Plugin_Standalone_Window> window;
        QuorlaneEditor* engine = nullptr;
    };
}

TEST_F (DeckInWindow, ChoosingMidiAfterASilentRecordHandsTheDeckBackAndTheToneReturns)
{
    processor->setOutputTimecode (5);
    const auto playing = toneFrequency();
    ASSERT_GT (std::abs (playing), 1000.0);

    // "Audio", a timecode type and the first pair of a record that is silent: the deck stops.
    UserInput::click (engine->inputAudioButton);
    ASSERT_TRUE (engine->inputTimecodeList.isVisible());
    engine->inputTimecodeList.setSelectedItemIndex (silentRecordType, juce::sendNotificationSync);
    processor->getOutputDeck().getVinylAdaptor().setInputChannel (0);
    record (5.0);
    EXPECT_LT (std::abs (processor->getOutputDeck().currentSpeedDisplay.getUnitValue()), 0.05f);

    UserInput::click (engine->inputMidiButton);
    EXPECT_NEAR (toneFrequency() / playing, 1.0, 0.001);

    // The play button still stops and starts it.
    UserInput::click (engine->playButton);
    record (1.0);
    EXPECT_LT (std::abs (processor->getOutputDeck().currentSpeedDisplay.getUnitValue()), 0.05f);
    UserInput::click (engine->playButton);
    EXPECT_NEAR (toneFrequency() / playing, 1.0, 0.001);

    // Back on "Audio", the silent record holds the deck again; the choice is what a new panel shows.
    UserInput::click (engine->inputAudioButton);
    record (5.0);
    EXPECT_LT (std::abs (processor->getOutputDeck().currentSpeedDisplay.getUnitValue()), 0.05f);
    EXPECT_TRUE (QuorlaneEditor (*processor).inputAudioButton.getToggleState());
    UserInput::saveScreenshot (*engine, "standalone-deck-audio-input");
}

TEST_F (DeckInWindow, EverySliderShowsItsValueWhileTheMouseHoldsIt)
{
    struct Case { juce::Button* inputType; juce::Button* outputType; VL_Slider* slider; };
    const Case cases[] = {
        { &engine->inputMidiButton,  &engine->outputAudioButton, &engine->frictionSlider },
        { &engine->inputMidiButton,  &engine->outputAudioButton, &engine->sensitivitySlider },
        { &engine->inputAudioButton, &engine->outputAudioButton, &engine->gainSlider },
        { &engine->inputAudioButton, &engine->outputMidiButton,  &engine->rangeSlider },
        { &engine->inputAudioButton, &engine->outputMidiButton,  &engine->skewSlider },
        { &engine->inputMidiButton,  &engine->outputAudioButton, &engine->playSpeed },
    };

    for (const auto& c : cases)
    {
        UserInput::click (*c.inputType);
        UserInput::click (*c.outputType);
        auto& slider = *c.slider;
        SCOPED_TRACE (slider.getMidiParam()->getName (30).toStdString());
        ASSERT_TRUE (slider.isShowing());

        const auto middle = slider.getLocalBounds().getCentre();
        UserInput::drag (slider, middle, middle + juce::Point<int> (8, -slider.getHeight() / 4), false);
        auto* label = slider.getNameLabel();
        ASSERT_NE (label, nullptr);
        EXPECT_TRUE (label->isShowing());
        EXPECT_NE (label->getText(), label->getNameText());

        // A hand that rests keeps the value in sight.
        pumpMessages (NameAndValueLabel::valueShownMs + 300);
        EXPECT_TRUE (label->isShowing());
        EXPECT_NE (label->getText(), label->getNameText());

        if (&slider == &engine->playSpeed)
            UserInput::saveScreenshot (*engine, "standalone-pitch-fader-held");

        UserInput::release (slider, middle + juce::Point<int> (8, -slider.getHeight() / 4));
    }
}
