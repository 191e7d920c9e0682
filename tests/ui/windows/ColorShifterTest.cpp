/*
 * Checks the colour panel in a real desktop window: its layout, the values its sliders start from,
 * what moving them does to the style sheet, and when it closes. Keyboard focus drives the closing,
 * so SetUp first waits until the window has it. Each test then opens a panel, which may delete
 * itself while messages are pumped; a safe pointer tracks it for that reason. The checks read the
 * resulting colours, saturation and contrast back from the shared style sheet.
 */
#include "WindowsFixture.h"

#include "base/style/StyleTestHelpers.h"
#include "ui/windows/ColorShifter.h"

namespace
{
    /** A window on the desktop with a focusable control, in which the panel opens as the main
        layout opens it.
    */
    class ColorShifterTest  : public WindowsFixture
    {
    protected:
        void SetUp() override
        {
            host = std::make_unique<juce::Component>();
            host->setBounds (100, 100, 400, 300);
            host->addAndMakeVisible (elsewhere);
            elsewhere.setBounds (10, 200, 100, 30);
            host->addToDesktop (0);
            host->setVisible (true);

            // The window manager hands the window the focus in its own time; the panel must not
            // open before, or the hand-over would take its focus away.
            host->toFront (true);
            ASSERT_TRUE (pumpMessagesUntil ([this] { return host->getPeer()->isFocused(); }, 2000));
            pumpMessages (100);
        }

        void TearDown() override
        {
            // Deleting null does nothing, so this also serves the tests whose panel has already
            // closed itself.
            delete shifter.getComponent();
            host.reset();
        }

        // Leaves the panel to delete itself or be deleted by the test. A second call only
        // redirects the safe pointer and does not close the earlier panel. Focus is grabbed last,
        // since a component must be showing inside its window to receive it.
        void open (juce::Colour initial)
        {
            shifter = new ColorShifter (initial);
            shifter->setVisible (true);
            host->addChildComponent (shifter);
            shifter->setBounds (host->getWidth() / 2 - 75, 0, ColorShifter::defaultWidth, ColorShifter::defaultHeight);
            shifter->grabKeyboardFocus();
        }

        juce::Slider& slider (int index)
        {
            // Depends on the order in which the panel adds its children, and on the child being a
            // slider: the cast is not checked. The hidden contrast slider still occupies index 1.
            return *dynamic_cast<juce::Slider*> (shifter->getChildComponent (index));
        }

        juce::Slider& hue()                 { return slider (0); }
        juce::Slider& contrast()            { return slider (1); }
        juce::Slider& saturation()          { return slider (2); }
        juce::Slider& brightness()          { return slider (3); }

        bool closedWithin (int milliseconds)
        {
            return pumpMessagesUntil ([this] { return shifter == nullptr; }, milliseconds);
        }

        std::unique_ptr<juce::Component> host;
        juce::TextButton elsewhere;
        juce::Component::SafePointer<ColorShifter> shifter;
    };
}

TEST_F (ColorShifterTest, ThreeRowsOfSlidersWithTheContrastHidden)
{
    open (sheet().findColour (StyleSheet::schemeSeedTintId));

    // The rows follow one another at the slider height of 47: 4, 51, 98. Index 1 is left out, and
    // its row takes up no space.
    for (auto [index, y] : { std::pair { 0, 4 }, { 2, 51 }, { 3, 98 } })
    {
        EXPECT_EQ (slider (index).getBounds(), juce::Rectangle<int> (4, y, 142, 47)) << index;
        EXPECT_TRUE (slider (index).isVisible());
    }

    EXPECT_FALSE (contrast().isVisible());
    EXPECT_EQ (shifter->getX(), 125);
}

TEST_F (ColorShifterTest, SlidersStartFromTheInitialColourWithinTheirRanges)
{
    struct Case { juce::Colour initial; double hue, saturation, brightness; };

    // The first two colours fit the sliders. In the third, saturation 0.9 and brightness 0.95 are
    // cut to the upper ends 0.33 and 0.65. The last is a pure green of brightness 10/255, about
    // 0.04, which is raised to the lower end 0.05.
    const Case cases[] = {
        { juce::Colour::fromHSV (0.4f, 0.2f, 0.3f, 1.0f), 0.4, 0.2, 0.3 },
        { juce::Colours::grey, 0.0, 0.0, juce::Colours::grey.getBrightness() },
        { juce::Colour::fromHSV (0.7f, 0.9f, 0.95f, 1.0f), 0.7, 0.33, 0.65 },
        { juce::Colour (0xff000a00), 1.0 / 3.0, 0.33, 0.05 },
    };

    for (const auto& c : cases)
    {
        open (c.initial);
        EXPECT_NEAR (hue().getValue(), c.hue, 0.01) << c.initial.toString();
        EXPECT_NEAR (saturation().getValue(), c.saturation, 0.01) << c.initial.toString();
        EXPECT_NEAR (brightness().getValue(), c.brightness, 0.01) << c.initial.toString();
        // open() will overwrite the pointer, so each panel must go before the next is made.
        delete shifter.getComponent();
    }
}

TEST_F (ColorShifterTest, EveryMoveSetsAFullySaturatedOpaqueSeedAndKeepsTheContrast)
{
    sheet().setSeedColour (juce::Colour::fromHSV (0.6f, 0.5f, 0.2f, 1.0f), 0.2f, 0.15f);
    open (sheet().findColour (StyleSheet::schemeSeedTintId));
    // Read after opening, because the panel sets this slider from the colours it finds; every
    // later move must hand the sheet this same value.
    const auto derivedContrast = (float) contrast().getValue();

    for (auto* moved : { &hue(), &saturation(), &brightness() })
    {
        // Goes to 40 % of the slider's own range; from 0.05 to 0.65 that would be 0.29. The
        // synchronous notification has the sheet updated before the next line reads it.
        moved->setValue (moved->getMinimum() + 0.4 * (moved->getMaximum() - moved->getMinimum()), juce::sendNotificationSync);

        const auto seed = sheet().findColour (StyleSheet::schemeSeedId);
        EXPECT_NEAR (seed.getSaturation(), 1.0f, hsbTolerance);
        EXPECT_EQ (seed.getAlpha(), 255);
        EXPECT_NEAR (seed.getHue(), (float) hue().getValue(), 2.0f * hsbTolerance);
        EXPECT_NEAR (seed.getBrightness(), (float) brightness().getValue(), hsbTolerance);
        // The saturation slider does not touch the seed, which stays fully saturated; its value is
        // kept in the sheet's separate saturation.
        EXPECT_FLOAT_EQ (sheet().saturation, (float) saturation().getValue());
        EXPECT_FLOAT_EQ (sheet().contrast, derivedContrast);
    }
}

TEST_F (ColorShifterTest, OpeningAndClosingUntouchedChangesNoColour)
{
    const auto before = coloursOf (sheet(), allSchemeIds());
    open (sheet().findColour (StyleSheet::schemeSeedTintId));

    press (elsewhere, elsewhere.getLocalBounds().getCentre());
    ASSERT_TRUE (elsewhere.hasKeyboardFocus (false));
    ASSERT_NE (shifter.getComponent(), nullptr);                // it closes on its tick, not at once
    EXPECT_TRUE (closedWithin (1000));
    // Only the button is left in the window.
    EXPECT_EQ (host->getNumChildComponents(), 1);
    EXPECT_EQ (coloursOf (sheet(), allSchemeIds()), before);
}

TEST_F (ColorShifterTest, StaysWhileAChildHasTheFocusAndGoesWithItsParent)
{
    open (sheet().findColour (StyleSheet::schemeSeedTintId));
    // Focus on a slider inside the panel counts as the panel's own, so the pumped quarter of a
    // second must not close it.
    hue().grabKeyboardFocus();
    pumpMessages (250);
    ASSERT_NE (shifter.getComponent(), nullptr);

    // A newer panel takes the focus: the older one closes by itself.
    juce::Component::SafePointer<ColorShifter> older (shifter);
    open (sheet().findColour (StyleSheet::schemeSeedTintId));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return older == nullptr; }, 1000));
    ASSERT_NE (shifter.getComponent(), nullptr);

    // The editor closes while the panel is open.
    host.reset();
    // A component's destructor detaches its children without deleting them, so the panel has to
    // notice the loss of its parent and delete itself.
    EXPECT_TRUE (closedWithin (1000));
}

TEST_F (ColorShifterTest, PanelOnAnotherLookAndFeelChangesNothing)
{
    juce::LookAndFeel_V4 other;
    const auto before = coloursOf (sheet(), allSchemeIds());
    open (sheet().findColour (StyleSheet::schemeSeedTintId));
    shifter->setLookAndFeel (&other);

    hue().setValue (0.5, juce::sendNotificationSync);
    // Called directly as well, so that the result does not depend on the slider's notification
    // alone.
    shifter->applyColours();
    EXPECT_EQ (coloursOf (sheet(), allSchemeIds()), before);

    // The local look-and-feel ends with this test body, before TearDown deletes the panel, so the
    // panel must let go of it here.
    shifter->setLookAndFeel (nullptr);
}
