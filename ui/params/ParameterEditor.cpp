/*
 * Lets the user narrow the range a parameter uses and manage its MIDI mappings. The constructor
 * fills the slider from the value object before it installs the callback; from then on a drag goes
 * through applyThumbs() to the parameter's current range. The learn button and clicks in the map
 * view change the mappings, which the view reads afresh at each paint. Each handler checks the
 * weak parameter reference before using it.
 */
#include "ui/params/ParameterEditor.h"

#include "base/style/StyleSheet.h"

namespace
{
    constexpr int textBoxSize = 10;

    // At least the top 1 % of the range and a tenth of it from the bottom stay in use, and the
    // thumbs keep 1 % apart.
    constexpr double highestLow = 0.99, lowestHigh = 0.1, smallestGap = 0.01;

    constexpr int mapTextInset = 4, mapTextTop = 2, mapTextHeight = 20;
    constexpr int monitorTop = 120, panelHeight = 200, edge = 4, sideMargin = 8;
}

ParameterEditor::ParameterEditor (MidiParam* parameterToEdit)
    : parameter (parameterToEdit),
      mapView (parameterToEdit)
{
    addAndMakeVisible (rangeSlider);
    rangeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, textBoxSize, textBoxSize);

    if (auto* object = parameter != nullptr ? parameter->getValueObject() : nullptr)
    {
        const auto& full = object->getFullRange();
        const auto& current = object->getCurrentRange();

        // A range without length is not passed on; the slider then keeps its default range.
        if (full.end > full.start)
            rangeSlider.setRange (full.start, full.end, 0.0);

        // Both at once: a lower thumb set alone could not pass the upper one's initial place.
        rangeSlider.setMinAndMaxValues (current.start, current.end, juce::dontSendNotification);
    }

    rangeSlider.onValueChange = [this]
    {
        // Only a change made while the slider is held reaches the parameter; a value set from code
        // does not.
        if (rangeSlider.isMouseButtonDown (true))
            applyThumbs();
    };

    addAndMakeVisible (learnButton);
    addAndMakeVisible (monitor);
    addAndMakeVisible (mapView);
    learnButton.onClick = [this] { learnPicked(); };

    setSize (defaultWidth, defaultHeight);
}

ParameterEditor::~ParameterEditor() = default;

void ParameterEditor::applyThumbs()
{
    if (parameter == nullptr || parameter->getValueObject() == nullptr)
        return;

    auto lo = rangeSlider.valueToProportionOfLength (rangeSlider.getMinValue());
    auto hi = rangeSlider.valueToProportionOfLength (rangeSlider.getMaxValue());

    lo = lo < 0.0 ? 0.0 : juce::jmin (lo, highestLow);
    hi = hi < lowestHigh ? lowestHigh : juce::jmin (hi, 1.0);

    // Thumbs that meet at 0.5 give 0.5 to 0.51. With the lower limit at most 0.99, the gap still
    // fits below 1.
    if (lo >= hi)
        hi = lo + smallestGap;

    const auto& range = parameter->getNormalisableRange();
    const auto loValue = range.snapToLegalValue (range.convertFrom0to1 ((float) juce::jlimit (0.0, 1.0, lo)));
    const auto hiValue = range.snapToLegalValue (range.convertFrom0to1 ((float) juce::jlimit (0.0, 1.0, hi)));

    // Snapping can merge the limits: in a linear range from 0 to 10 with steps of 1, proportions
    // 0.5 and 0.51 both become 5. The parameter then keeps its former range.
    if (hiValue > loValue)
        parameter->setCurrentRangeWithinFull (loValue, hiValue);

    repaint();
}

void ParameterEditor::learnPicked()
{
    const auto message = monitor.selectedMessage;

    if (parameter == nullptr || ! (message.isController() || message.isNoteOnOrOff()))
        return;

    parameter->learnFromMessage (message);
    mapView.repaint();
}

void ParameterEditor::resized()
{
    // At the default width of 420, half is 210: the monitor spans 4 to 206 and the map view 210 to
    // 412.
    const auto half = getWidth() / 2;
    rangeSlider.setBounds (10, 10, 100, 20);
    learnButton.setBounds (10, 100, 60, 20);
    monitor.setBounds (edge, monitorTop, half - sideMargin, panelHeight);
    mapView.setBounds (half, monitorTop, half - sideMargin, panelHeight);
}

//==============================================================================
ParameterEditor::MidiMapUI::MidiMapUI (MidiParam* parameterToShow)
    : parameter (parameterToShow)
{
}

void ParameterEditor::MidiMapUI::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    if (parameter == nullptr)
        return;

    const auto mappings = parameter->getMappings();

    for (int i = 0; i < mappings.size(); ++i)
    {
        g.setColour (mappings[i].fine ? juce::Colours::green : juce::Colours::white);
        g.drawText (mappings[i].message.getDescription(),
                    mapTextInset, mapTextTop + rowHeight * i, getWidth() - 2 * mapTextInset, mapTextHeight,
                    juce::Justification::centredLeft, true);
    }
}

void ParameterEditor::MidiMapUI::mouseDown (const juce::MouseEvent& e)
{
    if (parameter == nullptr)
        return;

    // Integer division finds the row: a click at height 43 is in row 1, one at 44 in row 2. Below
    // the last mapping the check fails and nothing changes.
    const auto row = juce::roundToInt (e.position.y) / rowHeight;
    const auto mappings = parameter->getMappings();

    if (juce::isPositiveAndBelow (row, mappings.size()))
    {
        parameter->setFine (mappings[row].message, ! mappings[row].fine);
        repaint();
    }
}
