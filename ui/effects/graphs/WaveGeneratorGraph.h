#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "dsp/oscillators/LFO_Generator.h"
#include "params/model/MidiParam.h"
#include "ui/sampler/WaveformComboBox.h"

#include <vector>

/**
    An oscillator's output as a chart-recorder trace scrolling from right to left, with the
    shape selector ("wave") in the top-right corner, and an X-Y pad: a press or drag sets
    `xParam` from the horizontal and `yParam` from the vertical position, and a dot marks where
    the two stand. `yParam` also scales the trace.

    Each paint drains the oscillator's display queue into a 512-value ring and draws only the
    new stretch into a persistent image, which moves left to make room; the image is shown
    stretched over the graph. Fewer than 11 waiting values are left queued for the next paint.

    The selector starts hidden and fades in while the mouse is over the graph; with
    `hideBoxWhileDragging` it also fades out while the pad is held. Owners that want it from the
    start call `refreshWaveform`, show `waveformBox` and set the flag.

    Message thread. The oscillator and the pad's parameters are held weakly: once one is gone
    the graph draws the plain background (or no handle) and the selector changes nothing. The
    pad counts as bound only when both parameters are.
*/
class WaveGeneratorGraph  : public ColorShiftingComponent,
                            public juce::Timer,
                            public juce::ChangeListener
{
public:
    /** A graph of `generatorToShow`, or with none a plain background (the oscillator may be null). */
    explicit WaveGeneratorGraph (LFO_Generator* generatorToShow);
    ~WaveGeneratorGraph() override;

    /** Shows another oscillator (or none) from the next paint on, its shape in the selector. */
    void setGenerator (LFO_Generator* generatorToShow);
    LFO_Generator* getGenerator() const noexcept            { return generator.get(); }

    /** Shows the oscillator's current shape in the selector. */
    void refreshWaveform();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** A choice in the selector becomes the oscillator's shape. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    const juce::Image& getScrollImage() const noexcept      { return scrollImage; }
    int getHistoryWritePos() const noexcept                 { return historyWritePos; }
    bool isPadBound() const noexcept                        { return xParam != nullptr && yParam != nullptr; }

    static constexpr int historyLength = 512;
    static constexpr int tickIntervalMs = 50;

    juce::WeakReference<MidiParam> xParam, yParam;
    WaveformComboBox waveformBox { "wave" };
    bool hideBoxWhileDragging = true;

private:
    void drawNewStretch (int n);
    float tracePoint (int k) const noexcept;

    juce::WeakReference<LFO_Generator> generator;
    juce::Image scrollImage;
    float lastTraceY = 0.0f;
    juce::ComponentAnimator animator;
    std::vector<float> history;
    int historyWritePos = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveGeneratorGraph)
};
