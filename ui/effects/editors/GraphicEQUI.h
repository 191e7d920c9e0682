#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/effects/graphs/FFTGraphView.h"
#include "ui/widgets/VL_Slider.h"

class GraphicEQProcessor;

/**
    The graphic equaliser's panel (450 × 150): one translucent bar per band laid over the live
    spectrum (without trail), in an embossed box. A press or drag anywhere on the panel sets the
    band under the pointer from the vertical position, so drawing across the bars sets every
    band the pointer crosses; past the left and right edges the first and last band, above and
    below the panel their maximum and minimum. "Mix" and "Q" have no control here.

    Effects that own a graphic equaliser as a stage embed this panel on it. The processor must
    outlive the panel; one without band parameters shows no bars and the mouse sets nothing.
*/
class GraphicEQUI  : public ColorShiftingComponent
{
public:
    /** One band's bar: a column from its value down to the bottom, brighter and turned in hue
        with the value. The panel alone turns the mouse into values.
    */
    class EQSlider  : public VL_Slider
    {
    public:
        explicit EQSlider (MidiParam* parameter);

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent&) override   {}
        void mouseDrag (const juce::MouseEvent&) override   {}

        /** The top of the column at a proportion (held in 0 … 1) of a bar of that height. */
        static int columnTop (float proportion, int height) noexcept;
    };

    explicit GraphicEQUI (GraphicEQProcessor& processorToEdit);
    ~GraphicEQUI() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The panel's own presses and those of its bars set a band. */
    void mouseDown (const juce::MouseEvent& e) override     { setBandsFromMouse (e, false); }
    void mouseDrag (const juce::MouseEvent& e) override     { setBandsFromMouse (e, true); }

    FFTGraphView& getSpectrumView() noexcept                { return spectrumView; }
    EQSlider* getSlider (int index) const noexcept          { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    /** The band slot (0 … bands − 1) a panel x position falls in; -1 without bands. */
    int bandAt (float x) const noexcept;

    static constexpr int defaultWidth = 450, defaultHeight = 150;

private:
    /** Sets the band under the pointer; a drag also sets the bands it passed over since the
        last event, at values along the way, so a fast stroke leaves no bar out.
    */
    void setBandsFromMouse (const juce::MouseEvent& e, bool isDrag);
    void setBand (int band, float proportion);
    int numBands() const noexcept;

    GraphicEQProcessor& processor;
    FFTGraphView spectrumView;
    juce::OwnedArray<EQSlider> sliders;
    int lastBand = -1;
    float lastValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicEQUI)
};
