#include "ui/windows/CPU_Monitor.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    // The colour starts turning red above this load and is fully red at a load of 1.
    constexpr float redFromLoad = 0.5f;

    // Text on a light scheme is darkened by this factor so that it stays readable.
    constexpr float lightSchemeTextDarkening = 0.3f;
}

CPU_Monitor::CPU_Monitor (InternalPlugin* pluginToWatch)
    : ViewTimer (this),
      plugin (pluginToWatch)
{
    startTimer (refreshIntervalMs);
}

CPU_Monitor::~CPU_Monitor()
{
    stopTimer();
}

void CPU_Monitor::timerCallback()
{
    const auto load = plugin != nullptr ? plugin->cpuLoad.load (std::memory_order_relaxed) : 0.0f;
    hasLoad = ! std::isnan (load);

    if (hasLoad)
    {
        const auto smoothed = load > shownLoad ? load : shownLoad * (1.0f - fallingWeight) + load * fallingWeight;
        // The shown load is always finite, so an infinite load gives ±∞ here, which the limit catches.
        shownLoad = juce::jlimit (0.0f, 1.0f, smoothed);
        lastLoad = load;
    }

    if (shownState.changeTo (hasLoad, shownLoad))
        repaint();
}

juce::Colour CPU_Monitor::barColour() const noexcept
{
    if (shownLoad <= redFromLoad)
        return juce::Colours::green;

    const auto towardsRed = juce::jlimit (0.0f, 1.0f, (lastLoad - redFromLoad) * 2.0f);
    return juce::Colours::green.interpolatedWith (juce::Colours::red, towardsRed);
}

void CPU_Monitor::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    if (! hasLoad)
        return;

    const auto colour = barColour();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (colour.withAlpha ((juce::uint8) juce::roundToInt (shownLoad * 255.0f)));
    g.fillRect (0.0f, 0.0f, w * shownLoad, h);

    auto textBrightness = 1.0f - shownLoad;

    if (isLightScheme())
        textBrightness = juce::jmin (1.0f, textBrightness * lightSchemeTextDarkening);

    g.setColour (colour.withAlpha ((juce::uint8) 255).withBrightness (textBrightness));
    g.drawText (getLoadText(), getLocalBounds(), juce::Justification::centred, true);

    g.setColour (findColour (StyleSheet::schemeRaisedId));
    g.drawRect (getLocalBounds(), 1);
}
