#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

#include <array>
#include <vector>

class CompressorProcessor;
class LimiterProcessor;

/**
    The limiter's display of its three stages, drained from each stage's left-channel input and
    output level histories (dB). The "timeGraph" button in the top-left corner switches between
    two views at the next paint, both sharing the drained histories:

    - the waveform view (button off): the chain's levels as a persistent picture kept as pixels,
      which every paint shrinks a little towards the bottom-right corner while the new points
      enter at the left edge, with the stages' thresholds as lines;
    - the time graph (button on): one band per stage (Comp, Exp, Gate), its input level shaded
      and its output level as a line, newest value at the left, with its threshold.

    It repaints every 40 ms, but only while the shared play head reports that playback runs.
    The processor must outlive the graph.
*/
class LimiterGraph  : public ColorShiftingComponent,
                      public juce::Timer
{
public:
    explicit LimiterGraph (LimiterProcessor& processorToShow);
    ~LimiterGraph() override;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The stages in parameter order: Comp, Exp, Gate. */
    enum Stage { compStage = 0, expStage, gateStage, numStages };

    /** A stage's trace colour: cadet blue, goldenrod, dark magenta. */
    static juce::Colour stageColour (int stage) noexcept;

    /** The time graph's trace of one history ring: the newest value on the left edge of band,
        the oldest on its right; 0 dB on its top edge, -100 dB on its bottom edge.
    */
    static juce::Path timeTrace (const std::vector<float>& history, int writeIndex, juce::Rectangle<float> band);

    /** The waveform view's trace of one history: from last (moved with the picture) through the
        count newest values, the newest moved furthest, the oldest at x = 0; each step shrinks the
        trace about pivot by the picture step. Values beyond the history read 0 dB. last
        becomes the oldest point, at x = 0.
    */
    static juce::Path waveformTrace (const std::vector<float>& history, int count, juce::Point<float>& last,
                                     float height, juce::Point<float> pivot);

    /** The shrink of the picture over n steps about pivot. */
    static juce::AffineTransform pictureStep (int n, juce::Point<float> pivot);

    bool isPlaying() const;
    juce::DrawableButton& getViewButton() noexcept                  { return viewButton; }
    const std::vector<float>& getHistory (int k) const noexcept     { return levelHistories[(size_t) k]; }
    int getWriteIndex (int k) const noexcept                        { return historyWriteIndices[(size_t) k]; }
    const juce::Image& getFeedbackImage() const noexcept            { return feedbackImage; }

    static constexpr int historyLength = 300;
    static constexpr int numTraces = 6;
    static constexpr int tickIntervalMs = 40;

    /** Smaller sizes keep the images and the button where they are. */
    static constexpr int smallestLayout = 30;

private:
    void setUpViewButton();
    std::array<CompressorProcessor*, numStages> stagesInParameterOrder() const noexcept;
    float thresholdOf (const CompressorProcessor& stage) const noexcept;

    void drainForTimeGraph();
    void drainForWaveform();
    void paintTimeGraph (juce::Graphics& g);
    void paintTimeTrace (juce::Graphics& g, int k, juce::Colour colour);
    void paintWaveform (juce::Graphics& g);
    void composeFrame (int count);
    void drawThresholdLines (juce::Graphics& g, bool inBands);
    void drawVignette (juce::Graphics& g);

    LimiterProcessor& processor;
    juce::DrawableButton viewButton { "timeGraph", juce::DrawableButton::ImageFitted };
    std::array<std::vector<float>, numTraces> levelHistories;
    std::array<int, numTraces> historyWriteIndices {};
    std::array<juce::Point<float>, numTraces> lastPoints {};
    juce::Image feedbackImage, frameImage;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimiterGraph)
};
