/*
 * Turns two level readings into bars and falling markers, with a timer deciding when to repaint
 * and paint doing the drawing. Readings become decibels, then a share of the span between minDb
 * and maxDb, and that 0 to 1 share drives bar height, marker and colour alike. timerCallback
 * samples the readers and asks for a repaint; paint samples them again and is the one place where
 * the markers move. Attaching a fader can also replace the span, unless it was fixed before.
 */
#include "ui/widgets/AudioLevelIndicator.h"

#include "base/style/StyleSheet.h"

namespace
{
    // Levels at or below silence read as this many dB, under every usable bottom of the meter.
    constexpr float silenceDb = -100.0f;

    // A falling marker closes this fraction of its distance to the level per repaint.
    constexpr double markerFall = 0.1;

    // The fader needs more room than this to show.
    constexpr int smallestFaderWidth = 10, smallestFaderHeight = 30;

    constexpr float markerHeight = 2.0f;

    // The side is chosen once, here, and the returned reader keeps a bare pointer to that side's
    // levels, so it must not be called after the node is gone.
    AudioLevelIndicator::LevelReader rmsReader (const AudioNode& node, bool output, int channel)
    {
        const auto* levels = output ? &node.getPublishedOutput() : &node.getPublishedInput();
        return [levels, channel] { return levels->getRms (channel); };
    }
}

AudioLevelIndicator::AudioLevelIndicator (LevelReader left, LevelReader right)
    : ViewTimer (this),
      levelSources { std::move (left), std::move (right) }
{
    setName ("none");
    setWantsKeyboardFocus (false);
    startTimer (repaintIntervalMs);
}

AudioLevelIndicator::AudioLevelIndicator (AudioNode& node, const juce::String& name, bool showOutput)
    : AudioLevelIndicator (rmsReader (node, showOutput, 0), rmsReader (node, showOutput, 1))
{
    // The name must be set before the fader is attached, because attachSlider copies getName()
    // into the fader.
    setName (name);
    attachSlider (node.volumeParam.get(), true);
}

AudioLevelIndicator::~AudioLevelIndicator()
{
    // The ViewTimer base is destroyed after the members, so the timer is stopped first; a later
    // tick would read members that no longer exist.
    stopTimer();
    slider.reset();
}

void AudioLevelIndicator::attachSlider (MidiParam* parameter, bool useParamRange)
{
    slider.reset();
    slider = std::make_unique<VL_Slider> (parameter);
    addAndMakeVisible (*slider);
    slider->setName (getName());
    slider->updateNameLabel();
    slider->sliderStyle = juce::Slider::LinearVertical;

    if (parameter != nullptr)
    {
        parameter->setDefaultValue (0.0f);

        if (useParamRange && ! rangeFixed)
        {
            const auto range = parameter->getNormalisableRange();
            minDb = range.start;
            maxDb = juce::jmax (maxDb, minDb);
            maxDb = range.end;
            minDb = juce::jmin (minDb, maxDb);
        }
    }

    sliderShown = true;
    resized();
}

void AudioLevelIndicator::setFixedDecibelRange (float bottomDb, float topDb)
{
    minDb = bottomDb;
    // The top never ends up below the bottom. Equal ends give a span of 0, for which
    // proportionOfDecibels answers 0 for every level.
    maxDb = juce::jmax (bottomDb, topDb);
    rangeFixed = true;
    repaint();
}

void AudioLevelIndicator::setSliderShown (bool shouldBeShown)
{
    sliderShown = shouldBeShown;
    resized();
}

void AudioLevelIndicator::resized()
{
    // A meter built on two readers has no fader until attachSlider is called.
    if (slider == nullptr)
        return;

    slider->setBounds (getLocalBounds());
    slider->setVisible (sliderShown && getWidth() > smallestFaderWidth && getHeight() > smallestFaderHeight);
}

//==============================================================================
float AudioLevelIndicator::normalisedLevel (float v) const noexcept
{
    // Zero, negative and NaN readings all fail the comparison and count as silence, so the
    // logarithm only sees positive values. On the default span of -80 to 6 dB a reading of 1.0 is
    // 0 dB and lands at 80 / 86, about 0.93.
    return proportionOfDecibels (v > 0.0f ? juce::jmax (silenceDb, 20.0f * std::log10 (v)) : silenceDb);
}

float AudioLevelIndicator::proportionOfDecibels (float db) const noexcept
{
    const auto span = maxDb - minDb;
    // An empty span would divide by zero, and a value that is not finite has no place on the
    // scale; both give the bottom edge.
    return span > 0.0f && std::isfinite (db) ? juce::jlimit (0.0f, 1.0f, (db - minDb) / span) : 0.0f;
}

juce::ColourGradient AudioLevelIndicator::barGradient (float level, bool lightTheme) const
{
    // Both themes brighten with the level. On a dark theme level 0 gives saturation 0.5 and
    // brightness 0.4, and level 1 gives 1.0 for both.
    const auto s = lightTheme ? 0.33f * (0.5f + 0.5f * level) : 0.5f + 0.5f * level;
    const auto b = lightTheme ? 0.7f + 0.3f * level : 0.4f + 0.6f * level;
    const auto stop = [s, b] (juce::Colour c) { return c.withSaturation (s).withBrightness (b); };

    // The gradient runs over the full height of the meter, not of the bar, so a colour stands for
    // a fixed level: a bar reaching 0.4 never gets to the yellow at 0.6.
    juce::ColourGradient gradient (juce::Colours::darkgreen.withAlpha (0.0f).withSaturation (s), 0.0f, (float) getHeight(),
                                   stop (juce::Colours::red), 0.0f, 0.0f, false);
    gradient.addColour (0.45, stop (juce::Colours::green));
    gradient.addColour (0.6, stop (juce::Colours::yellow));
    gradient.addColour (0.8, stop (juce::Colours::orange));
    return gradient;
}

float AudioLevelIndicator::currentLevel (size_t channel) const
{
    const auto& read = levelSources[channel];
    // Calling an empty std::function throws, so a missing reader counts as level 0.
    return isEnabled() ? normalisedLevel (read != nullptr ? read() : 0.0f) : 0.0f;
}

void AudioLevelIndicator::timerCallback()
{
    const auto left = currentLevel (0), right = currentLevel (1);

    // A marker falls on each repaint until it is within a pixel of its level.
    const auto pixel = 1.0f / (float) juce::jmax (1, getHeight());
    // The marker closes only a tenth of the gap each time and would approach its level for very
    // long; the one pixel threshold ends the repaints.
    const auto falling = markerLevels[0] - left > pixel || markerLevels[1] - right > pixel;

    // changeTo stands first so that it runs on every tick; behind falling it would be skipped
    // while a marker drops.
    if (shownLevels.changeTo (left, right) || falling)
        repaint();
}

void AudioLevelIndicator::paint (juce::Graphics& g)
{
    std::array<float, 2> levels {};

    if (isEnabled())
    {
        for (size_t channel = 0; channel < 2; ++channel)
        {
            levels[channel] = currentLevel (channel);
            auto& marker = markerLevels[channel];
            // With a marker at 0.8 and a level of 0.3 the next position is 0.03 + 0.72 = 0.75. The
            // step is taken per paint, so repaints from other causes speed up the fall.
            marker = levels[channel] > marker ? levels[channel]
                                              : (float) (markerFall * levels[channel] + (1.0 - markerFall) * marker);
        }
    }

    const auto lightTheme = findColour (StyleSheet::schemeSeedTintId).getBrightness() >= 0.5f;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto level = levels[channel];
        const auto marker = markerLevels[channel];
        const auto gradient = barGradient (level, lightTheme);
        const auto x = channel == 0 ? w / 4.0f : 3.0f * w / 4.0f;

        g.setGradientFill (gradient);
        // At a width of 40 the bars are 19 wide around x = 10 and x = 30, which leaves a gap of
        // one pixel between them. The markers below take the full 20.
        g.drawLine (x, h, x, (1.0f - level) * h, w / 2.0f - 1.0f);

        const auto markerColour = gradient.getColourAtPosition (marker);
        // The marker darkens as it sinks: full brightness from two thirds upwards, 0.6 at position
        // 0.4, black at 0.
        g.setColour (markerColour.withBrightness (juce::jlimit (0.0f, 1.0f, 1.5f * marker)));
        const auto top = (1.0f - marker) * h;
        g.drawLine (x, top, x, top + markerHeight, w / 2.0f);
    }
}
