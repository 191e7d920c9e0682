#include "ui/deck/VinylInAudioLevel.h"

#include "base/style/StyleSheet.h"
#include "deck/input/VinylAdaptor.h"

namespace
{
    // The cutoff scale: this many dB below 0 sits on the bottom edge.
    constexpr float cutoffSpanDb = 80.0f;

    constexpr float cutoffLineThickness = 2.0f;
    constexpr juce::uint8 shadeTopAlpha = 76, shadeBottomAlpha = 51;
    constexpr float shadeDepth = 25.0f;

    AudioLevelIndicator::LevelReader meterOf (VinylAdaptor* adaptor, bool left)
    {
        if (adaptor == nullptr)
            return {};

        return [adaptor, left] { return left ? adaptor->getLeftMeter() : adaptor->getRightMeter(); };
    }
}

VinylInAudioLevel::VinylInAudioLevel (VinylAdaptor* vinylAdaptor)
    : AudioLevelIndicator (meterOf (vinylAdaptor, true), meterOf (vinylAdaptor, false)),
      adaptor (vinylAdaptor)
{
    // The bars stand on the cutoff line's scale, so that a level reads against the line: a bar
    // that reaches the line is a level the decoder takes for a signal.
    setFixedDecibelRange (-cutoffSpanDb, 0.0f);
}

VinylInAudioLevel::~VinylInAudioLevel() = default;

float VinylInAudioLevel::cutoffY (float cutoffDb, int height) noexcept
{
    const auto position = std::isfinite (cutoffDb) ? 1.0f - (cutoffDb + cutoffSpanDb) / cutoffSpanDb : 1.0f;
    return (float) height * juce::jlimit (0.0f, 1.0f, position);
}

void VinylInAudioLevel::paint (juce::Graphics& g)
{
    AudioLevelIndicator::paint (g);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (adaptor != nullptr)
    {
        const auto y = cutoffY (adaptor->getCutoffParam().getUnitValue(), getHeight());
        const auto text = findColour (StyleSheet::schemeTextId);

        g.setColour (text);
        g.drawLine (0.0f, y, w, y, cutoffLineThickness);

        g.setGradientFill (juce::ColourGradient (text.withAlpha (shadeTopAlpha), (float) getX(), y,
                                                 juce::Colours::black.withAlpha (shadeBottomAlpha), (float) getX(), y + shadeDepth, false));
        g.fillRect (juce::Rectangle<float> (0.0f, y, w, h - y));
    }

    g.setColour (findColour (StyleSheet::schemeRaisedId));
    g.drawRect (getLocalBounds(), 1);
}
