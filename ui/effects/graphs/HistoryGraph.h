#pragma once

#include "base/style/ColorShiftingComponent.h"

#include <memory>
#include <vector>

class CompressorProcessor;

/**
    The compressor's scrolling strip chart, newest at the right edge, one pixel per history
    point: the left detector's input level and that level after the gain (the output level) on
    one scale across the middle half, each over a filled area, and the gain the compressor
    applies as a line in the top half. "Threshold" is a blue band in the background gradient.

    It drains the processor's left-channel history FIFOs while it paints (once at least
    minimumDrain values wait) and keeps the chart in an image of its own, so a paint draws only
    the newly arrived columns and moves the rest. Hovering shows the three values under the
    mouse; a vertical drag sets "Threshold". A small zoom control in the top-right corner sets
    the processor's `historyRate`, and so how much time the strip spans.
*/
class HistoryGraph  : public ColorShiftingComponent,
                      public juce::Timer
{
public:
    /** A plus that sets the history rate: a drag right or up adds 10 points per second; it
        grows with the rate.
    */
    class ZoomButton  : public juce::Component
    {
    public:
        explicit ZoomButton (CompressorProcessor& processorToZoom);

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;

        /** The side of the square the plus is drawn into at a rate. */
        static float plusSize (float width, float rate) noexcept;

    private:
        CompressorProcessor& processor;
        float dragStartRate = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomButton)
    };

    explicit HistoryGraph (CompressorProcessor& processorToShow);
    ~HistoryGraph() override;

    void timerCallback() override                   { repaint(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Sets "Threshold" to the proportion of the height above the mouse. */
    void mouseDrag (const juce::MouseEvent& e) override;

    const juce::Image& getHistoryImage() const noexcept     { return historyImage; }
    int getWriteIndex() const noexcept                      { return writeIndex; }
    int getHistoryLength() const noexcept                   { return historyLength; }
    ZoomButton& getZoomButton() noexcept                    { return zoomButton; }

    /** Where the readout puts a level and a gain (in dB) on a graph of height h, and which
        history entry lies under a mouse x.
    */
    static int levelReadoutY (float db, int h) noexcept;
    static int gainReadoutY (float db, int h) noexcept;
    int historyIndexAt (int x) const noexcept;

    static constexpr int tickIntervalMs = 40;

    /** Fewer values than this leave the FIFOs alone: a strip that narrow is not worth drawing. */
    static constexpr int minimumDrain = 10;

private:
    struct Strip;

    int drainHistories();
    void drawNewStrip (int count);
    Strip buildStrip (int count);
    void fillStrip (const Strip& strip, int count);
    void drawReadout (juce::Graphics& g, int x);
    juce::Path traceFor (const std::vector<float>& history, float& last, int count, std::initializer_list<float> extent) const;
    bool boostsGain() const noexcept;

    CompressorProcessor& processor;
    juce::Image historyImage;
    std::unique_ptr<juce::Graphics> historyGraphics;
    std::vector<float> inputHistory, outputHistory, gainHistory;
    int historyLength;
    int writeIndex = 0;
    float lastInput = 100.0f, lastOutput = 100.0f, lastGain = 100.0f;
    ZoomButton zoomButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryGraph)
};
