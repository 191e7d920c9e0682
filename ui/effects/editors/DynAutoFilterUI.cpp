/*
 * Lets the user choose a filter design by family and type, gives its parameters knobs and ties two
 * of them to a pad. A pick passes through comboBoxChanged to createFilter, which exchanges the
 * design if the pair differs from the one in use and then calls updateControls; the processor's
 * change messages enter at updateControls directly. lastTypeId carries the chosen type across a
 * change of family. The design is examined under the processor's designLock, and its ids are
 * copied or compared there so that the lock can be released before anything else happens.
 */
#include "ui/effects/editors/DynAutoFilterUI.h"

#include "base/style/StyleSheet.h"
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "ui/effects/filters/FilterDesignMenus.h"

namespace
{
    // Parameter names are read at the sliders' label length.
    constexpr int nameLength = 10;

    // The left column: the two boxes, then the knobs side by side.
    constexpr int columnX = 5, boxWidth = 100, boxHeight = 20, typeBoxY = 35;
    constexpr int knobTop = 60, knobWidth = 25;

    // The pad takes the rest, less a 5-pixel margin on the right.
    constexpr int displayX = 105, displayRightMargin = 5;

    // The type a new family falls back to when it does not offer the last one.
    constexpr int firstTypeId = 1;

    // The pad's vertical axis: the last parameter with one of these names.
    const char* const verticalAxisNames[] { "BW", "Gain", "Q" };
    const char* const horizontalAxisName = "Fc";
}

DynAutoFilterUI::DynAutoFilterUI (DynFilterProcessor& processorToEdit)
    : processor (processorToEdit),
      display (processorToEdit)
{
    setName ("ql filter control");
    processor.addChangeListener (this);

    fillFamilyMenu (familyBox);
    familyBox.addListener (this);
    selectDesignInUse();
    typeBox.addListener (this);
    addAndMakeVisible (familyBox);
    addAndMakeVisible (typeBox);

    addAndMakeVisible (display);
    // These are starting axes: updateControls below replaces both if it finds a matching pair by
    // name, and otherwise they stay.
    display.xParam = processor.ObjectWithParamArray::getParameter (DynFilterProcessor::mixIndex);
    display.yParam = processor.ObjectWithParamArray::getParameter (DynFilterProcessor::freqIndex);

    setSize (defaultWidth, defaultHeight);
    updateControls();
}

DynAutoFilterUI::~DynAutoFilterUI()
{
    processor.removeChangeListener (this);
    familyBox.removeListener (this);
    typeBox.removeListener (this);
}

/** The boxes show the family and type of the design in use, without telling anyone. */
void DynAutoFilterUI::selectDesignInUse()
{
    // Zero is not a valid item id in a juce::ComboBox, so without a design both boxes are left
    // with nothing selected.
    int family = 0, type = 0;

    {
        const juce::ScopedLock lock (processor.designLock);

        if (const auto* design = processor.getDesign())
        {
            family = design->getFamilyId();
            type = design->getTypeId();
        }
    }

    familyBox.setSelectedId (family, juce::dontSendNotification);
    // The type menu depends on the family, so it is filled before a type can be selected in it.
    fillTypeMenu (typeBox, familyBox.getSelectedId());
    typeBox.setSelectedId (type, juce::dontSendNotification);
    // Read back from the box instead of copied from type: an id the menu lacks is remembered as 0,
    // no choice.
    lastTypeId = typeBox.getSelectedId();
}

//==============================================================================
void DynAutoFilterUI::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &familyBox)
    {
        fillTypeMenu (typeBox, familyBox.getSelectedId());
        // If the last type was 3 and the new family offers only 1 and 2, the lookup returns -1 and
        // the choice falls back to 1.
        const auto keeps = lastTypeId != 0 && typeBox.indexOfItemId (lastTypeId) >= 0;
        // The type box's own message comes later, while createFilter below already runs with the
        // new pair. Once that design is installed, the late message finds it in use and does not
        // build it again.
        typeBox.setSelectedId (keeps ? lastTypeId : firstTypeId, juce::sendNotificationAsync);
    }
    else if (box == &typeBox)
    {
        lastTypeId = typeBox.getSelectedId();
    }

    createFilter();
}

void DynAutoFilterUI::createFilter()
{
    const auto family = familyBox.getSelectedId();
    const auto type = typeBox.getSelectedId();
    auto inUse = false;

    {
        const juce::ScopedLock lock (processor.designLock);
        const auto* design = processor.getDesign();
        inUse = design != nullptr && design->getFamilyId() == family && design->getTypeId() == type;
    }

    // The pair in use is not made again: a new design would start from an empty history.
    if (! inUse)
        processor.installDesign (createFilterDesign (family, type));

    updateControls();
}

//==============================================================================
void DynAutoFilterUI::updateControls()
{
    // The knobs must exist before resized can place them, so naming, which also creates them,
    // comes first.
    nameSliders();
    pointPadAtDesignAxes();
    lastTypeId = typeBox.getSelectedId();
    resized();
}

void DynAutoFilterUI::nameSliders()
{
    const auto count = processor.ObjectWithParamArray::getNumParameters();

    for (int i = 0; i < count; ++i)
    {
        // OwnedArray returns null past its end, which marks a missing knob. As i rises by one, the
        // added knob lands at index i, matching its parameter.
        if (sliders[i] == nullptr)
        {
            auto* slider = sliders.add (new VL_Slider (processor.ObjectWithParamArray::getParameter (i)));
            slider->sliderStyle = juce::Slider::RotaryHorizontalVerticalDrag;
            addAndMakeVisible (slider);
        }

        if (auto* parameter = processor.ObjectWithParamArray::getParameter (i))
            sliders[i]->setName (parameter->getName (nameLength));

        sliders[i]->updateNameLabel();
    }

    for (int i = count; i < sliders.size(); ++i)
        sliders[i]->setVisible (false);
}

void DynAutoFilterUI::pointPadAtDesignAxes()
{
    MidiParam* across = nullptr;
    MidiParam* up = nullptr;

    for (int i = 0; i < processor.ObjectWithParamArray::getNumParameters(); ++i)
    {
        auto* parameter = processor.ObjectWithParamArray::getParameter (i);

        if (parameter == nullptr)
            continue;

        const auto name = parameter->getName (nameLength);

        if (name == horizontalAxisName)
            across = parameter;

        for (const auto* axisName : verticalAxisNames)
            if (name == axisName)
                up = parameter;
    }

    // Both axes change together or not at all; if either name is missing, the pad keeps its
    // previous pair.
    if (across != nullptr && up != nullptr)
    {
        display.xParam = across;
        display.yParam = up;
    }
}

//==============================================================================
void DynAutoFilterUI::resized()
{
    familyBox.setBounds (columnX, 0, boxWidth, boxHeight);
    typeBox.setBounds (columnX, typeBoxY, boxWidth, boxHeight);

    // Knob 2 starts at 5 + 2 * 25 = 55; four knobs fill the column up to the pad at 105.
    for (int i = 0; i < sliders.size(); ++i)
        sliders[i]->setBounds (columnX + knobWidth * i, knobTop, knobWidth, getHeight() - knobTop);

    display.setBounds (displayX, 0, getWidth() - displayX - displayRightMargin, getHeight());
}

void DynAutoFilterUI::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
}
