/*
 * Builds the wave graph and parameter knobs once, then derives their bounds from the editor's
 * current size on each resize.
 */
#include "ui/effects/editors/LFOUI.h"

#include "effects/lfo/WaveGenProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    // The graph sits this far below the top edge.
    constexpr int graphTop = 5;
}

LFOUI::LFOUI (WaveGenProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processor (processorToEdit),
      graph (&processorToEdit.lfo)
{
    addParameterSliders (*this, processor, sliders);

    addAndMakeVisible (graph);
    // The qualifier picks the parameter object, since juce::AudioProcessor has a getParameter of
    // its own that returns a float.
    graph.xParam = processor.ObjectWithParamArray::getParameter (WaveGenProcessor::freqIndex);
    graph.yParam = processor.ObjectWithParamArray::getParameter (WaveGenProcessor::ampIndex);
    copyAllExplicitColoursTo (graph);

    graph.refreshWaveform();
    graph.waveformBox.setVisible (true);
    graph.hideBoxWhileDragging = true;

    setRepaintsOnMouseActivity (true);
    // Comes last because it calls resized(), which places the sliders made above.
    setSize (defaultWidth, defaultHeight);
}

LFOUI::~LFOUI() = default;

void LFOUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    graph.setBounds (0, graphTop, w, h / 2);

    if (sliders.isEmpty())
        return;

    // Kept fractional so rounding doesn't add up: seven knobs across 300 pixels start the last at
    // 257, not 252.
    const auto knobWidth = (double) w / sliders.size();

    for (int i = 0; i < sliders.size(); ++i)
        sliders[i]->setBounds ((int) (i * knobWidth), h / 2, (int) knobWidth, h / 2);
}
