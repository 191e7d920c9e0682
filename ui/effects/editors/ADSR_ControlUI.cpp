#include "ui/effects/editors/ADSR_ControlUI.h"

#include "effects/envelopes/ADSR_Generator.h"

namespace
{
    // The knobs sit this far in from the sides and below the graph.
    constexpr int knobMargin = 4;

    // The knobs are narrower than their names at the label's font; the names are squeezed
    // this far rather than cut short.
    constexpr float narrowestNameScale = 0.5f;
}

ADSR_ControlUI::ADSR_ControlUI (ADSR_Generator& envelopeToEdit)
    : adsr (envelopeToEdit),
      graph (envelopeToEdit)
{
    addAndMakeVisible (graph);
    setName ("Envelope");
    setRepaintsOnMouseActivity (true);
    adsr.addChangeListener (this);

    for (auto* parameter : { &adsr.attackParam, &adsr.decayParam, &adsr.sustainParam, &adsr.releaseParam })
    {
        auto* knob = sliders.add (new VL_Slider (parameter));
        knob->alwaysKnob = true;
        addAndMakeVisible (knob);

        if (auto* name = knob->getNameLabel())
            name->setMinimumHorizontalScale (narrowestNameScale);
    }

    // A panel opened on an envelope without its decay stage shows it at once, not only after
    // the envelope's next change.
    updateDecayKnobs();
    setSize (defaultWidth, defaultHeight);
}

ADSR_ControlUI::~ADSR_ControlUI()
{
    adsr.removeChangeListener (this);
}

void ADSR_ControlUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    graph.setBounds (0, 0, w, h / 2);

    const auto q = (w - 2 * knobMargin) * 0.25;

    for (int i = 0; i < sliders.size(); ++i)
        sliders[i]->setBounds ((int) (knobMargin + i * q), h / 2 + knobMargin, (int) q, h / 2 - knobMargin);
}

void ADSR_ControlUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateDecayKnobs();
    repaint();
}

void ADSR_ControlUI::updateDecayKnobs()
{
    const auto decays = adsr.isDecayEnabled();
    sliders[decayKnob]->setEnabled (decays);
    sliders[sustainKnob]->setEnabled (decays);
}
