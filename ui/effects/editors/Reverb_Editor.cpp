#include "ui/effects/editors/Reverb_Editor.h"

#include "effects/reverb/ReverbProcessor.h"
#include "ui/effects/editors/AutoFilterUI.h"

namespace
{
    using P = ReverbProcessor::ParameterIndex;

    // Parameter names are read at the knobs' label length.
    constexpr int nameLength = 10;

    // The filter panel starts this far right of the knob block and ends 28 pixels before the
    // right edge, where the 20-pixel "Mix" strip sits 4 pixels after it.
    constexpr int gap = 4, rightReserve = 28, mixWidth = 20;
}

Reverb_Editor::Reverb_Editor (ReverbProcessor& processor)
{
    // Every parameter but the last ("Freeze") gets a knob.
    const auto count = processor.ObjectWithParamArray::getNumParameters();

    for (int i = 0; i < count - 1; ++i)
    {
        auto* parameter = processor.ObjectWithParamArray::getParameter (i);
        auto* slider = sliders.add (new VL_Slider (parameter));
        addAndMakeVisible (slider);

        if (const auto name = parameter != nullptr ? parameter->getName (nameLength) : juce::String(); name.isNotEmpty())
        {
            slider->setName (name);
            slider->updateNameLabel();
        }
    }

    if (processor.sendFilter != nullptr)
        filterEditor.reset (processor.sendFilter->createPanel());

    if (auto* filterPanel = dynamic_cast<AutoFilterUI*> (filterEditor.get()))
        filterPanel->compactLayout = true;

    if (filterEditor != nullptr)
        addAndMakeVisible (*filterEditor);

    setSize (defaultWidth, defaultHeight);
}

Reverb_Editor::~Reverb_Editor() = default;

void Reverb_Editor::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto q = h / 2;

    const auto place = [this] (int index, juce::Rectangle<int> bounds)
    {
        if (auto* slider = sliders[index])
            slider->setBounds (bounds);
    };

    place (P::sizeIndex, { 0, 0, q, q });
    place (P::dampingIndex, { q, 0, q, q });
    place (P::widthIndex, { 0, q, q, q });
    place (P::preDelayIndex, { q, q, q, q });

    const auto filterLeft = 2 * q + gap;
    const juce::Rectangle<int> filterArea (filterLeft, 0, juce::jmax (0, w - filterLeft - rightReserve), h);

    if (filterEditor != nullptr)
        filterEditor->setBounds (filterArea);

    place (P::mixIndex, { filterArea.getRight() + gap, 0, mixWidth, h });
}
