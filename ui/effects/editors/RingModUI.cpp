/*
 * Connects the ring modulator's parameters to faders, knobs, two graphs and three section
 * switches. State flows two ways: a click writes the section's parameter in buttonClicked, while
 * change messages lead to refreshStages, which reads the switches and the wave shape back from the
 * processor. Both paths end in enableStage, which greys out or wakes a section's knobs. The stages
 * table ties each button to its parameter index, and the layout and labels are worked out from it.
 */
#include "ui/effects/editors/RingModUI.h"

#include "base/style/StyleSheet.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    using P = RingModProcessor::ParameterIndex;

    // The faders along the scope's left and bottom edges are this thick.
    constexpr int faderSize = 13;

    // The shape sliders, the switch row and the gaps between them.
    constexpr int shapeSliderHeight = 20, shapeRowPitch = 24, buttonHeight = 20;
    constexpr int columnInset = 4, buttonGap = 8;

    // Each section's switch leads its three knobs in the parameter array.
    constexpr int knobsPerStage = 3;

    // Sliders above the flanger's switch are knobs whatever their shape.
    constexpr int lastFaderIndex = P::flangerEnableIndex;

    // Both tables follow the Stage order, flanger, chorus, filter, and must change with it. Labels
    // come three to a section: the chorus's third knob is 1 * 3 + 2 = 5, "Depth".
    const juce::Colour stageColours[] = { juce::Colours::darkred, juce::Colours::darkgreen, juce::Colours::darkblue };
    const char* const knobLabels[] = { "Mix", "Freq", "Feedback", "Mix", "Freq", "Depth", "Mix", "Freq", "Res" };
}

RingModUI::RingModUI (RingModProcessor& processorToEdit)
    : processor (processorToEdit),
      waveGraph (&processorToEdit.carrier.lfo),
      scope (processorToEdit),
      stages { { { &flangerButton, P::flangerEnableIndex },
                 { &chorusButton, P::chorusEnableIndex },
                 { &filterButton, P::filterEnableIndex } } }
{
    auto* freq = processor.ObjectWithParamArray::getParameter (P::freqIndex);
    auto* mix = processor.ObjectWithParamArray::getParameter (P::mixIndex);

    addAndMakeVisible (waveGraph);
    waveGraph.xParam = freq;
    waveGraph.yParam = mix;

    addAndMakeVisible (scope);
    scope.xParam = freq;
    scope.yParam = mix;

    for (int i = 0; i < numStages; ++i)
    {
        auto& button = *stages[(size_t) i].button;
        addAndMakeVisible (button);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        // The button flips its state before telling its listeners, so buttonClicked reads the new
        // state.
        button.setClickingTogglesState (true);
        button.addListener (this);
        button.setColour (juce::TextButton::buttonColourId, stageColours[i]);
        button.setColour (StyleSheet::schemeRaisedId, stageColours[i]);
    }

    addParameterSliders (*this, processor, sliders);

    // This also covers the chorus and filter switches' own sliders. Like the flanger's, they are
    // never given bounds, as the buttons stand in for them.
    for (int i = lastFaderIndex + 1; i < sliders.size(); ++i)
        sliders[i]->alwaysKnob = true;

    for (int i = P::mixIndex; i <= P::toneDepthIndex; ++i)
        if (auto* slider = sliders[i])
            slider->updateNameLabel();

    for (int stage = 0; stage < numStages; ++stage)
        for (int k = 0; k < knobsPerStage; ++k)
            labelSlider (sliders, stages[(size_t) stage].enableIndex + 1 + k, knobLabels[stage * knobsPerStage + k]);

    processor.carrier.addChangeListener (this);
    waveGraph.waveformBox.addChangeListener (this);
    processor.addChangeListener (this);

    // The sliders must exist by now: enableStage skips missing ones, so an earlier call would
    // leave the knobs of a switched-off section enabled.
    refreshStages();
    setSize (defaultWidth, defaultHeight);
}

RingModUI::~RingModUI()
{
    // The processor and its carrier outlive the panel, so they must not keep a pointer to it.
    processor.removeChangeListener (this);
    waveGraph.waveformBox.removeChangeListener (this);
    processor.carrier.removeChangeListener (this);
}

void RingModUI::enableStage (const StageControls& stage, bool on)
{
    // Counting starts at 1 because the switch itself sits at enableIndex and its knobs at the next
    // three indices.
    for (int k = 1; k <= knobsPerStage; ++k)
        if (auto* knob = sliders[stage.enableIndex + k])
            knob->setEnabled (on);
}

void RingModUI::refreshStages()
{
    waveGraph.refreshWaveform();

    for (auto stage : { flangerStage, filterStage, chorusStage })
    {
        const auto& controls = stages[(size_t) stage];
        auto* enable = processor.ObjectWithParamArray::getParameter (controls.enableIndex);
        // Any value other than zero counts as on, and a missing parameter as off.
        const auto on = enable != nullptr && enable->getUnitValue() != 0.0f;

        // A notification would run buttonClicked and write the state back: a parameter at 0.5
        // reads as on and would be overwritten with 1.
        controls.button->setToggleState (on, juce::dontSendNotification);
        enableStage (controls, on);
    }
}

void RingModUI::buttonClicked (juce::Button* button)
{
    for (const auto& controls : stages)
    {
        if (controls.button != button)
            continue;

        const auto on = button->getToggleState();

        if (auto* enable = processor.ObjectWithParamArray::getParameter (controls.enableIndex))
            enable->setUnitValue (on ? 1.0f : 0.0f);

        // The knobs follow at once, without waiting for a change message.
        enableStage (controls, on);
    }
}

void RingModUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The graph hears the box as well, but this panel may hear it first: the pick is made the
    // carrier's here too, so that the re-read below shows it rather than the shape before.
    if (source == &waveGraph.waveformBox && waveGraph.waveformBox.getSelectedIndex() >= 0)
        processor.carrier.lfo.setShape (waveGraph.waveformBox.getSelectedIndex());

    refreshStages();
}

void RingModUI::resized()
{
    const auto w = getWidth(), h = getHeight();

    // The fader stops short of the bottom by its own thickness, which leaves the corner free and
    // lines "Freq" up with the scope.
    placeSlider (sliders, P::mixIndex, { 0, 0, faderSize, h - faderSize });
    scope.setBounds (faderSize, 0, 2 * w / 3, h - faderSize);
    placeSlider (sliders, P::freqIndex, { faderSize, h - faderSize, scope.getWidth(), faderSize });

    const auto r = scope.getRight();
    waveGraph.setBounds (r, 0, w - r, h / 4);

    const auto q = (w - r) / 2;
    const auto g = waveGraph.getBottom();
    placeSlider (sliders, P::skewIndex, { r, g, q, shapeSliderHeight });
    placeSlider (sliders, P::phaseIndex, { r + q, g, q, shapeSliderHeight });
    placeSlider (sliders, P::toneIndex, { r, g + shapeRowPitch, q, shapeSliderHeight });
    placeSlider (sliders, P::toneDepthIndex, { r + q, g + shapeRowPitch, q, shapeSliderHeight });

    // At 620 × 400 the scope ends at 426, the switches sit at 152 and the knobs start at 172 in
    // rows of 76, reaching 400 exactly. Column width and row height stay fractional until each
    // position is cut to an integer, so the columns start at 430, 493 and 556 without rounding
    // errors adding up.
    const auto o = r + columnInset;
    const auto t = (double) (w - o) / numStages;
    const auto b = g + shapeRowPitch + shapeSliderHeight + buttonGap;
    const auto v = b + buttonHeight;
    const auto rowHeight = (double) (h - v) / knobsPerStage;

    for (int stage = 0; stage < numStages; ++stage)
    {
        const auto x = (int) (stage * t + o);
        stages[(size_t) stage].button->setBounds (x, b, (int) t, buttonHeight);

        for (int k = 0; k < knobsPerStage; ++k)
            placeSlider (sliders, stages[(size_t) stage].enableIndex + 1 + k,
                         { x, (int) (k * rowHeight + v), (int) t, (int) rowHeight });
    }
}
