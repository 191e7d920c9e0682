#include "base/style/StyleSheet.h"
#include "ui/widgets/VL_Slider.h"

#include <benchmark/benchmark.h>

// A knob's paint builds its paths and gradients anew on every call; a panel of knobs repaints
// them on every value change, so one paint must stay far below a frame.
static void BM_SliderPaintKnob60 (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        juce::NormalisableRange<float> range (0.0f, 1.0f);
        MidiParam param ("Knob", range);
        param.setNormalisedValue (0.6f, false, 0.0);

        VL_Slider knob (&param);
        knob.alwaysKnob = true;
        knob.setBounds (0, 0, 60, 60);
        juce::Image image (juce::Image::ARGB, 60, 60, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            knob.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (30, 30));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_SliderPaintKnob60)->Unit (benchmark::kMicrosecond);
