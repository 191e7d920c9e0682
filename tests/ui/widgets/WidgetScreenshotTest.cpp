/*
 * Draws menus, buttons, sliders and a notice window off screen and writes each picture as a PNG
 * file for a look by eye. Two panels build their widgets on parameters registered with the
 * fixture's processor and paint the scheme background themselves; the tests take snapshots of them
 * at twice their size. The assertions are deliberately coarse: they ask for a picture that is not
 * blank, or for one pixel that differs from the background. The style sheet and processor belong
 * to the fixture, so they outlive the panels local to each test.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/CustomMenuItem.h"
#include "ui/widgets/DisplayWindow.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_IconComboBox.h"
#include "ui/widgets/VL_Slider.h"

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
                // Spreads the values evenly inside the range, from 0.15 for slider 0 to 0.95 for
                // slider 8, so no slider sits at an end.
                p.setNormalisedValue (0.15f + 0.1f * (float) i, false, 0.0);
                sliders.add (new VL_Slider (&p));
                addAndMakeVisible (sliders.getLast());
            }

            // The numbers below are positions in the order of adding. Sliders 5 and 6 get no style
            // here; only their long or narrow bounds set them apart. Slider 7 keeps its value of
            // 0.85 while its automator's base value is 0.2, so the two can be told apart in the
            // picture.
            sliders[1]->getMidiParam()->getValueObject()->setColour (juce::Colours::orange);
            sliders[3]->sliderStyle = juce::Slider::LinearVertical;
            sliders[4]->sliderStyle = juce::Slider::LinearHorizontal;
            sliders[7]->getMidiParam()->getOrCreateAutomator().setEnabled (true);
            sliders[7]->getMidiParam()->getOrCreateAutomator().setBaseValue (0.2f);
            sliders[8]->setEnabled (false);

            // One rectangle per slider, in the same order; a tenth slider needs a tenth entry, as
            // the loop below indexes both. The lowest edge is at 160 and the rightmost at 380,
            // within the 400 by 170 panel.
            const juce::Rectangle<int> bounds[] { { 10, 10, 60, 60 }, { 80, 10, 60, 60 }, { 150, 10, 30, 30 },
                                                  { 190, 10, 30, 110 }, { 230, 10, 150, 20 }, { 230, 40, 150, 20 },
                                                  { 10, 90, 20, 60 }, { 80, 80, 80, 80 }, { 150, 80, 40, 40 } };

            for (int i = 0; i < 9; ++i)
                sliders[i]->setBounds (bounds[i]);

            setSize (400, 170);
        }

        void paint (juce::Graphics& g) override
        {
            // The tests compare pixels with this same colour, so the fill must stay the scheme
            // background.
            g.fillAll (findColour (StyleSheet::schemeBackgroundId));
        }

        juce::OwnedArray<VL_Slider> sliders;
    };

    /** Buttons, an icon combo box and framework controls in the style sheet's looks. */
    struct ControlPanel  : public juce::Component
    {
        ControlPanel (TestProcessor& processor, StyleSheet& sheet)
        {
            const char* names[] { "Play", "Loop", "Sync", "Cue" };

            for (int i = 0; i < 4; ++i)
            {
                auto& p = processor.add (std::make_unique<MidiParam> (names[i], juce::NormalisableRange<float> (0.0f, 1.0f)));
                // This constructor takes hue, saturation, brightness and alpha as floats: the hues
                // run 0, 0.15, 0.3 and 0.45.
                p.getValueObject()->setColour (juce::Colour (0.15f * (float) i, 0.7f, 0.8f, 1.0f));

                if (i < 2)
                {
                    // Relies on the numbering of the icon ids: "Play" takes the id play itself and
                    // "Loop" the one five further on. The returned icon is dereferenced unchecked,
                    // so both ids must exist.
                    p.getValueObject()->icon.path = sheet.getIcon (IconSet::play + 5 * i)->getPath();
                    p.getValueObject()->icon.fill = juce::Colours::white;
                }

                // Even buttons are on and odd ones off, which gives one of each state both with an
                // icon (Play, Loop) and without (Sync, Cue).
                p.setNormalisedValue (i % 2 == 0 ? 1.0f : 0.0f, false, 0.0);
                buttons.add (new VL_Button (&p));
                addAndMakeVisible (buttons.getLast());
                buttons.getLast()->setBounds (10 + 50 * i, 10, 44, 30);
            }

            for (auto id : { (int) IconSet::sine, (int) IconSet::noise, (int) IconSet::pulse })
                shapes.addIcon (*sheet.getIcon (id));
            shapes.setSelectedIndex (0);
            addAndMakeVisible (shapes);
            shapes.setBounds (220, 10, 80, 40);

            toggle.setToggleState (true, juce::dontSendNotification);
            // The list's type is spelled out because pointers to different control classes do not
            // deduce to a common one.
            for (auto* c : std::initializer_list<juce::Component*> { &text, &toggle, &plainToggle, &label, &editor })
                addAndMakeVisible (c);

            text.setBounds (10, 60, 80, 26);
            toggle.setBounds (100, 60, 70, 26);
            plainToggle.setBounds (180, 60, 70, 26);
            label.setBounds (260, 60, 100, 26);
            editor.setBounds (10, 95, 150, 24);
            editor.setText ("typed text");
            setSize (380, 130);
        }

        void paint (juce::Graphics& g) override     { g.fillAll (findColour (StyleSheet::schemeBackgroundId)); }

        juce::OwnedArray<VL_Button> buttons;
        VL_IconComboBox shapes { "Shape" };
        juce::TextButton text { "Browse" };
        juce::ToggleButton toggle { "On" }, plainToggle { "Off" };
        // The first string is the component's name, the second the text it shows.
        juce::Label label { "password", "hidden" };
        juce::TextEditor editor;
    };

    class WidgetScreenshotTest  : public WidgetFixture {};

    TEST_F (WidgetScreenshotTest, AMenuAsItsPartsLook)
    {
        constexpr int w = 200, rowHeight = 25;
        // Four rows, the section header and three items, with 5 pixels above and below: 110 pixels
        // high.
        juce::Image image (juce::Image::ARGB, w, 4 * rowHeight + 10, true);

        {
            // The inner block ends the graphics context before the image is written and examined.
            juce::Graphics g (image);
            sheet.drawPopupMenuBackground (g, image.getWidth(), image.getHeight());
            sheet.drawPopupMenuSectionHeader (g, { 0, 5, w, rowHeight }, "Mapped:");

            CustomMenuItem invert (*sheet.getIcon (IconSet::swap), "Invert", true);
            CustomMenuItem plain (*sheet.getIcon (IconSet::sine), {}, false);
            CustomMenuItem labelled (*sheet.getIcon (IconSet::gear), "Settings", false);
            int y = 5 + rowHeight;

            for (auto* row : { &invert, &plain, &labelled })
            {
                // A component paints in its own coordinates, so the origin is moved to place each
                // row, at 30, 55 and 80. setOrigin is relative to the current origin; without the
                // saved state restored after each row, the second would land at 85.
                row->setBounds (0, 0, w, rowHeight);
                const juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (0, y);
                row->paint (g);
                y += rowHeight;
            }
        }

        writePng (image, screenshotFile ("menu"));
        EXPECT_FALSE (isBlank (image));
    }

    TEST_F (WidgetScreenshotTest, ButtonsAndFrameworkControlsAsTheyLook)
    {
        ControlPanel panel (processor, sheet);
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 2.0f);
        const auto file = screenshotFile ("controls");
        writePng (image, file);
        std::cout << "screenshot: " << file.getFullPathName() << std::endl;

        // At scale 2 this pixel is the point (30, 25) of the panel, inside the first button, which
        // spans 10 to 54 across and 10 to 40 down.
        EXPECT_FALSE (near (image.getPixelAt (60, 50), panel.findColour (StyleSheet::schemeBackgroundId), 4));
    }

    TEST_F (WidgetScreenshotTest, SlidersAndANoticeAsTheyLook)
    {
        SliderPanel panel (processor);
        // Puts the narrow slider 6 into its learning look; the pumped messages give it time to
        // show it. The fixture's TearDown cancels the learning.
        panel.sliders[6]->getMidiParam()->startLearning();
        pumpMessages (50);

        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 2.0f);
        const auto file = screenshotFile ("sliders");
        writePng (image, file);
        std::cout << "screenshot: " << file.getFullPathName() << std::endl;

        EXPECT_EQ (image.getWidth(), 800);
        const auto background = panel.findColour (StyleSheet::schemeBackgroundId);
        // The image point (80, 80) is (40, 40) in the panel, the middle of slider 0.
        EXPECT_FALSE (near (image.getPixelAt (80, 80), background, 4));     // inside the first knob

        // Nothing here deletes the window. The safe pointer turns null once it has gone, and the
        // wait at the end gives it up to four seconds for that before the fixture is torn down.
        juce::Component::SafePointer<DisplayWindow> notice (new DisplayWindow (" Waiting for Midi "));
        const auto noticeImage = notice->createComponentSnapshot (notice->getLocalBounds(), true, 2.0f);
        writePng (noticeImage, screenshotFile ("notice"));
        EXPECT_FALSE (isBlank (noticeImage));

        pumpMessagesUntil ([&] { return notice == nullptr; }, 4000);
    }
}
