/*
 * Tests the metronome strip: tapping and typing a tempo, the label that follows the play head, and
 * the beat display. Tap times come from a variable clock that the fixture installs, so the tests
 * advance time by hand and call the strip's tick themselves instead of waiting. Tempo and position
 * travel through the shared play head: input on the strip is checked there, and positions set
 * there are checked in the label text or in a snapshot of the display. The last two tests put the
 * strip in a real window, because editing the field needs keyboard focus.
 */
#include "WindowsFixture.h"

#include "support/DrawnTextCheck.h"
#include "support/UserInput.h"
#include "ui/windows/MetronomeWidget.h"

#include <limits>

namespace
{
    using PositionInfo = juce::AudioPlayHead::PositionInfo;

    class MetronomeTest  : public WindowsFixture
    {
    protected:
        void SetUp() override
        {
            // Taps are timed by now, which makes their intervals exact whatever the speed of the
            // machine.
            widget.tapClock = [this] { return now; };
            widget.setSize (200, 24);
        }

        CustomPlayHead& playHead()              { return shared->playHead; }
        double tempo()                          { return playHead().getBpmOrDefault(); }

        /** Lets the clock run on in the strip's own ticks. */
        void runFor (double milliseconds)
        {
            // Runs whole ticks only, so a time that is no multiple of the interval is overshot by
            // less than one tick. The clock moves before each tick, which therefore sees the new
            // time.
            for (double t = 0.0; t < milliseconds; t += MetronomeWidget::refreshIntervalMs)
            {
                now += MetronomeWidget::refreshIntervalMs;
                widget.timerCallback();
            }
        }

        // Calls the button handler directly, without a mouse event; time is an absolute reading of
        // the clock, not an interval.
        void tapAt (double time)
        {
            now = time;
            widget.buttonClicked (&widget.getTapButton());
        }

        juce::Colour tapColour (int id)         { return widget.getTapButton().findColour (id); }

        double now = 100000.0;
        MetronomeWidget widget;
    };

    // An empty bpm or signature leaves that part of the position unset, which is different from a
    // zero. The ppq position is set in every case, even when it is not finite.
    PositionInfo positionWith (juce::Optional<double> bpm, juce::Optional<juce::AudioPlayHead::TimeSignature> signature, double ppq)
    {
        PositionInfo position;

        if (bpm.hasValue())
            position.setBpm (*bpm);

        position.setTimeSignature (signature);
        position.setPpqPosition (ppq);
        return position;
    }

    juce::AudioPlayHead::TimeSignature signatureOf (int numerator)
    {
        juce::AudioPlayHead::TimeSignature signature;
        signature.numerator = numerator;
        signature.denominator = 4;
        return signature;
    }
}

TEST_F (MetronomeTest, TwoTapsSetTheTempoFromTheirInterval)
{
    // The tempo is 60000 divided by the interval in milliseconds: 500 gives 120 and 250 gives 240.
    // 100 would give 600 and 4 would give 15000, so both are held at the upper limit of 300.
    for (auto [interval, expected] : { std::pair { 500.0, 120.0 }, { 250.0, 240.0 }, { 100.0, 300.0 }, { 4.0, 300.0 } })
    {
        // The previous pair was completed by its second tap, so this one begins a new pair.
        tapAt (now + 10000.0);
        EXPECT_TRUE (widget.isTapPending());
        EXPECT_EQ (tapColour (juce::TextButton::buttonColourId), juce::Colours::gold);
        EXPECT_EQ (tapColour (juce::TextButton::textColourOffId), juce::Colours::black);

        tapAt (now + interval);
        EXPECT_FALSE (widget.isTapPending());
        EXPECT_EQ (tempo(), expected) << interval;
        EXPECT_EQ (tapColour (juce::TextButton::buttonColourId), widget.findColour (StyleSheet::schemePanelId));
    }
}

TEST_F (MetronomeTest, FirstTapIsGivenUpAfterTwoSeconds)
{
    // A tempo that no tap has set, so that the last check can tell it was left alone.
    playHead().setTempo (100.0);

    tapAt (now);
    // The strip gives up the wait in its tick, not in the tap handler, so the clock has to run
    // through ticks. Two seconds of them still leave the tap pending; a further 100 ms end it.
    runFor (2000.0);
    EXPECT_TRUE (widget.isTapPending());

    runFor (100.0);
    EXPECT_FALSE (widget.isTapPending());
    EXPECT_EQ (tapColour (juce::TextButton::buttonColourId), widget.findColour (StyleSheet::schemePanelId));
    EXPECT_EQ (tapColour (juce::TextButton::textColourOffId), widget.findColour (StyleSheet::schemeTextId));

    // The second tap, 2.1 s after the first, starts a new wait and sets nothing.
    tapAt (now);
    EXPECT_TRUE (widget.isTapPending());
    EXPECT_EQ (tempo(), 100.0);
}

TEST_F (MetronomeTest, TypedTempoIsANumberWithinTheRange)
{
    const juce::String longText = juce::String::repeatedString ("9", 5000);

    // Text without a usable number falls to the lower limit of 20, and so do infinities and 1e999,
    // while 5000 nines end at the upper limit. A leading number counts, as in "145abc". The typed
    // value passes through a float, hence the expected 90.7f: an exact comparison with the double
    // 90.7 would fail.
    for (auto [text, expected] : { std::pair<juce::String, double> { "90.7", (double) 90.7f }, { "abc", 20.0 },
                                   { "1000", 300.0 }, { "", 20.0 }, { "-5", 20.0 }, { "inf", 20.0 },
                                   { "-inf", 20.0 }, { "nan", 20.0 }, { "1e999", 20.0 }, { longText, 300.0 },
                                   { "145abc", 145.0 } })
    {
        widget.getTempoLabel().setText (text, juce::sendNotificationSync);
        EXPECT_EQ (tempo(), expected) << text.substring (0, 20);
    }

    widget.getTempoLabel().setText ("90.7", juce::sendNotificationSync);
    widget.timerCallback();
    // The label cuts off the fraction instead of rounding, though the play head keeps it.
    EXPECT_EQ (widget.getTempoLabel().getText(), "90");
}

TEST_F (MetronomeTest, LabelFollowsThePlayHead)
{
    playHead().setTempo (133.9);
    // Here the strip's own timer must bring the new tempo to the label, as the test pumps messages
    // and never calls the tick.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return widget.getTempoLabel().getText() == "133"; }, 1000));

    // Without a tempo the label shows the default of 120, but a tempo of zero is shown as it is.
    // Not-a-number must come out as text as well.
    for (auto [bpm, text] : { std::pair<juce::Optional<double>, const char*> { juce::nullopt, "120" }, { 0.0, "0" },
                              { std::numeric_limits<double>::quiet_NaN(), "nan" } })
    {
        playHead().setPosition (positionWith (bpm, signatureOf (4), 0.0));
        widget.timerCallback();
        EXPECT_EQ (widget.getTempoLabel().getText(), text);
    }
}

TEST_F (MetronomeTest, StripLaysOutTapLabelAndDisplay)
{
    // The parts adjoin, at 25 to 55, 55 to 95 and 95 to 197, which leaves 3 pixels at the right.
    // Each is centred in the height of 24: the 20 pixel button starts at 2, the 18 pixel label at
    // 3.
    EXPECT_EQ (widget.getTapButton().getBounds(), juce::Rectangle<int> (25, 2, 30, 20));
    EXPECT_EQ (widget.getTempoLabel().getBounds(), juce::Rectangle<int> (55, 3, 40, 18));
    EXPECT_EQ (widget.getDisplay().getBounds(), juce::Rectangle<int> (95, 4, 102, 16));
    EXPECT_EQ (widget.getTapButton().getButtonText(), "Tap");
    EXPECT_EQ (widget.getTempoLabel().getText(), "120");
}

TEST_F (MetronomeTest, DisplayFillsOneCellPerBeatUpToTheCurrentOne)
{
    struct Case { int numerator; double ppq; int width; std::vector<int> filledAt, emptyAt; };

    // A cell is the width divided by the numerator. In the first case cells are 20 pixels wide and
    // position 5.5 is in beat 5, the second of its bar (5 mod 4 = 1), so two cells are filled. In
    // the second, 2.9 is in the third beat and fills all three cells of 30 pixels; their last
    // columns, 29, 59 and 89, stay empty as gaps. Position 0 already fills the first cell.
    const Case cases[] = {
        { 4, 5.5, 80, { 10, 30 }, { 50, 70 } },
        { 3, 2.9, 90, { 0, 28, 30, 58, 60, 88 }, { 29, 59, 89 } },
        { 4, 0.0, 80, { 10 }, { 30, 50, 70 } },
    };

    for (const auto& c : cases)
    {
        playHead().setPosition (positionWith (120.0, signatureOf (c.numerator), c.ppq));
        auto& display = widget.getDisplay();
        display.setSize (c.width, 10);
        const auto image = snapshotOf (display);

        for (auto x : c.filledAt)
            EXPECT_NE (image.getPixelAt (x, 5).getAlpha(), 0) << c.numerator << "/4 at " << c.ppq << ", x " << x;

        for (auto x : c.emptyAt)
            EXPECT_EQ (image.getPixelAt (x, 5).getAlpha(), 0) << c.numerator << "/4 at " << c.ppq << ", x " << x;
    }
}

TEST_F (MetronomeTest, DisplayDrawsNothingForPositionsItCannotCount)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    const auto fourFour = signatureOf (4);

    // Each entry spoils one thing: the tempo is missing or zero, the signature missing or not
    // positive, the position not finite, too large or negative. In the last, position and
    // numerator both fit an int, but so many beats leave each cell far less than a pixel of the
    // 80.
    const PositionInfo positions[] = {
        positionWith (juce::nullopt, fourFour, 1.0),
        positionWith (0.0, fourFour, 1.0),
        positionWith (120.0, juce::nullopt, 1.0),
        positionWith (120.0, signatureOf (0), 1.0),
        positionWith (120.0, signatureOf (-3), 1.0),
        positionWith (120.0, fourFour, nan),
        positionWith (120.0, fourFour, infinity),
        positionWith (120.0, fourFour, -infinity),
        positionWith (120.0, fourFour, 1.0e30),
        positionWith (120.0, fourFour, -1.5),
        positionWith (120.0, signatureOf (std::numeric_limits<int>::max()), 1.0e9),
    };

    auto& display = widget.getDisplay();
    display.setSize (80, 10);

    for (size_t i = 0; i < std::size (positions); ++i)
    {
        playHead().setPosition (positions[i]);
        EXPECT_TRUE (isTransparent (snapshotOf (display))) << "position " << i;
    }
}

TEST_F (MetronomeTest, TempoFieldShowsTheTempoInUseAfterReturnOrFocusLoss)
{
    juce::Component window;
    juce::TextButton elsewhere ("elsewhere");
    window.addAndMakeVisible (widget);
    window.addAndMakeVisible (elsewhere);
    widget.setBounds (0, 0, 200, 24);
    elsewhere.setBounds (0, 30, 100, 24);
    ASSERT_TRUE (UserInput::showInWindow (window, { 100, 100, 200, 60 }));

    auto& label = widget.getTempoLabel();

    // Replaces the whole text of the field: the click opens the editor, Ctrl+A and Delete empty
    // it, and Return or a click on the other button ends the entry. A failed ASSERT leaves only
    // this lambda, not the test.
    const auto enter = [&] (const juce::String& text, bool byReturn)
    {
        UserInput::click (label);
        ASSERT_NE (label.getCurrentTextEditor(), nullptr) << text;
        UserInput::press (window, juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0));
        UserInput::press (window, juce::KeyPress (juce::KeyPress::deleteKey));
        UserInput::type (window, text);

        if (byReturn)
            UserInput::press (window, juce::KeyPress (juce::KeyPress::returnKey));
        else
            UserInput::click (elsewhere);

        EXPECT_EQ (label.getCurrentTextEditor(), nullptr) << text;
    };

    // What the field shows after each entry is the tempo in effect, before any tick of the strip:
    // a value beyond the range shows clamped even when the clamped tempo is already in use.
    struct Entry { const char* text; bool byReturn; double tempo; const char* shown; };

    // The order matters: "1000" follows 300 and "-5" follows 20, so the clamped tempo equals the
    // current one and no change of tempo can refresh the field.
    for (const auto& e : { Entry { "300", true, 300.0, "300" }, { "1000", true, 300.0, "300" },
                           { "20", false, 20.0, "20" }, { "-5", true, 20.0, "20" },
                           { "120 bpm", false, 120.0, "120" }, { "abc", true, 20.0, "20" },
                           { "90.7", true, (double) 90.7f, "90" }, { "1e400", false, 20.0, "20" } })
    {
        enter (e.text, e.byReturn);
        EXPECT_EQ (tempo(), e.tempo) << e.text;
        EXPECT_EQ (label.getText(), e.shown) << e.text;
        // The next tick must not replace the text with something else.
        widget.timerCallback();
        EXPECT_EQ (label.getText(), e.shown) << e.text;
    }

    enter ("1000", true);
    UserInput::saveScreenshot (window, "metronome-tempo-field", 3.0f);
    EXPECT_EQ (label.getText(), "300");
}

TEST_F (MetronomeTest, TheTempoBeingTypedShowsItsDigitsWhole)
{
    // As high as the main window's header makes the strip.
    juce::Component window;
    window.addAndMakeVisible (widget);
    widget.setBounds (0, 0, 130, 18);
    ASSERT_TRUE (UserInput::showInWindow (window, { 100, 100, 130, 18 }));

    auto& label = widget.getTempoLabel();
    UserInput::click (label);
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    UserInput::type (window, "128");

    const auto texts = drawnTextsOf (window);
    // Looks for the digits within a single drawn text; digits scattered over several would not be
    // found.
    const auto typed = std::find_if (texts.begin(), texts.end(), [] (const DrawnText& t) { return t.text.contains ("128"); });
    ASSERT_NE (typed, texts.end());
    EXPECT_GT (expectEveryDrawnTextReadable (window, "the metronome strip while typing"), 1);
    UserInput::saveScreenshot (window, "metronome-typing-tempo", 4.0f);

    // Escape drops the typed text and closes the editor before the window goes.
    UserInput::press (window, juce::KeyPress (juce::KeyPress::escapeKey));
}
