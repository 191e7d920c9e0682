/*
 * Covers how a parameter's name, value and icons reach the screen. formatValue is tested as a
 * plain function over a table of values, units and ranges. The label tests work on the label that
 * a slider owns: a change in the parameter puts the value there, and after about a second the name
 * returns, so these tests pump messages in real time. The icon tests go from a value object's two
 * icons to the drawables made from them and then to the icon a button picks.
 */
#include "ui/widgets/NameAndValueLabel.h"
#include "ui/widgets/ParameterIcons.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_Slider.h"

#include "WidgetTestSupport.h"

namespace
{
    // One call of formatValue: the first five fields are its arguments in order, the last is the
    // exact text, including the trailing space left where no unit follows.
    struct TextCase
    {
        double value;
        const char* format;
        const char* units;
        int quantiseKind;
        juce::Range<float> fullRange;
        const char* expected;
    };

    // Goes through CharPointer_UTF8 because juce::String takes a plain char pointer as ASCII.
    const juce::String infinity (juce::CharPointer_UTF8 ("\xe2\x88\x9e"));

    /** The bounds of every pixel that is not fully transparent. */
    juce::Rectangle<int> inkBounds (const juce::Image& image)
    {
        juce::Rectangle<int> ink;
        bool found = false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                {
                    ink = found ? ink.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                    found = true;
                }

        return ink;
    }
}

TEST (NameAndValueLabelText, WritesValuesInMusicalUnits)
{
    // The range decides how semitones are written: 61.3 within 0 to 127 becomes a note name, while
    // 1.3 within -24 to 24 stays a number.
    const juce::Range<float> unit (0.0f, 1.0f), pitch (0.0f, 127.0f), transpose (-24.0f, 24.0f);

    // With kind 2, measures become note lengths: 1/12 is two thirds of 1/8, so a triplet, and
    // 0.375 is one and a half times 1/4, so dotted. Elsewhere the decimals shrink as the number
    // grows (0.50, 3.5, 12), and 2500 Hz or 1500 ms move up to the larger unit. Kind 6 rounds to
    // whole numbers, 2.6 to 3.
    const TextCase cases[]
    {
        { 0.125,      "",   "meas",  2, unit,      "1/8 " },
        { 1.0 / 12.0, "",   "meas",  2, unit,      "1/8 trip" },
        { 0.375,      "",   "meas",  2, unit,      "1/4 dot" },
        { 0.5,        "",   "meas",  2, unit,      "1/2 " },
        { -0.25,      "1/", "",      0, unit,      "-1/4 " },
        { 1.0,        "1/", "meas",  2, unit,      "1 meas" },
        { 0.125,      "1/", "meas",  0, unit,      "0.12 meas" },
        { 2500.0,     "",   "Hz",    0, unit,      "2.5 kHz" },
        { 1500.0,     "",   "ms",    0, unit,      "1.5 s" },
        { 61.3,       "",   "semis", 0, pitch,     "Db4" },
        { 1.3,        "",   "semis", 0, transpose, "1.3 semis" },
        { 12.34,      "",   "dB",    0, unit,      "12 dB" },
        { 3.456,      "",   "dB",    0, unit,      "3.5 dB" },
        { 0.5,        "",   "dB",    0, unit,      "0.50 dB" },
        { 2.6,        "",   "",      6, unit,      "3 " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NameAndValueLabel::formatValue (c.value, c.format, c.units, c.quantiseKind, c.fullRange), c.expected)
            << c.value << " " << c.format << " " << c.units;

    // The ratio is 1 / (1 - value): 0.5 gives 2.0, and 1.0 would divide by zero, so it is written
    // as infinity.
    EXPECT_EQ (NameAndValueLabel::formatValue (0.5, ":1", "x", 0, unit), "2.0:1 x");
    EXPECT_EQ (NameAndValueLabel::formatValue (1.0, ":1", "x", 0, unit), infinity + ":1 x");
}

//==============================================================================
class NameAndValueLabelTest  : public WidgetFixture
{
protected:
    // Units and range are set before the slider is made, so that 2500 is within range and reads as
    // kHz.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        param->getValueObject()->setUnits ("Hz");
        param->setRange (0.0f, 5000.0f);
        slider = std::make_unique<VL_Slider> (param);
        slider->updateNameLabel();
        slider->setBounds (0, 0, 60, 20);
    }

    // The slider is built on the fixture's parameter, so it goes before the base class tears down.
    void TearDown() override
    {
        slider.reset();
        WidgetFixture::TearDown();
    }

    // Belongs to the slider, so the reference must not be kept past slider.reset().
    NameAndValueLabel& label()  { return *slider->getNameLabel(); }

    std::unique_ptr<VL_Slider> slider;
};

TEST_F (NameAndValueLabelTest, ShowsEachChangeForASecondThenTheName)
{
    param->setUnitValue (2500.0f);
    EXPECT_EQ (label().getText(), "2.5 kHz");
    EXPECT_TRUE (label().isShowingValue());

    // Half a second in, the value must still be there; the wait that follows allows up to two more
    // seconds for the name.
    pumpMessages (500);
    EXPECT_EQ (label().getText(), "2.5 kHz");

    ASSERT_TRUE (pumpMessagesUntil ([this] { return label().getText() == "Cutoff"; }, 2000));
    EXPECT_FALSE (label().isShowingValue());

    label().showValue();
    label().showEditor();
    // Longer than the second after which the name would normally return, so the open editor is
    // what holds it back.
    pumpMessages (1300);
    EXPECT_NE (label().getText(), "Cutoff") << "the name waits while the label is edited";
    // True discards whatever the editor holds.
    label().hideEditor (true);
}

TEST_F (NameAndValueLabelTest, TallLabelsReadUpwardsAndNarrowOnesStayEmpty)
{
    NameAndValueLabel tall (slider.get(), "tall", "Cutoff");
    tall.setColour (juce::Label::textColourId, juce::Colours::white);
    tall.setBounds (0, 0, 20, 100);
    const auto ink = inkBounds (renderOf (tall));
    // "Cutoff" is wider than it is high when written normally, so ink more than twice as high as
    // wide means the text was turned.
    EXPECT_GT (ink.getHeight(), 2 * ink.getWidth());
    EXPECT_LE (ink.getWidth(), 15);

    EXPECT_NEAR (ink.getCentreY(), 50, 8) << "centred along the label's height";

    const auto upright = renderOf (tall);
    // Changing the flag is enough: no new bounds are set, so the label has to take it into account
    // when it paints.
    slider->horizontalText = true;
    EXPECT_FALSE (samePixels (renderOf (tall), upright)) << "the slider asked for horizontal text";

    NameAndValueLabel narrow (slider.get(), "narrow", "Cutoff");
    narrow.setColour (juce::Label::textColourId, juce::Colours::white);
    // In 9 x 5 pixels there is no room for text, and the label draws nothing rather than a
    // fragment.
    narrow.setBounds (0, 0, 9, 5);
    EXPECT_TRUE (isBlank (renderOf (narrow)));

    NameAndValueLabel orphan (nullptr, "orphan", "x");
    // Without a slider there is no value to show, so the text must stay as it was given.
    orphan.showValue();
    EXPECT_EQ (orphan.getText(), "x");
}

//==============================================================================
TEST (ParameterIcons, CarryTheIconsPathFillAndStroke)
{
    ParameterValueObject valueObject;
    valueObject.icon.path.addRectangle (0.0f, 0.0f, 4.0f, 4.0f);
    valueObject.icon.fill = juce::Colours::red;
    valueObject.icon.strokeFill = juce::Colours::blue;
    // The second icon gets a fill but no path, so the test can tell that the two are carried over
    // separately.
    valueObject.secondIcon.fill = juce::Colours::green;

    juce::DrawablePath off, on;
    makeOffIcon (valueObject, off);
    makeOnIcon (valueObject, on);

    EXPECT_EQ (off.getPath().getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 4.0f, 4.0f));
    EXPECT_EQ (off.getFill().colour, juce::Colours::red);
    EXPECT_EQ (off.getStrokeFill().colour, juce::Colours::blue);
    EXPECT_TRUE (on.getPath().isEmpty());
    EXPECT_EQ (on.getFill().colour, juce::Colours::green);
}

TEST_F (NameAndValueLabelTest, ButtonsShowTheOffIconUnlessOnWithAnOnIcon)
{
    auto& toggle = processor.add (std::make_unique<MidiParam> ("Toggle", juce::NormalisableRange<float> (0.0f, 1.0f)));
    auto& vo = *toggle.getValueObject();
    vo.setColour (juce::Colours::transparentBlack);
    vo.icon.path.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    vo.icon.fill = juce::Colours::red;
    vo.secondIcon.fill = juce::Colours::blue;

    VL_Button button (&toggle);
    button.setBounds (0, 0, 30, 30);

    // An empty on-path leaves the off icon even while on.
    toggle.setUnitValue (1.0f);
    const auto offWhileOn = button.getIconColour();
    toggle.setUnitValue (0.0f);
    // Hues are compared, not whole colours, so a change in brightness or opacity between on and
    // off does not count. Red in both states means the blue on icon stayed out of use.
    EXPECT_EQ (button.getIconColour().getHue(), offWhileOn.getHue());

    // The toggle is at 0 here, so the 1 set next is a real change and the button picks its icon
    // again, now with a path to draw.
    vo.secondIcon.path.addEllipse (0.0f, 0.0f, 10.0f, 10.0f);
    toggle.setUnitValue (1.0f);
    EXPECT_NE (button.getIconColour().getHue(), offWhileOn.getHue());

    // A button without a parameter has to paint nothing and not fail.
    VL_Button unbound (nullptr);
    unbound.setBounds (0, 0, 30, 30);
    EXPECT_TRUE (isBlank (renderOf (unbound)));
}
