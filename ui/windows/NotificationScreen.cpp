#include "ui/windows/NotificationScreen.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"

namespace
{
    // The dots on each side of the text run from one to this many.
    constexpr int dotCycle = 4;

    // The layer dims the editor with its background colour at half opacity.
    constexpr juce::uint8 layerAlpha = 0x80;

    // The box with the text: at most this size, at most half the layer's size.
    constexpr int largestBoxWidth = 200;
    constexpr int largestBoxHeight = 80;

    constexpr int textHeight = 15;

    // The progress bar below the centre: its outline and the fill inside it. The fill starts at
    // the outline's full width minus the distance it covers, so that a download just begun
    // shows a stub rather than nothing.
    constexpr int barOutlineWidth = 120, barOutlineHeight = 12, barOutlineTop = 4;
    constexpr float barFillLeft = 58.0f, barFillTop = 6.0f, barFillHeight = 8.0f;
    constexpr float barFullWidth = 116.0f, barTravel = 98.0f;
}

NotificationScreen::NotificationScreen (InternalPlugin* pluginToWatch)
    : ViewTimer (this),
      plugin (pluginToWatch)
{
    startTimer (pollIntervalMs);
    toFront (false);
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (false, false);
    setSize (10, 10);
}

NotificationScreen::~NotificationScreen()
{
    stopTimer();
    plugin = nullptr;
}

float NotificationScreen::progressFillWidth (float proportionDone) noexcept
{
    const auto done = std::isfinite (proportionDone) ? juce::jlimit (0.0f, 1.0f, proportionDone) : 0.0f;
    return barFullWidth - juce::jmin (barFullWidth, (1.0f - done) * barTravel);
}

//==============================================================================
NotificationScreen::Activity NotificationScreen::readActivity() const
{
    if (plugin->serviceClient.isDownloading ({}))
        return Activity::downloading;

    if (plugin->serviceClient.busy.load())
        return Activity::uploading;

    if (plugin->isBusyLoading() || plugin->isBusySaving())
        return Activity::loading;

    return Activity::none;
}

void NotificationScreen::timerCallback()
{
    if (plugin == nullptr)
        return;

    shown = readActivity();

    if (shown == Activity::none)
    {
        setVisible (false);
        return;
    }

    shownProgress = (float) plugin->serviceClient.downloadProgress.load() / 100.0f;
    coverParent();
    setVisible (true);
    repaint();

    dotPhase = (dotPhase + 1) % dotCycle;
}

void NotificationScreen::coverParent()
{
    const auto* parent = getParentComponent();
    const auto area = parent != nullptr ? parent->getLocalBounds() : ScreenGeometry::monitorAreaOf (*this);
    setSize (area.getWidth(), area.getHeight());
}

void NotificationScreen::resized()
{
    coverParent();
}

//==============================================================================
juce::String NotificationScreen::framedByDots (const juce::String& text) const
{
    const auto dots = juce::String::repeatedString (".", dotPhase + 1);
    return dots + text + dots;
}

juce::String NotificationScreen::getMessage() const
{
    if (plugin == nullptr)
        return {};

    switch (shown)
    {
        case Activity::downloading:  return framedByDots (" Downloading ");
        case Activity::uploading:    return framedByDots (" Uploading ");
        case Activity::loading:      return framedByDots (" Loading ");
        case Activity::none:         break;
    }

    return {};
}

juce::Rectangle<int> NotificationScreen::getBoxBounds() const noexcept
{
    const auto w2 = getWidth() / 2;
    const auto h2 = getHeight() / 2;
    const auto bw = juce::jmin (largestBoxWidth, w2);
    const auto bh = juce::jmin (largestBoxHeight, h2);
    return { w2 - bw / 2, h2 - bh / 2, bw, bh };
}

void NotificationScreen::drawProgressBar (juce::Graphics& g, juce::Point<int> centre) const
{
    g.setColour (findColour (StyleSheet::schemeTextId).interpolatedWith (findColour (StyleSheet::schemeAccentId), shownProgress));
    g.drawRect (centre.x - barOutlineWidth / 2, centre.y + barOutlineTop, barOutlineWidth, barOutlineHeight, 1);
    g.fillRect ((float) centre.x - barFillLeft, (float) centre.y + barFillTop, progressFillWidth (shownProgress), barFillHeight);
}

void NotificationScreen::paint (juce::Graphics& g)
{
    const auto message = getMessage();

    if (message.isEmpty())
        return;

    updateShiftedColours();

    g.fillAll (findColour (StyleSheet::schemeBackgroundId).withAlpha (layerAlpha));

    const auto box = getBoxBounds();
    drawPanelBox (g, box.toFloat(), findColour (StyleSheet::schemePanelId));

    const juce::Point<int> centre (getWidth() / 2, getHeight() / 2);
    g.setColour (findColour (StyleSheet::schemeTextId));

    if (shown == Activity::loading)
    {
        const auto top = (int) ((float) centre.y - (float) textHeight / 2.0f);
        g.drawText (message, box.getX(), top, box.getWidth(), textHeight, juce::Justification::centred, true);
        return;
    }

    g.drawText (message, box.getX(), centre.y - textHeight, box.getWidth(), textHeight, juce::Justification::centred, true);

    if (shown == Activity::downloading)
        drawProgressBar (g, centre);
}
