#include "base/style/StyleSheet.h"
#include "ui/windows/ColorShifter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The colour scheme editor applies the colours on every drag event: the style sheet rebuilds
// its palette and icons, and the whole window is told of the change, so that every component
// takes its new colours. Measured on a window of a few hundred framework components.
static void BM_ColorShifterApplyColours (benchmark::State& state)
{
    auto* sheet = new StyleSheet();
    juce::LookAndFeel::setDefaultLookAndFeel (sheet);

    juce::Component window;
    window.setSize (1280, 800);
    std::vector<std::unique_ptr<juce::Component>> children;

    for (int i = 0; i < state.range (0); ++i)
    {
        auto& child = i % 3 == 0 ? children.emplace_back (std::make_unique<juce::Slider>())
                    : i % 3 == 1 ? children.emplace_back (std::make_unique<juce::TextButton> ("Button"))
                                 : children.emplace_back (std::make_unique<juce::Label> ("", "Label"));
        child->setBounds ((i * 37) % 1200, (i * 23) % 760, 60, 24);
        window.addAndMakeVisible (*child);
    }

    auto shifter = std::make_unique<ColorShifter> (sheet->findColour (StyleSheet::schemeSeedTintId));
    window.addAndMakeVisible (*shifter);
    shifter->setBounds (565, 0, ColorShifter::defaultWidth, ColorShifter::defaultHeight);
    auto& hue = *dynamic_cast<juce::Slider*> (shifter->getChildComponent (0));
    double value = 0.0;

    for (auto _ : state)
    {
        value = std::fmod (value + 0.01, 1.0);
        hue.setValue (value, juce::dontSendNotification);
        shifter->applyColours();
    }

    benchmark::DoNotOptimize (sheet->findColour (StyleSheet::schemeAccentId));

    shifter.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    delete sheet;
}
BENCHMARK (BM_ColorShifterApplyColours)->Arg (300)->Unit (benchmark::kMicrosecond);
