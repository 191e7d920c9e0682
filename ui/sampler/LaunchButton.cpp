#include "ui/sampler/LaunchButton.h"

#include "appdata/MySharedData.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "sampler/SamplePlayer.h"

#include <cmath>

namespace
{
    // The lit blink: light green, or dark red while a take runs.
    const juce::Colour blinkGreen (juce::Colour (0xFF90EE90).withAlpha ((juce::uint8) 128)),
                       blinkRed (juce::Colour (0xFF8B0000).withAlpha ((juce::uint8) 178));

    // The face's far corner, and the rim's, are the face colours darkened by this much.
    constexpr float shadeAmount = 0.4f;

    // Brightening under the mouse.
    constexpr float hoverBrightening = 1.2f;

    constexpr float rimWidth = 1.5f;
}

LaunchButton::LaunchButton (SamplePlayer& playerToShow)
    : PlayerTransportButton (playerToShow.param (SamplePlayer::launchIndex), playerToShow)
{
    setMomentary (true);
}

LaunchButton::~LaunchButton()
{
    stopTimer();
}

bool LaunchButton::isWaiting (const SamplePlayer& player) noexcept
{
    const auto state = player.getDisplayState();
    return state == SamplePlayer::waitingState || state == SamplePlayer::recordingStoppedState;
}

bool LaunchButton::isLitFor (SamplePlayer& player) const
{
    if (! isWaiting (player))
        return false;

    // With a play head the blink follows the shared transport's quarter notes; a quarter note
    // count of -1 cannot tell odd from even across zero and takes the clock instead.
    if (player.getPlayHead() != nullptr)
    {
        const auto position = shared->getCurrentPosition().getPpqPosition().orFallback (0.0);
        const auto quarter = (juce::int64) std::trunc (position);

        if (quarter != -1)
            return quarter % 2 != 0;
    }

    return ((player.clock() - blinkStart) / (juce::uint32) blinkHalfPeriodMs) % 2 != 0;
}

juce::Colour LaunchButton::faceColour()
{
    auto* player = getPlayer();

    if (player == nullptr)
        return juce::Colours::transparentBlack;

    auto face = player->getStateColour();

    if (isWaiting (*player))
    {
        if (! isTimerRunning())
        {
            blinkStart = player->clock();
            startTimer (blinkTickMs);
        }

        face = isLitFor (*player) ? (player->recording.load() ? blinkRed : blinkGreen) : findColour (StyleSheet::schemePanelId);
    }

    return isMouseOver (true) ? withBrightnessTimes (face, hoverBrightening) : face;
}

void LaunchButton::makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const
{
    // An empty player shows what a press would do: record when armed, else nothing to play.
    if (player.getDisplayState() == SamplePlayer::emptyState)
    {
        copyStyleIcon (player.armToRec ? IconSet::ringRed : IconSet::playOff, icon);
        return;
    }

    copyIcon (player.getStateIcon().get(), icon);
}

juce::Path LaunchButton::outline() const
{
    // A rounded rectangle one pixel in whose corners are half the width: a circle when square.
    juce::Path shape;
    const auto r = (float) (getWidth() / 2);
    shape.addRoundedRectangle (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f, r);
    return shape;
}

void LaunchButton::paint (juce::Graphics& g)
{
    if (getPlayer() == nullptr)
        return;

    updateShiftedColours();

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto dark = withChannelsDarkened (findColour (StyleSheet::schemePanelId), shadeAmount);
    const auto face = faceColour();
    const auto shape = outline();

    g.setGradientFill (juce::ColourGradient (face, 0.0f, 0.0f, dark, w, h, false));
    g.fillPath (shape);

    g.setGradientFill (juce::ColourGradient (withChannelsDarkened (face, shadeAmount), 0.0f, 0.0f,
                                             withChannelsDarkened (dark, shadeAmount), w, h, false));
    g.strokePath (shape, juce::PathStrokeType (rimWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    juce::DrawablePath icon;
    makeIcon (icon);

    if (! icon.getPath().isEmpty())
        icon.drawWithin (g, { w / 5.0f, h / 5.0f, 3.0f * w / 5.0f, 3.0f * h / 5.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
}

void LaunchButton::timerCallback()
{
    if (auto* player = getPlayer(); player != nullptr && player->getDisplayState() == SamplePlayer::waitingState)
        repaint();
    else
        stopTimer();
}
