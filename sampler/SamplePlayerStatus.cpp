#include "sampler/SamplePlayer.h"

#include "base/style/StyleSheet.h"

namespace
{
    // The colour ids of the player's base and loaded colours in the look-and-feel.
    constexpr int baseColourId = 10000, loadedColourId = 10001;

    // How far a state's colour is mixed in, and the final mix toward the dimmed loaded colour.
    constexpr float stateMix = 0.66f, finalMix = 0.33f, dimmedBrightness = 0.5f;

    // A playing player's brightness: this floor, plus its output level times the span.
    constexpr float playingBrightness = 0.2f, levelBrightness = 0.3f;

    // The hue step that marks the player whose effects the shared view shows.
    constexpr float shownHueStep = 0.08f;

    const juce::Colour recordingRed { 0xffff0000 }, playingGreen { 0xff008000 }, loopingGreen { 0xff9acd32 },
                       loadingOrange { 0xffffa500 }, downloadingBlue { 0xff87ceeb }, layeringRed { 0xff8b0000 };
}

bool SamplePlayer::isShowingState (int state) const noexcept
{
    return displayState.load() == state;
}

bool SamplePlayer::isShownPlaying() const noexcept
{
    const auto state = displayState.load();
    return state == playingState || state == loopingState || state == longClipState;
}

bool SamplePlayer::isShownInEffectsView() const
{
    return linkedDeck != nullptr && effectsHost != nullptr && linkedDeck->isShowingEffectsHost (effectsHost.get());
}

float SamplePlayer::outputLevel() const noexcept
{
    const auto numChannels = juce::jmin (2, getTotalNumOutputChannels(), meterNode.outputRms.size());
    auto sum = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
        sum += meterNode.outputRms[channel];

    return 0.5f * sum;
}

juce::Colour SamplePlayer::getStateColour() const
{
    auto& lookAndFeel = StyleSheet::getInstalled();
    auto colour = lookAndFeel.findColour (baseColourId);
    const auto loaded = lookAndFeel.findColour (loadedColourId);
    const auto layering = isShowingState (layeringState);

    if (recording.load() || layering)
        colour = colour.interpolatedWith (recordingRed, stateMix);
    else if (isShownPlaying() && position() < 1.0f)
        colour = (isLooping() ? loopingGreen : playingGreen).withBrightness (outputLevel() * levelBrightness + playingBrightness);
    else if (hasAudio())
        colour = colour.interpolatedWith (loaded, stateMix);
    else if (isBusyOrLoading())
        colour = colour.interpolatedWith (loadingOrange, stateMix);
    else if (serviceClient.isDownloading ({}))
        colour = colour.interpolatedWith (downloadingBlue, stateMix);

    if (isShownInEffectsView())
        colour = colour.withBrightness (juce::jmin (1.0f, 2.0f * colour.getBrightness())).withRotatedHue (shownHueStep);

    return colour.interpolatedWith (loaded.withBrightness (dimmedBrightness), finalMix);
}

std::unique_ptr<juce::Drawable> SamplePlayer::getStateIcon() const
{
    const auto layering = isShowingState (layeringState);
    const auto playing = isShownPlaying();
    auto tint = false;
    int icon;

    if (! clip.getFile().existsAsFile() && ! recording.load())
        icon = armToRec ? IconSet::ringRed : IconSet::ringOpen;
    else if (isLooping())
        icon = recording.load() || layering ? IconSet::ringRed : (playing ? IconSet::loopLit : IconSet::loop);
    else if (recording.load())
        icon = IconSet::ringRed;
    else if (layering)
        icon = IconSet::loopLit, tint = true;
    else if (playing)
        icon = isLongClip() ? IconSet::playLit : IconSet::play;
    else
        icon = IconSet::playOff;

    auto* styleIcon = StyleSheet::getInstalled().getIcon (icon);

    if (styleIcon == nullptr)
        return {};

    // The style sheet's drawables are shared by every view: only a copy is tinted.
    auto copy = styleIcon->createCopy();

    if (tint)
        if (auto* path = dynamic_cast<juce::DrawablePath*> (copy.get()))
            path->setFill (layeringRed);

    return copy;
}
