#include "support/GuiTestSupport.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include "appdata/MySharedData.h"
#include "params/model/MidiMapping.h"
#include "ui/params/ParameterEditor.h"

namespace
{
    /** Pixels of the image within area that are (nearly) the colour. */
    int pixelsOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                n += std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen())
                       + std::abs (p.getBlue() - colour.getBlue()) < 40 ? 1 : 0;
            }

        return n;
    }

    /** The stored "mapEntry" anywhere below tree, or an invalid tree. */
    juce::ValueTree findMapEntry (const juce::ValueTree& tree)
    {
        if (tree.hasType (MidiMapKeys::mapEntryType))
            return tree;

        for (const auto& child : tree)
            if (auto found = findMapEntry (child); found.isValid())
                return found;

        return {};
    }
}

class ParameterEditorTest  : public InstalledStyleSheet
{
protected:
    /** Puts a message into the shared log and picks it, as a click on the monitor's first row does. */
    void pick (const juce::MidiMessage& message)
    {
        shared->recentMidiMessages.store (message);
        editor.getMonitor().mouseDown (mouseEventOn (editor.getMonitor(), { 10.0f, 5.0f }, { 10.0f, 5.0f }));
    }

    TemporaryAppData appData;
    juce::SharedResourcePointer<MySharedData> shared;
    MidiParam param { "Cutoff", juce::NormalisableRange<float> (0.0f, 100.0f) };
    ParameterEditor editor { &param };
};

TEST_F (ParameterEditorTest, LaysOutItsChildrenWithTheThumbsOnTheCurrentRange)
{
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (0, 0, 420, 400));
    EXPECT_EQ (editor.getRangeSlider().getBounds(), juce::Rectangle<int> (10, 10, 100, 20));
    EXPECT_EQ (editor.getLearnButton().getBounds(), juce::Rectangle<int> (10, 100, 60, 20));
    EXPECT_EQ (editor.getMonitor().getBounds(), juce::Rectangle<int> (4, 120, 202, 200));
    EXPECT_EQ (editor.getMapView().getBounds(), juce::Rectangle<int> (210, 120, 202, 200));
    EXPECT_EQ (editor.getLearnButton().getName(), "learn");

    param.setRange (20.0f, 70.0f);
    ParameterEditor narrowed (&param);
    EXPECT_EQ (narrowed.getRangeSlider().getMinimum(), 0.0);
    EXPECT_EQ (narrowed.getRangeSlider().getMaximum(), 100.0);
    EXPECT_EQ (narrowed.getRangeSlider().getMinValue(), 20.0);
    EXPECT_EQ (narrowed.getRangeSlider().getMaxValue(), 70.0);
}

TEST_F (ParameterEditorTest, ThumbsSetTheCurrentRangeKeepingSomeOfIt)
{
    struct Case { double low, high; float start, end; };
    const Case cases[] = {
        { 20.0, 80.0, 20.0f, 80.0f },
        { 100.0, 100.0, 99.0f, 100.0f },   // the lower thumb at the top holds lo at 0.99
        { 0.0, 5.0, 0.0f, 10.0f },         // an upper thumb under a tenth counts as one
        { 50.0, 50.0, 50.0f, 51.0f },      // meeting thumbs keep 1 % apart
    };

    auto& slider = editor.getRangeSlider();
    const auto& current = param.getValueObject()->getCurrentRange();

    for (const auto& c : cases)
    {
        slider.setMinAndMaxValues (c.low, c.high, juce::dontSendNotification);
        editor.applyThumbs();
        EXPECT_NEAR (current.start, c.start, 1e-3f) << c.low << " " << c.high;
        EXPECT_NEAR (current.end, c.end, 1e-3f) << c.low << " " << c.high;
        EXPECT_EQ (param.getValueObject()->getFullRange().getRange(), juce::Range<float> (0.0f, 100.0f));
    }

    // Thumbs set by program, without the mouse on the slider, change nothing.
    param.setRange (0.0f, 100.0f);
    slider.setMinAndMaxValues (30.0, 60.0, juce::sendNotificationSync);
    EXPECT_EQ (current.start, 0.0f);
    EXPECT_EQ (current.end, 100.0f);
}

TEST_F (ParameterEditorTest, ThumbMovesOnAUnitParameterSetOnlyItsCurrentRange)
{
    MidiParam unit ("Depth", juce::NormalisableRange<float> (0.0f, 1.0f));
    ParameterEditor unitEditor (&unit);
    auto& slider = unitEditor.getRangeSlider();
    auto* object = unit.getValueObject();

    // The second move's proportions are taken on the whole range, not on the first move's.
    for (const auto& [low, high] : { std::pair { 0.2, 0.6 }, std::pair { 0.5, 0.9 } })
    {
        slider.setMinAndMaxValues (low, high, juce::dontSendNotification);
        unitEditor.applyThumbs();
        EXPECT_NEAR (object->getCurrentRange().start, low, 1e-6);
        EXPECT_NEAR (object->getCurrentRange().end, high, 1e-6);
        EXPECT_EQ (object->getFullRange().getRange(), juce::Range<float> (0.0f, 1.0f));
    }

    // The whole range can be taken back.
    slider.setMinAndMaxValues (0.0, 1.0, juce::dontSendNotification);
    unitEditor.applyThumbs();
    EXPECT_EQ (object->getCurrentRange().getRange(), juce::Range<float> (0.0f, 1.0f));

    // A full range that is a single point is left alone.
    MidiParam fixed ("Fixed", juce::NormalisableRange<float> (3.0f, 3.0f));
    ParameterEditor fixedEditor (&fixed);
    fixedEditor.getRangeSlider().setMinAndMaxValues (0.2, 0.8, juce::dontSendNotification);
    fixedEditor.applyThumbs();
    EXPECT_EQ (fixed.getValueObject()->getFullRange().getRange(), juce::Range<float> (3.0f, 3.0f));
    EXPECT_EQ (fixed.getValueObject()->getCurrentRange().getRange(), juce::Range<float> (3.0f, 3.0f));
}

TEST_F (ParameterEditorTest, LearnsPickedControllersAndSwitchesThemFine)
{
    // Nothing picked, then messages that are no controller or note: nothing learned.
    editor.getLearnButton().triggerClick();
    pumpMessages (20);

    const juce::uint8 sysex[] = { 1, 2, 3 };
    for (const auto& message : { juce::MidiMessage::pitchWheel (1, 9000), juce::MidiMessage::programChange (1, 5),
                                 juce::MidiMessage::createSysExMessage (sysex, 3) })
    {
        pick (message);
        editor.learnPicked();
    }

    EXPECT_EQ (param.getNumMappings(), 0);

    pick (juce::MidiMessage::controllerEvent (2, 74, 64));
    editor.learnPicked();
    ASSERT_EQ (param.getNumMappings(), 1);

    auto& view = editor.getMapView();
    const juce::Rectangle<int> firstRow (4, 2, view.getWidth() - 8, 20), below (0, 24, view.getWidth(), 170);
    const auto textColours = [&view, &firstRow, &below]
    {
        const auto image = renderOf (view);
        return std::array<int, 3> { pixelsOf (image, firstRow, juce::Colours::white),
                                    pixelsOf (image, firstRow, juce::Colours::green),
                                    pixelsOf (image, below, juce::Colours::white) };
    };

    auto colours = textColours();
    EXPECT_GT (colours[0], 20);
    EXPECT_EQ (colours[1], 0);
    EXPECT_EQ (colours[2], 0);

    // A click on the row makes it fine (green, and so stored), a second one coarse again; a
    // click below the last row does nothing.
    const auto click = [&view] (float y) { view.mouseDown (mouseEventOn (view, { 20.0f, y }, { 20.0f, y })); };

    click (10.0f);
    EXPECT_TRUE (param.getMappings()[0].fine);
    EXPECT_TRUE ((bool) findMapEntry (param.getMapTree()).getProperty (MidiMapKeys::fineKey));
    colours = textColours();
    EXPECT_EQ (colours[0], 0);
    EXPECT_GT (colours[1], 20);

    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
    saveArtifact (shot, "ParameterEditor");

    click (40.0f);
    EXPECT_TRUE (param.getMappings()[0].fine);

    click (10.0f);
    EXPECT_FALSE (param.getMappings()[0].fine);
    EXPECT_FALSE ((bool) findMapEntry (param.getMapTree()).getProperty (MidiMapKeys::fineKey));
}
