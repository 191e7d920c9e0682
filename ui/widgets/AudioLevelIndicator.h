#pragma once

#include "appdata/MySharedData.h"
#include "ui/widgets/VL_Slider.h"
#include "plugin/frame/AudioNode.h"
#include "ui/widgets/ShownState.h"

#include <functional>
#include "ui/widgets/ViewTimer.h"

/**
    The program's small stereo level meter: two vertical gradient bars, each with a marker that
    jumps up with the level and falls back 10 % per repaint, and optionally a vertical fader laid
    over the whole meter so that one strip shows a level and sets a gain.

    It knows nothing of audio: it reads its two levels (linear, 0 .. 1 in normal use) through two
    readers at every repaint; their owner updates them on the audio side. Repaints every 40 ms.
*/
class AudioLevelIndicator  : public ColorShiftingComponent,
                             private ViewTimer
{
public:
    using LevelReader = std::function<float()>;

    /** A meter on two level readers, named "none", without a fader. */
    AudioLevelIndicator (LevelReader left, LevelReader right);

    /** A meter on the node's published RMS levels of channels 0 and 1 (its output, or with
        showOutput false its input), named `name`, with a fader on the node's "Volume" whose range
        the meter spans. The node must outlive the meter.
    */
    AudioLevelIndicator (AudioNode& node, const juce::String& name, bool showOutput);
    ~AudioLevelIndicator() override;

    /** Replaces the fader with one on the parameter; with useParamRange the meter spans the
        parameter's range. The parameter's default becomes 0 in its own units.
    */
    void attachSlider (MidiParam* parameter, bool useParamRange);

    /** Fixes the span the bars are drawn on, from bottomDb at the bottom edge to topDb at the
        top; a fader attached later no longer changes it. For a meter whose levels are read
        against a scale of its own drawing.
    */
    void setFixedDecibelRange (float bottomDb, float topDb);

    /** Where a level in dB lies on the meter's span, 0 at the bottom edge to 1 at the top. */
    float proportionOfDecibels (float db) const noexcept;

    /** Whether the fader may show; it never does at 10 px wide or 30 px high or less. */
    void setSliderShown (bool shouldBeShown);

    VL_Slider* getSlider() const noexcept               { return slider.get(); }
    float getMinDb() const noexcept                     { return minDb; }
    float getMaxDb() const noexcept                     { return maxDb; }
    float getMarkerLevel (int channel) const noexcept   { return markerLevels[(size_t) (channel & 1)]; }

    void resized() override;
    void paint (juce::Graphics& g) override;

    static constexpr int repaintIntervalMs = 40;

private:
    /** Repaints when a level changed or a marker is still falling. */
    void timerCallback() override;

    /** The level of a channel as the meter draws it (0 while disabled). */
    float currentLevel (size_t channel) const;
    float normalisedLevel (float linear) const noexcept;
    juce::ColourGradient barGradient (float level, bool lightTheme) const;

    std::array<LevelReader, 2> levelSources;
    float minDb = -80.0f, maxDb = 6.0f;
    bool rangeFixed = false;
    juce::SharedResourcePointer<MySharedData> sharedData;
    std::unique_ptr<VL_Slider> slider;
    bool sliderShown = true;
    std::array<float, 2> markerLevels {};
    ShownState<float, float> shownLevels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioLevelIndicator)
};
