/*
 * Tests the LFO editor on a wave generator of its own and on the generators inside other effects.
 * Each test makes its editor from the fixture's processor, and TearDown deletes it before the
 * processor goes. The checks go from the layout and the graph's mouse control to how editors are
 * made and owned, and end with a picture of a running oscillator.
 */
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/chorus/ChorusProcessor.h"
#include "effects/lfo/WaveGenProcessor.h"
#include "effects/tremolo/TremoloProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/LFOUI.h"

namespace
{
    using P = WaveGenProcessor::ParameterIndex;

    class LFOUITest  : public InstalledStyleSheet
    {
    protected:
        void TearDown() override
        {
            editor.reset();
            InstalledStyleSheet::TearDown();
        }

        WaveGenProcessor processor;
        std::unique_ptr<LFOUI> editor;
    };
}

TEST_F (LFOUITest, GraphAcrossTheTopAndOneKnobPerParameterAcrossTheBottom)
{
    editor = std::make_unique<LFOUI> (processor);

    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (300, 200));
    // The graph ends at 105 while the knobs begin at 100, so the two overlap by 5 rows.
    EXPECT_EQ (editor->getGraph().getBounds(), juce::Rectangle<int> (0, 5, 300, 100));
    ASSERT_EQ (editor->getNumSliders(), 7);

    // Each position is i × 300 / 7 cut to a whole pixel: the third knob starts at 85.7, so at 85.
    // The width of 42 is cut in the same way, which leaves a one-pixel gap after most knobs.
    const int xs[] = { 0, 42, 85, 128, 171, 214, 257 };
    const char* names[] = { "Freq", "Amp", "Skew", "Phase", "Tone", "Tone Depth", "Pitch Offset" };

    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (editor->getSlider (i)->getBounds(), juce::Rectangle<int> (xs[i], 100, 42, 100)) << i;
        // The qualified name is needed to pick the getParameter that returns the parameter object.
        EXPECT_EQ (editor->getSlider (i)->getMidiParam(), processor.ObjectWithParamArray::getParameter (i));
        EXPECT_EQ (editor->getSlider (i)->getName(), names[i]);
    }

    // The selector shows from the start, with the oscillator's shape.
    auto& graph = editor->getGraph();
    EXPECT_TRUE (graph.waveformBox.isVisible());
    EXPECT_TRUE (graph.hideBoxWhileDragging);
    EXPECT_EQ (graph.waveformBox.getSelectedIndex(), (int) processor.lfo.waveType.get());
}

TEST_F (LFOUITest, DraggingOnTheGraphMovesFreqAndAmp)
{
    editor = std::make_unique<LFOUI> (processor);
    auto& graph = editor->getGraph();
    auto& freq = processor.getEffectParameter (P::freqIndex);
    auto& amp = processor.getEffectParameter (P::ampIndex);

    // The graph is 300 × 100 and the amplitude grows upwards, so (30, 90) means 30 / 300 = 0.1 and
    // 1 - 90 / 100 = 0.1.
    const juce::Point<float> from (30.0f, 90.0f), to (270.0f, 10.0f);
    graph.mouseDown (mouseEventOn (graph, from, from));
    EXPECT_NEAR (freq.getProportion(), 0.1f, 1.0e-4f);
    EXPECT_NEAR (amp.getProportion(), 0.1f, 1.0e-4f);

    graph.mouseDrag (mouseEventOn (graph, to, from));
    EXPECT_NEAR (freq.getProportion(), 0.9f, 1.0e-4f);
    EXPECT_NEAR (amp.getProportion(), 0.9f, 1.0e-4f);
    graph.mouseUp (mouseEventOn (graph, to, from));
}

TEST_F (LFOUITest, TheProcessorsEditorAndEveryWaveGeneratorsPanelIsAnLfoEditor)
{
    std::unique_ptr<juce::AudioProcessorEditor> own (processor.createEditor());
    EXPECT_NE (dynamic_cast<LFOUI*> (own.get()), nullptr);
    own.reset();

    // Unlike createEditor, this call records the result as the active editor. The caller still
    // owns it, and deleting it clears the record.
    auto* active = processor.createEditorIfNeeded();
    ASSERT_NE (dynamic_cast<LFOUI*> (active), nullptr);
    EXPECT_EQ (processor.getActiveEditor(), active);
    delete active;
    EXPECT_EQ (processor.getActiveEditor(), nullptr);

    TremoloProcessor tremolo;
    ChorusProcessor chorus;
    AutoFilterProcessor autoFilter;

    for (auto* inner : { &processor, &tremolo.lfoEffect, &chorus.getLfo(), &autoFilter.lfoEffect })
    {
        std::unique_ptr<juce::Component> panel (inner->createPanel());
        auto* lfoEditor = dynamic_cast<LFOUI*> (panel.get());
        ASSERT_NE (lfoEditor, nullptr);
        // The cast brings both sides to the same base class, so the addresses can be compared. It
        // proves that the panel edits the inner generator and not the effect around it.
        EXPECT_EQ (lfoEditor->getAudioProcessor(), static_cast<juce::AudioProcessor*> (inner));
    }
}

TEST_F (LFOUITest, ScreenshotOfARunningLfo)
{
    editor = std::make_unique<LFOUI> (processor);
    processor.lfo.prepare (48000.0f, 512);
    processor.lfo.setShape ((int) LfoShape::Triangle);
    processor.lfo.setBaseIncrement (juce::MathConstants<float>::twoPi * 12.0f / 48000.0f);
    // The shape was set straight on the oscillator, so the graph is told to read it again.
    editor->getGraph().refreshWaveform();
    processor.getEffectParameter (P::freqIndex).setNormalisedValue (0.4f, false, 0.0);
    processor.getEffectParameter (P::ampIndex).setNormalisedValue (0.8f, false, 0.0);

    // A few seconds of output, painted as the timer would, a tick's worth at a time.
    for (int tick = 0; tick < 60; ++tick)
    {
        // 2400 samples at 48 kHz are a twentieth of a second, so 60 ticks cover 3 seconds.
        processor.lfo.advance (2400);
        // The returned image is dropped on purpose: the call is there to make the graph paint once
        // per tick.
        editor->getGraph().createComponentSnapshot (editor->getGraph().getLocalBounds());
    }

    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds());
    saveArtifact (shot, "LFOUI");
    EXPECT_FALSE (isBlank (shot));
}
