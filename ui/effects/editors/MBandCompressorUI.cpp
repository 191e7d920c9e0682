#include "ui/effects/editors/MBandCompressorUI.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/multiband_compressor/MBandCompressorProcessor.h"

namespace
{
    // The knobs' column and the band display beside it, which leaves room for the captions'
    // margin on the right.
    constexpr int knobX = 10, knobSize = 35, firstKnobY = 20, knobPitch = 40;
    constexpr int meterX = 50, meterY = 20, meterHeight = 120, meterRightMargin = 140;

    // The captions right of the display, centred 30 pixels apart; each shrinks to fit its
    // share with a small gap, so the two never run into each other.
    constexpr int captionWidth = 70, captionHeight = 17, captionY = 10;
    constexpr int slopeFromRight = 100, thresFromRight = 70, captionShare = 30, captionGap = 4;
    constexpr float captionTextHeight = 12.0f;

    void drawCaption (juce::Graphics& g, const juce::String& text, int x)
    {
        const juce::Rectangle<int> box (x, captionY, captionWidth, captionHeight);
        g.setFont (fontToFit (juce::Font (captionTextHeight, juce::Font::italic), text, (float) (captionShare - captionGap), (float) captionHeight));
        g.drawText (text, box, juce::Justification::centred, false);
    }
}

MBandCompressorUI::MBandCompressorUI (MBandCompressorProcessor& processorToEdit)
    : processor (processorToEdit),
      bandMeter (std::make_unique<BandedAudioLevelIndicators> (processorToEdit))
{
    addAndMakeVisible (*bandMeter);

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i] = std::make_unique<VL_Slider> (processor.ObjectWithParamArray::getParameter (knobParameters[i]));
        addAndMakeVisible (*knobs[i]);
    }

    // "Lo Ratio" does not fit a 35-pixel knob; beside the low band's row "Ratio" says as much.
    knobs[2]->setName ("Ratio");
    knobs[2]->updateNameLabel();

    setSize (defaultWidth, defaultHeight);
}

MBandCompressorUI::~MBandCompressorUI() = default;

void MBandCompressorUI::resized()
{
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i]->setBounds (knobX, firstKnobY + (int) i * knobPitch, knobSize, knobSize);

    bandMeter->setBounds (meterX, meterY, getWidth() - meterRightMargin, meterHeight);
}

void MBandCompressorUI::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));

    g.setColour (findColour (StyleSheet::schemeTextId));
    drawCaption (g, "slope", getWidth() - slopeFromRight);
    drawCaption (g, "thres", getWidth() - thresFromRight);
}
