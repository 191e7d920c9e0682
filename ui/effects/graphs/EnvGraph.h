#pragma once

#include "base/style/ColorShiftingComponent.h"

#include <vector>

class EnvFollowerProcessor;
class MidiParam;

/**
    An envelope follower's last 300 block values as two traces: the input level in dB across
    the lower two thirds, 0 dB at its top and a floor 15 dB under the threshold at its bottom,
    and the envelope across the upper third, 0 at its top and 1 at its bottom. A grey line marks
    the threshold. Given the threshold parameter, a press or vertical drag sets it.

    Each paint drains the follower's two histories into rings and redraws both traces whole.
    Message thread; the follower and the parameter are not owned and must outlive the graph.
*/
class EnvGraph  : public ColorShiftingComponent,
                  public juce::Timer
{
public:
    EnvGraph (EnvFollowerProcessor& followerToShow, MidiParam* threshold);
    ~EnvGraph() override;

    /** The level at the bottom of the lower band, in dB: 15 dB under the threshold within
        -100..0, or -100 without a threshold parameter.
    */
    float floorDecibels() const noexcept;

    /** Where the lower band's scale puts a level in dB, as a y in the component. */
    float levelY (float decibels) const noexcept;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void timerCallback() override;

    const std::vector<float>& getLevelHistory() const noexcept      { return levelHistory; }
    int getLevelWritePos() const noexcept                           { return levelWritePos; }

    static constexpr int historyLength = 300;
    static constexpr int tickIntervalMs = 40;

private:
    struct Traces;
    Traces buildTraces() const;
    void drainHistories();
    void setThresholdFromMouse (const juce::MouseEvent& e);

    EnvFollowerProcessor& follower;
    MidiParam* thresholdParam;
    std::vector<float> levelHistory, envelopeHistory;
    int levelWritePos = 0, envelopeWritePos = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvGraph)
};
